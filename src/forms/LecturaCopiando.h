#pragma once

#include "forms/ResultadoFormulario.h"

#include <QString>

#include <functional>

namespace quertix {

// Reads a form from a descriptor open on it, from where it stands and at most `tope` bytes
// (the size the caller found), handing every piece read to `copiar` as it goes: the merge
// reads the form and copies it in one pass. `copiar` answers 0 or an errno; the first error
// stops the reading and is left in `errorCopia`. Whatever the reader leaves unread (it stops
// at a fault) is copied too, so the copy always holds the `tope` bytes when nothing failed.
// `ruta` names the file in the reader's messages.
LecturaFormulario LeerFormularioCopiando(int fd, qint64 tope, const QString& ruta,
                                         const std::function<int(const char*, qint64)>& copiar, int& errorCopia);

} // namespace quertix
