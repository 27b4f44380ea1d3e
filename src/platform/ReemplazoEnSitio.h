#pragma once

// The write into the file itself that both systems' replace turn to where putting a new file
// in its place would change what the file is (see PedidoReemplazo::carpetaRespaldo). Only the
// ReemplazoAtomico*.cpp files include it.

#include "platform/FallosArchivo.h"
#include "platform/ReemplazoAtomico.h"

#include <functional>

namespace quertix::archivos {

// Writes the new content into the existing file at `destino`, after a durable, locked copy of
// its old bytes in the request's carpetaRespaldo; puts the old bytes back if the write fails,
// and leaves the copy (named in the answer) only when even that fails. `costura` is the fault
// seam of the steps.
ResultadoReemplazo reemplazarEnSitio(const PedidoReemplazo& p, const QByteArray& destino,
                                     const std::function<int(PasoArchivo)>& costura);

} // namespace quertix::archivos
