/*
 * Words the errno values that this system phrases in its own way, and tells from a mode's type
 * bits what a path is when it is not a regular file.
 */
#include "platform/MotivosSistema.h"

#include <cerrno>

#include <sys/stat.h>

namespace quertix {

QString motivoDelSistema(int error) {
    switch (error) {
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco");
    case EROFS:
        return QStringLiteral("el sistema de archivos es de solo lectura");
    case EXDEV:
        return QStringLiteral("el archivo está en otro sistema de archivos");
    case ELOOP:
        return QStringLiteral("demasiados enlaces simbólicos encadenados");
    case ETXTBSY:
        return QStringLiteral("el archivo está en uso");
    default:
        // Empty sends motivoDeError on to its common list.
        return QString();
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
    // A regular file's mode would end here too, so the caller must rule that out first.
    return QStringLiteral("la ruta no es un archivo común");
}

} // namespace quertix
