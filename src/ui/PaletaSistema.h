#pragma once

#include "core/ColorVB.h"

#include <QColor>
#include <QPalette>

namespace quertix {

// How a colour value looks on this desktop: a plain colour as it is, a system colour
// through the palette role that plays the same part.
QColor ColorEnPantalla(ColorVB color, const QPalette& paleta);

// A colour picked on screen, as a plain colour value.
ColorVB ColorDesdeQColor(const QColor& color);

// Relative luminance and contrast ratio as the accessibility guidelines measure them: from
// 1:1 (the same colour) to 21:1 (black on white).
double Luminancia(const QColor& color);
double Contraste(const QColor& a, const QColor& b);
// What text needs to be read without effort, and what the strokes of a picture need to be
// made out at all.
constexpr double kContrasteTexto = 4.5;
constexpr double kContrasteDibujo = 3.0;
// A colour on which white stands out more than black.
bool EsOscuro(const QColor& color);
// The same hue and saturation, made lighter just as far as it takes to stand out from `fondo`
// by `contraste`; white when even that falls short. For a colour that is too dark on a dark
// background.
QColor AclaradoHasta(const QColor& color, const QColor& fondo, double contraste);

// The pane's two looks that are the program's and not the user's: the first run's text
// colour 0 on the window background, and "Conf. Default", text in the window background
// colour on dark blue. Both were drawn for a light desktop.
bool EsAspectoPredeterminado(ColorVB texto, ColorVB fondo);

// How text of colour value `texto` looks on a pane whose background is `fondo`. In one of
// the program's own looks the text must stay readable on whatever the desktop's palette
// makes of the background: a colour that falls short of kContrasteTexto gives way to the
// palette's own text colour, or to white or black. Any other pair is shown as it is, even
// when it cannot be read: the user chose it. Only what is shown changes, never the value.
QColor ColorTextoEnPantalla(ColorVB texto, ColorVB fondo, const QPalette& paleta);

} // namespace quertix
