#include "ui/Iconos.h"

#include "ui/PixelesIconos.h"

#include <QImage>
#include <QPixmap>

#include <cstring>

namespace quertix {
namespace {
// The program's own pictures, at the toolbar's size and twice it, painted straight from the
// pixels the build keeps in the program: nothing to decode, and no copy. A picture that a
// screen never asks for is never read from disk at all.
QIcon Propio(const char* nombre) {
    QIcon icono;
    for (const DibujoIncrustado* d = kDibujosIncrustados; d->nombre; ++d) {
        if (std::strcmp(d->nombre, nombre) != 0)
            continue;
        const QImage imagen(reinterpret_cast<const uchar*>(d->pixeles), d->lado, d->lado, d->lado * 4,
                            QImage::Format_ARGB32_Premultiplied);
        // Already in the format the screen paints with: the pixmap shares the pixels. Every
        // picture has transparent parts, so there is no need to look for them.
        icono.addPixmap(QPixmap::fromImage(imagen, Qt::NoOpaqueDetection));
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
