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
//
// Two windows share one store, and the one that closes last must not put back what it read
// over what the other stored since: a value that is what c.ajustesConocidos holds for its key
// (this run has not changed it) goes soloSiFalta, only where the store holds nothing. Once the
// store took the batch, ajustesConocidos holds the values handed over.
bool GuardarConfiguracion(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept;

// The generator's preferences, in a section of their own ("Opciones") so that the pane's six
// keys stay as they are: "FiltrarPegado", as "Verdadero" or "Falso". Read at start-up (empty or
// anything but "Verdadero": off) and written on every close request, like the look.
inline QString SeccionOpciones() {
    return QStringLiteral("Opciones");
}
void CargarOpciones(EstadoPrincipal& estado, AlmacenConfiguracion& almacen, const QString& aplicacion);

// What the close would store now becomes what the store is known to hold: called once start-up
// has read the settings, so that a close stores only what the run changed. Until then nothing
// is known, and a close stores every value.
void RecordarAjustes(Contexto& c);

// What every close request stores: the look's six keys, then "FiltrarPegado", in one batch, so
// that a store that can write them in one pass writes its file once. Like the look's save, it
// never throws or waits.
bool GuardarAjustes(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept;

// What a close request does with the settings: GuardarAjustes, then what there is to tell of
// them (why the store could not write, what it set aside). The window may be closing and
// unable to show it, so it goes to standard error as "<aplicacion>: <text>", and to the store
// for the next start, in place of what an earlier request of this run left there (taken back
// when there is nothing to tell now). Returned as well, for a window that stays open. It never
// throws or waits.
QString GuardarAjustesAlCerrar(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept;

} // namespace quertix
