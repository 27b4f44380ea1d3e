#include "platform/FallosArchivo.h"

#include <mutex>

namespace quertix {

namespace {
// The recovery copy is written on a thread of its own: one step is asked about at a time, and
// the seam is never changed while it answers.
std::mutex g_cerrojoInyector;
InyectorFallos g_inyector;
} // namespace

void fijarInyectorFallos(InyectorFallos i) {
    std::lock_guard<std::mutex> l(g_cerrojoInyector);
    g_inyector = std::move(i);
}

int falloInyectado(PasoArchivo paso) {
    std::lock_guard<std::mutex> l(g_cerrojoInyector);
    return g_inyector ? g_inyector(paso) : 0;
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
