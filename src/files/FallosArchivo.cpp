/*
 * Keeps two process-wide settings, a fault callback and a flag, behind setters and getters.
 */
#include "files/FallosArchivo.h"

namespace quertix {

namespace {
// Built on first use, whatever the order of static initialisation.
InyectorFallos& inyector() {
    static InyectorFallos i;
    return i;
}
} // namespace

void fijarInyectorFallos(InyectorFallos i) {
    inyector() = std::move(i);
}

int falloInyectado(PasoArchivo paso) {
    const auto& i = inyector();
    // Calling an empty std::function would throw.
    return i ? i(paso) : 0;
}

namespace {
bool g_soloConNombre = false;
} // namespace

void fijarSoloConNombre(bool valor) {
    g_soloConNombre = valor;
}

bool soloConNombre() {
    return g_soloConNombre;
}

} // namespace quertix
