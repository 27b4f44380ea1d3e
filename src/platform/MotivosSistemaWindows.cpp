#include "platform/MotivosSistema.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

// The reasons as a Windows user reads them: the C runtime's errno values (set from Windows'
// own error codes by the platform's files), and what a path can be on Windows.
namespace quertix {

QString motivoDeError(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no queda espacio en el disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el disco está protegido contra escritura");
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
        return QStringLiteral("el archivo está en otra unidad");
    case EEXIST:
        return QStringLiteral("ya existe");
    case EBUSY:
        return QStringLiteral("otro programa está usando el archivo");
    case EINVAL:
        return QStringLiteral("el nombre no es válido en Windows");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENOMEM:
        return QStringLiteral("no hay memoria suficiente");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString motivoNoRegular(mode_t modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("la ruta es una carpeta, no un archivo");
    // CON, NUL, COM1... are devices under any folder and with any extension.
    if (S_ISCHR(modo))
        return QStringLiteral("la ruta es un dispositivo, no un archivo");
    if (S_ISFIFO(modo))
        return QStringLiteral("la ruta es una canalización, no un archivo");
    return QStringLiteral("la ruta no es un archivo común");
}

} // namespace quertix
