#pragma once

// What both systems' replace share: the answers it gives, what it decides before anything is
// written, and the write into the file itself that it turns to where putting a new file in its
// place would change what the file is (see PedidoReemplazo::carpetaRespaldo). Only the
// ReemplazoAtomico*.cpp files include it.

#include "platform/FallosArchivo.h"
#include "platform/ReemplazoAtomico.h"

#include <functional>

namespace quertix::archivos {

// A step that failed with the system's error, and a request refused with its reason.
ResultadoReemplazo fallo(FaseReemplazo fase, int error);
ResultadoReemplazo rechazo(const QString& motivo);

// Before anything is written: whether the existing file (`existe`, `datos`) is written in place,
// and, for a request that checks first, why it is refused (empty when it is not). `enSitio`
// asks the system whether a new file would change what the file is (seEscribiraEnSitio).
struct DecisionPrevia {
    bool enSitio = false;
    QString rechazo;
};
DecisionPrevia decidirAntes(const PedidoReemplazo& p, const QByteArray& destino, bool existe, const struct stat& datos);

// The end of a replace once the new file is in place: what killed writes left in the temporary's
// folder goes (when the request sweeps), then the folders are flushed once for all of it, the
// target's and the temporary's when that is another one. Until then the write is not done.
ResultadoReemplazo terminarEnCarpetas(const PedidoReemplazo& p, const QByteArray& carpeta,
                                      const QByteArray& carpetaTemporal);

// Writes the new content into the existing file at `destino`, after a durable, locked copy of
// its old bytes in the request's carpetaRespaldo; puts the old bytes back if the write fails,
// and leaves the copy (named in the answer) only when even that fails. `costura` is the fault
// seam of the steps.
ResultadoReemplazo reemplazarEnSitio(const PedidoReemplazo& p, const QByteArray& destino,
                                     const std::function<int(PasoArchivo)>& costura);

} // namespace quertix::archivos
