#include "platform/Descriptor.h"

#include "platform/SistemaWindows.h"

#include <cerrno>

#include <io.h>

// The C runtime's descriptors on Windows: no signal interrupts a call, but one read or write
// moves at most what an int counts, so the long ones go in pieces.
namespace quertix::descriptor {

namespace {
constexpr qint64 kTramo = qint64(1) << 30;
}

qint64 leer(int fd, char* destino, qint64 cuantos) {
    const int n = ::_read(fd, destino, unsigned(qMin(cuantos, kTramo)));
    return n;
}

qint64 escribirUnaVez(int fd, const char* datos, qint64 cantidad) {
    return ::_write(fd, datos, unsigned(qMin(cantidad, kTramo)));
}

int sincronizarDatos(int fd) {
    return FlushFileBuffers(windows::manejador(fd)) ? 0 : windows::errnoDe(GetLastError());
}

int sincronizar(int fd) {
    return sincronizarDatos(fd);
}

} // namespace quertix::descriptor
