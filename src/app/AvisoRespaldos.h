#pragma once

#include "app/Contexto.h"

namespace quertix {

// At start: tells of every copy of old bytes that a write in place left when it was cut short
// (the file may hold part of the new content), where those bytes are kept, and keeps the copy
// under a name the next start does not tell of again. Nothing is ever deleted here.
void AvisarRespaldosPendientes(Contexto& c, const QString& carpetaRespaldos);

} // namespace quertix
