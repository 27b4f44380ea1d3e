#include "platform/MotivosSistema.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace quertix {

QString motivoDeError(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no queda espacio en el disco");
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el sistema de archivos es de solo lectura");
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
    case EXDEV:
        return QStringLiteral("el archivo está en otro sistema de archivos");
    case EEXIST:
        return QStringLiteral("ya existe");
    case ELOOP:
        return QStringLiteral("demasiados enlaces simbólicos encadenados");
    case ETXTBSY:
        return QStringLiteral("el archivo está en uso");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString motivoNoRegular(mode_t modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("la ruta es una carpeta, no un archivo");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("la ruta es un dispositivo, no un archivo");
    if (S_ISFIFO(modo))
        return QStringLiteral("la ruta es una tubería (FIFO), no un archivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("la ruta es un socket, no un archivo");
    return QStringLiteral("la ruta no es un archivo común");
}

} // namespace quertix
