/*
 * Wraps the single POSIX read, write and flush calls, repeating each while a signal interrupts it.
 */
#include "platform/Descriptor.h"

#include <cerrno>

#include <unistd.h>

namespace quertix::descriptor {

qint64 leer(int fd, char* destino, qint64 cuantos) {
    for (;;) {
        const ssize_t n = ::read(fd, destino, static_cast<size_t>(cuantos));
        // A short count is returned as it stands; going on from there is left to the caller's
        // loop.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

qint64 escribirUnaVez(int fd, const char* datos, qint64 cantidad) {
    for (;;) {
        const ssize_t n = ::write(fd, datos, static_cast<size_t>(cantidad));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

int sincronizarDatos(int fd) {
    // Any error but EINTR ends the loop.
    while (::fdatasync(fd) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

int sincronizar(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

} // namespace quertix::descriptor
