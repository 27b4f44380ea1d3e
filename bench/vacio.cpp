// The floor of the start-up figures: the barest window of the same Qt, shown, painted and
// left idle, then ended the same way the measured program is. With "rotulo" it shows one
// line of text, which is what any window with text pays for its fonts on top of that.

#include "Ocioso.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    if (argc > 1 && std::strcmp(argv[1], "rotulo") == 0)
        ventana.setCentralWidget(new QLabel(QStringLiteral("Quertix"), &ventana));
    ventana.resize(792, 540);
    banco::AlQuedarOcioso salida(ventana, [] { banco::informarOciosoYSalir(); });
    ventana.show();
    return app.exec();
}
