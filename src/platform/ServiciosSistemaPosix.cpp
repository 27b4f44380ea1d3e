#include "platform/ServiciosSistema.h"

namespace quertix {

std::shared_ptr<AlmacenConfiguracion> AlmacenDelSistema() {
    return std::make_shared<AlmacenQSettings>();
}

std::shared_ptr<Registro> RegistroDelSistema() {
    return std::make_shared<RegistroEscritorio>();
}

} // namespace quertix
