#pragma once

#include "core/ColorVB.h"

#include <QString>

#include <optional>

namespace quertix {

// The text forms of the pane's settings. They are the same on every system language, so a
// settings file written under one language reads back the same under any other.

// Flags are the words "Verdadero" and "Falso"; only "Verdadero", exactly, reads as true.
QString TextoBandera(bool valor);
bool LeerBandera(const QString& texto);

// The sizes the pane takes, in points. Smaller text cannot be read; larger would cost the
// pane seconds per repaint and belongs to no screen.
constexpr double kTamanoMinimo = 1.0;
constexpr double kTamanoMaximo = 1000.0;
bool TamanoAdmitido(double puntos);

// A size in points, to four decimal places, with a decimal comma, no grouping and no trailing
// zeros: 9 is "9", eight and a quarter is "8,25". A value that is not a finite number gives
// the empty text, which leaves the stored size alone when read back.
QString TextoTamano(double puntos);
// Reads a comma or a full stop as the decimal separator. Nothing when the text is not a plain
// decimal number or names a size outside the pane's range.
std::optional<double> LeerTamano(const QString& texto);

// A colour as its signed 32-bit decimal value ("-2147483643" for the window background).
QString TextoColor(ColorVB color);
// Nothing when the text is not a whole decimal number, lies outside the 32-bit range, or is
// not a colour value the program knows how to show.
std::optional<ColorVB> LeerColor(const QString& texto);

// Font names the pane and the hidden name box take: not empty, no control characters, and
// no longer than any installed family name could be.
constexpr qsizetype kLargoMaximoNombreFuente = 255;
bool NombreFuenteAdmitido(const QString& nombre);

} // namespace quertix
