#pragma once

#include "platform/AlmacenConfiguracion.h"
#include "platform/Registro.h"

#include <memory>

namespace quertix {

// The settings store and the registry of the system the program runs on: an INI file and the
// registry stand-in on Linux, the Windows registry itself on Windows.
std::shared_ptr<AlmacenConfiguracion> AlmacenDelSistema();
std::shared_ptr<Registro> RegistroDelSistema();

} // namespace quertix
