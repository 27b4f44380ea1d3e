#include "ui/Aplicacion.h"

#include "ui/Estilo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace quertix {

bool HayPantalla() {
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    std::fputs("quertix: no hay pantalla disponible (DISPLAY y WAYLAND_DISPLAY sin definir).\n", stderr);
    return false;
}

void PrepararAplicacion(QApplication& app) {
    // No display name: Qt would add it to every title ("Atención — Quertix"), and each
    // window and box shows exactly the title it is given.
    QApplication::setApplicationName(QStringLiteral("Quertix"));
    // Lets docks and task bars match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quertix.Quertix"));
    // Around whatever style the desktop or the user (-style, QT_STYLE_OVERRIDE) chose.
    QApplication::setStyle(new EstiloQuertix(QApplication::style()));
    auto* traductor = new QTranslator(&app);
    if (traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traductor);
}

} // namespace quertix
