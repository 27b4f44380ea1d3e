#include "ui/Iconos.h"

namespace quertix {
namespace {
QIcon DelTema(const char* nombreTema, const char* propio) {
    return QIcon::fromTheme(QLatin1String(nombreTema), QIcon(QLatin1String(":/icons/") + QLatin1String(propio)));
}
} // namespace

QIcon IconoDeBarra(IconoBarra icono) {
    switch (icono) {
    case IconoBarra::Fuente: return DelTema("preferences-desktop-font", "fuente.svg");
    case IconoBarra::ColorFuente: return DelTema("format-text-color", "color-fuente.svg");
    case IconoBarra::ColorFondo: return DelTema("format-fill-color", "color-fondo.svg");
    case IconoBarra::ConfDefault: return DelTema("document-revert", "conf-default.svg");
    case IconoBarra::Generar: return DelTema("system-run", "generar.svg");
    case IconoBarra::Limpiar: return DelTema("edit-clear", "limpiar.svg");
    case IconoBarra::GuardarTxt: return DelTema("document-save", "guardar-txt.svg");
    case IconoBarra::GuardarFrm: return DelTema("document-save-as", "guardar-frm.svg");
    case IconoBarra::Salir: return DelTema("application-exit", "salir.svg");
    }
    return {};
}

// The Generate button always shows the program's own picture: it is the one the eye looks for.
QIcon IconoGenerar() { return QIcon(QStringLiteral(":/icons/generar.svg")); }

QIcon IconoPrograma() { return QIcon(QStringLiteral(":/icons/quertix.svg")); }

} // namespace quertix
