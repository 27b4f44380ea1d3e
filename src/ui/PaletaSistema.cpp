#include "ui/PaletaSistema.h"

#include <algorithm>
#include <cmath>

namespace quertix {
namespace {

// The palette role that plays the part of each system colour on this desktop, one line per
// number so that it reads as the table it is.
QPalette::ColorRole RolDe(int numero, QPalette::ColorGroup* grupo) {
    *grupo = QPalette::Active;
    // clang-format off
    switch (numero) {
    case 0: return QPalette::Button;          // scroll bars
    case 1: return QPalette::Dark;            // desktop
    case 2: return QPalette::Highlight;       // active title bar
    case 3: return QPalette::Mid;             // inactive title bar
    case 4: return QPalette::Window;          // menu
    case 5: return QPalette::Base;            // window background
    case 6: return QPalette::Shadow;          // window frame
    case 7: return QPalette::WindowText;      // menu text
    case 8: return QPalette::Text;            // window text
    case 9: return QPalette::HighlightedText; // title-bar text, drawn on the highlight colour
    case 10: return QPalette::Window;         // active border: the grey of the window frame area
    case 11: return QPalette::Window;         // inactive border
    case 12: return QPalette::Dark;           // application workspace
    case 13: return QPalette::Highlight;      // highlight
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 16: return QPalette::Dark;           // button shadow
    case 17:                                  // grey text
        *grupo = QPalette::Disabled;
        return QPalette::Text;
    case 18: return QPalette::ButtonText;
    case 19:                                  // inactive title-bar text
        *grupo = QPalette::Disabled;
        return QPalette::WindowText;
    case 20: return QPalette::Light;          // button highlight
    case 21: return QPalette::Shadow;         // 3-D dark shadow
    case 22: return QPalette::Midlight;       // 3-D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 26: return QPalette::Link;           // hot-tracked item
    case 27: return QPalette::Highlight;      // gradient of the active title bar
    case 28: return QPalette::Mid;            // gradient of the inactive title bar
    case 29: return QPalette::Highlight;      // menu highlight
    case 30: return QPalette::Window;         // menu bar
    default: return QPalette::Text;           // 25 (no part of its own) and beyond: ordinary text
    }
    // clang-format on
}

} // namespace

QColor ColorEnPantalla(ColorVB color, const QPalette& paleta) {
    if (!color.esSistema())
        return QColor(color.rojo(), color.verde(), color.azul());
    QPalette::ColorGroup grupo;
    const QPalette::ColorRole rol = RolDe(color.numeroSistema(), &grupo);
    return paleta.color(grupo, rol);
}

ColorVB ColorDesdeQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return ColorVB::rgb(rgb.red(), rgb.green(), rgb.blue());
}

double Luminancia(const QColor& color) {
    const QColor rgb = color.toRgb();
    auto lineal = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineal(rgb.redF()) + 0.7152 * lineal(rgb.greenF()) + 0.0722 * lineal(rgb.blueF());
}

double Contraste(const QColor& a, const QColor& b) {
    const double la = Luminancia(a);
    const double lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool EsOscuro(const QColor& color) {
    return Contraste(color, Qt::white) > Contraste(color, Qt::black);
}

QColor AclaradoHasta(const QColor& color, const QColor& fondo, double contraste) {
    float tono = 0;
    float saturacion = 0;
    float claridad = 0;
    color.toRgb().getHslF(&tono, &saturacion, &claridad);
    if (tono < 0)
        tono = 0; // a grey has no hue
    if (Contraste(color, fondo) >= contraste && Luminancia(color) >= Luminancia(fondo))
        return color;
    float bajo = claridad;
    float alto = 1.0f;
    for (int paso = 0; paso < 12; ++paso) {
        const float medio = (bajo + alto) / 2;
        const QColor prueba = QColor::fromHslF(tono, saturacion, medio);
        if (Contraste(prueba, fondo) >= contraste && Luminancia(prueba) >= Luminancia(fondo))
            alto = medio;
        else
            bajo = medio;
    }
    return QColor::fromHslF(tono, saturacion, alto);
}

bool EsAspectoPredeterminado(ColorVB texto, ColorVB fondo) {
    // lColorFuente starts as 0 and the pane on the window background: what a first run shows.
    const bool primerArranque = texto == ColorVB() && fondo == colores::kFondoVentana;
    const bool confDefault = texto == colores::kFondoVentana && fondo == colores::kAzulOscuro;
    return primerArranque || confDefault;
}

QColor ColorTextoEnPantalla(ColorVB texto, ColorVB fondo, const QPalette& paleta) {
    const QColor deseado = ColorEnPantalla(texto, paleta);
    if (!EsAspectoPredeterminado(texto, fondo))
        return deseado;
    const QColor detras = ColorEnPantalla(fondo, paleta);
    if (Contraste(deseado, detras) >= kContrasteTexto)
        return deseado;
    // The desktop's own text colours first: they are what its other text boxes show.
    for (const QPalette::ColorRole rol : {QPalette::Text, QPalette::WindowText}) {
        const QColor propio = paleta.color(QPalette::Active, rol);
        if (Contraste(propio, detras) >= kContrasteTexto)
            return propio;
    }
    // One of the two always reaches 4.58:1, whatever the background.
    const QColor blanco(Qt::white);
    const QColor negro(Qt::black);
    return Contraste(blanco, detras) >= Contraste(negro, detras) ? blanco : negro;
}

} // namespace quertix
