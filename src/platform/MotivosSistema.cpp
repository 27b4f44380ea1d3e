/*
 * Turns an errno value into a Spanish phrase, taking the system's own wording first, then the
 * common list, and the C library's text for the rest.
 */
#include "platform/MotivosSistema.h"

#include <cerrno>
#include <cstring>

namespace quertix {

QString motivoDeError(int error) {
    // What only one system says, or says in its own words, first (MotivosSistema*.cpp).
    const QString propio = motivoDelSistema(error);
    // Any wording found here wins over the switch below, even for a code that the switch lists
    // too.
    if (!propio.isEmpty())
        return propio;
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no queda espacio en el disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case ENOENT:
        return QStringLiteral("la carpeta o el archivo no existe");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("la ruta es una carpeta");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EFBIG:
        return QStringLiteral("el archivo es demasiado grande");
    case EEXIST:
        return QStringLiteral("ya existe");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    default:
        // strerror answers in the locale's encoding, and perhaps in another language than the
        // phrases above.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace quertix
