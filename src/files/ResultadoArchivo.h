#pragma once

#include <QString>

namespace quertix {

// What a file operation reports back: whether it worked and, when it did not, why, in words
// the user can act on ("no queda espacio en el disco", "el archivo es de solo lectura").
// The operations show nothing themselves; the command that called them decides the message.
struct ResultadoArchivo {
    bool ok = false;
    QString motivo; // empty when ok

    explicit operator bool() const { return ok; }
    static ResultadoArchivo exito() { return {true, QString()}; }
    static ResultadoArchivo fallo(const QString& motivo) { return {false, motivo}; }
};

} // namespace quertix
