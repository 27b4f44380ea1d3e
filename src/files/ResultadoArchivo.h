#pragma once

#include <QString>

#include <functional>

namespace quertix {

// What a file operation reports back: whether it worked and, when it did not, why, in words
// the user can act on ("no queda espacio en el disco", "el archivo es de solo lectura").
// The operations show nothing themselves; the command that called them decides the message.
struct ResultadoArchivo {
    bool ok = false;
    QString motivo; // empty when ok
    // The caller's Avance stopped the work: nothing was changed, and there is no fault to tell.
    bool cancelado = false;

    explicit operator bool() const { return ok; }
    static ResultadoArchivo exito() { return {true, QString()}; }
    static ResultadoArchivo fallo(const QString& motivo) { return {false, motivo}; }
    static ResultadoArchivo cancelada() { return {false, QString(), true}; }
};

// How far long work on a file has gone (`hecho` of `total`, in bytes or characters), told to
// whoever asked for the work, which answers whether to go on: false stops it, and every file is
// left as it was. Called on the thread that does the work.
using AvanceArchivo = std::function<bool(qint64 hecho, qint64 total)>;

} // namespace quertix
