#include "ui/Aplicacion.h"

#include "ui/Estilo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quertix {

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
