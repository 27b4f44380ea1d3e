#include "platform/Descriptor.h"

#include <cerrno>

#include <unistd.h>

namespace quertix::descriptor {

qint64 leer(int fd, char* destino, qint64 cuantos) {
    for (;;) {
        const ssize_t n = ::read(fd, destino, static_cast<size_t>(cuantos));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

int leerTodo(int fd, QByteArray& bytes, qint64 previsto, qint64 tope) {
    bytes.resize(static_cast<qsizetype>(qBound(qint64(1), previsto + 1, tope)));
    qint64 leidos = 0;
    int error = 0;
    for (;;) {
        if (leidos == bytes.size()) {
            if (leidos >= tope)
                break;
            bytes.resize(static_cast<qsizetype>(qMin(tope, 2 * leidos)));
        }
        const qint64 n = leer(fd, bytes.data() + leidos, bytes.size() - leidos);
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        leidos += n;
    }
    bytes.truncate(static_cast<qsizetype>(leidos));
    return error;
}

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    while (cantidad > 0) {
        const ssize_t n = ::write(fd, datos, static_cast<size_t>(cantidad));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        datos += n;
        cantidad -= n;
    }
    return 0;
}

int sincronizarDatos(int fd) {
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
