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

int leerTodo(int fd, QByteArray& bytes, qint64 previsto, qint64 tope) {
    bytes.resize(static_cast<qsizetype>(qBound(qint64(1), previsto + 1, tope)));
    qint64 leidos = 0;
    int error = 0;
    for (;;) {
        if (leidos == bytes.size()) {
            if (leidos >= tope)
                break;
            bytes.resize(static_cast<qsizetype>(qMin(tope, qMax(leidos * 2, leidos + 4096))));
        }
        const qint64 n = leer(fd, bytes.data() + leidos, bytes.size() - leidos);
        if (n < 0) {
            error = errno ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
        leidos += n;
    }
    bytes.resize(static_cast<qsizetype>(leidos));
    return error;
}

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    while (cantidad > 0) {
        const int n = ::_write(fd, datos, unsigned(qMin(cantidad, kTramo)));
        if (n < 0)
            return errno ? errno : EIO;
        if (n == 0)
            return EIO;
        datos += n;
        cantidad -= n;
    }
    return 0;
}

int sincronizarDatos(int fd) {
    return FlushFileBuffers(windows::manejador(fd)) ? 0 : windows::errnoDe(GetLastError());
}

int sincronizar(int fd) {
    return sincronizarDatos(fd);
}

} // namespace quertix::descriptor
