#pragma once

#include <QString>

#include <sys/types.h>

namespace quertix {

// A system error in the user's words, for the messages of the file commands and of the form
// reader alike.
QString motivoDeError(int error);
// The reasons only this system gives, or gives in its own words; empty for the others, which
// motivoDeError words alike everywhere.
QString motivoDelSistema(int error);

// Why something that exists at a path is not a regular file ("la ruta es una carpeta").
QString motivoNoRegular(mode_t modo);

} // namespace quertix
