// The floor of the terminal figure: a program of the same Qt Core that prints one line, as
// "quertix generar" prints its code, and ends.

#include <QString>

#include <cstdio>

int main() {
    const QByteArray linea = QStringLiteral("Private Sub txtEdad_KeyPress(KeyAscii As Integer)\r\n").toLatin1();
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stdout);
    return 0;
}
