#include "ui/frmQuertix.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    // Without a display Qt would abort with a long message; say it in one line instead.
    const bool hayPantalla = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                             qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!hayPantalla) {
        std::fputs("quertix: no hay pantalla disponible (DISPLAY y WAYLAND_DISPLAY sin definir).\n", stderr);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quertix"));
    quertix::frmQuertix ventana;
    ventana.show();
    return app.exec();
}
