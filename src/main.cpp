#include "ui/frmQuertix.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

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
    QApplication::setApplicationDisplayName(QStringLiteral("Quertix"));
    // Lets docks and task bars match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quertix.Quertix"));

    // The whole interface is Spanish, so the standard buttons and dialogs are too, whatever
    // the system language.
    QTranslator traductor;
    if (traductor.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductor);

    quertix::frmQuertix ventana;
    ventana.show();
    return app.exec();
}
