#include "platform/Descriptor.h"

#include <cerrno>

// The loops over one call each, the same on both systems: each side's file gives the single
// read and write (DescriptorPosix.cpp, DescriptorWindows.cpp).
namespace quertix::descriptor {

int leerTodo(int fd, QByteArray& bytes, qint64 previsto, qint64 tope) {
    bytes.resize(static_cast<qsizetype>(qBound(qint64(1), previsto + 1, tope)));
    qint64 leidos = 0;
    int error = 0;
    for (;;) {
        if (leidos == bytes.size()) {
            if (leidos >= tope)
                break;
            bytes.resize(static_cast<qsizetype>(qMin(tope, qMax(2 * leidos, leidos + 4096))));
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
    bytes.truncate(static_cast<qsizetype>(leidos));
    return error;
}

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    while (cantidad > 0) {
        const qint64 n = escribirUnaVez(fd, datos, cantidad);
        if (n < 0)
            return errno ? errno : EIO;
        if (n == 0)
            return EIO;
        datos += n;
        cantidad -= n;
    }
    return 0;
}

} // namespace quertix::descriptor
