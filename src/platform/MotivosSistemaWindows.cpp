#include "platform/MotivosSistema.h"

#include <cerrno>

#include <sys/stat.h>

// The reasons as a Windows user reads them: the C runtime's errno values (set from Windows'
// own error codes by the platform's files), and what a path can be on Windows.
namespace quertix {

QString motivoDelSistema(int error) {
    switch (error) {
    case EROFS:
        return QStringLiteral("el disco está protegido contra escritura");
    case EXDEV:
        return QStringLiteral("el archivo está en otra unidad");
    case EBUSY:
        return QStringLiteral("otro programa está usando el archivo");
    case EINVAL:
        return QStringLiteral("el nombre no es válido en Windows");
    case ENOMEM:
        return QStringLiteral("no hay memoria suficiente");
    default:
        return QString();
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
