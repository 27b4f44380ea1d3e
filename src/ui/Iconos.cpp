#include "ui/Iconos.h"

#include <QImageReader>
#include <QPixmap>

namespace quertix {
namespace {
// The program's own pictures are PNG renderings of its SVG sources, at the toolbar's size and
// twice it: a PNG needs no image plug-in, so start-up loads none.
QIcon Propio(const char* nombre) {
    QIcon icono;
    for (const char* lado : {"32", "64"}) {
        // The format named and no guessing: Qt would otherwise load every image plug-in to
        // ask each whether it recognises the file.
        QImageReader lector(QLatin1String(":/icons/png/") + QLatin1String(nombre) + QLatin1Char('-') +
                                QLatin1String(lado) + QLatin1String(".png"),
                            "png");
        lector.setAutoDetectImageFormat(false);
        icono.addPixmap(QPixmap::fromImage(lector.read()));
    }
    return icono;
}

QIcon DelTema(const char* nombreTema, const char* propio) {
    return QIcon::fromTheme(QLatin1String(nombreTema), Propio(propio));
}
} // namespace

QIcon IconoDeBarra(IconoBarra icono) {
    switch (icono) {
    case IconoBarra::Fuente: return DelTema("preferences-desktop-font", "fuente");
    case IconoBarra::ColorFuente: return DelTema("format-text-color", "color-fuente");
    case IconoBarra::ColorFondo: return DelTema("format-fill-color", "color-fondo");
    case IconoBarra::ConfDefault: return DelTema("document-revert", "conf-default");
    case IconoBarra::Generar: return DelTema("system-run", "generar");
    case IconoBarra::Limpiar: return DelTema("edit-clear", "limpiar");
    case IconoBarra::GuardarTxt: return DelTema("document-save", "guardar-txt");
    case IconoBarra::GuardarFrm: return DelTema("document-save-as", "guardar-frm");
    case IconoBarra::Salir: return DelTema("application-exit", "salir");
    }
    return {};
}

// The Generate button always shows the program's own picture: it is the one the eye looks for.
QIcon IconoGenerar() { return Propio("generar"); }

QIcon IconoPrograma() { return Propio("quertix"); }

} // namespace quertix
