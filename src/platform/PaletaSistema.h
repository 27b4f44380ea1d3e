#pragma once

#include "model/ColorVB.h"

#include <QColor>
#include <QPalette>

namespace quertix {

// The highest system colour number the desktop palette has a role for (the menu bar).
constexpr int kUltimoColorSistema = 30;

// True for the values the program can show: a plain colour 0x00BBGGRR, or a system colour
// 0x80000000 plus a number from 0 to kUltimoColorSistema. Anything else (other high bytes,
// stray bits between the flag and the number) is a value no part of the program produces.
bool ColorConocido(ColorVB color);

// How a colour value looks on this desktop: a plain colour as it is, a system colour
// through the palette role that plays the same part.
QColor ColorEnPantalla(ColorVB color, const QPalette& paleta);

// A colour picked on screen, as a plain colour value.
ColorVB ColorDesdeQColor(const QColor& color);

} // namespace quertix
