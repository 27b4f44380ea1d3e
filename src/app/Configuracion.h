#pragma once

#include "app/Contexto.h"
#include "platform/AlmacenConfiguracion.h"

#include <QString>

namespace quertix {

// The section of the settings store that holds the pane's look.
inline QString SeccionConfiguracion() {
    return QStringLiteral("txtResultado");
}

// Reads the stored look at start-up, in the order "Font", "FontColor", "FontBold",
// "FontItalic", "FontSize", "BackColor". The font name goes to txtFont only (the pane takes it
// at its first text change); the colour waits in lColorFuente; bold, italic, size and
// background go to the pane. An empty value leaves its part alone, and so does a value the
// pane could not show (not a number, out of range, an unusable font name): start-up always
// completes with a usable look.
void CargarConfiguracion(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion);

// Writes the pane's look, all six keys every time, in the order "Font", "FontBold",
// "FontItalic", "FontSize", "FontColor", "BackColor", as one batch of the store. The font name
// is the one txtFont holds for the pane (the pane's own when txtFont is empty), so that a
// stored font the pane has not taken yet is not lost. It must never hold the close up: it does
// not throw or wait, and returns false when some value could not be stored (there is nothing
// the user could do about it at that moment; what the store itself has to say, it keeps for
// its tomarAviso).
bool GuardarConfiguracion(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept;

// The generator's preferences, in a section of their own ("Opciones") so that the pane's six
// keys stay as they are: "FiltrarPegado", as "Verdadero" or "Falso". Read at start-up (empty or
// anything but "Verdadero": off) and written on every close request, like the look.
inline QString SeccionOpciones() {
    return QStringLiteral("Opciones");
}
void CargarOpciones(EstadoPrincipal& estado, AlmacenConfiguracion& almacen, const QString& aplicacion);

// What every close request stores: the look's six keys, then "FiltrarPegado", in one batch, so
// that a store that can write them in one pass writes its file once. Like the look's save, it
// never throws or waits.
bool GuardarAjustes(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept;

} // namespace quertix
