// The smallest window of the Windows build: a line edit that takes the focus. With "--salir MS" it closes
// itself after MS milliseconds and prints what the line edit holds, so a run under Wine can be checked
// without anyone at the screen.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Prueba de Quertix para Windows"));
    auto* layout = new QVBoxLayout(&ventana);
    auto* linea = new QLineEdit(QStringLiteral("Atención: ñandú"), &ventana);
    layout->addWidget(linea);
    ventana.resize(360, 80);
    ventana.show();
    linea->setFocus();

    const QStringList args = app.arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--salir"));
    if (i >= 0 && i + 1 < args.size()) {
        QTimer::singleShot(args.at(i + 1).toInt(), &app, [&] {
            std::printf("%s %s\n", qPrintable(app.platformName()), linea->text().toUtf8().constData());
            std::fflush(stdout);
            ventana.close();
        });
    }
    return app.exec();
}
