#pragma once

#include "model/ColorVB.h"

#include <QColor>
#include <QPalette>

namespace quertix {

// How a colour value looks on this desktop: a plain colour as it is, a system colour
// through the palette role that plays the same part.
QColor ColorEnPantalla(ColorVB color, const QPalette& paleta);

// A colour picked on screen, as a plain colour value.
ColorVB ColorDesdeQColor(const QColor& color);

} // namespace quertix
