#include "platform/ArchivosSistema.h"

#include "platform/Descriptor.h"
#include "platform/FallosArchivo.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix::archivos {

QByteArray nativo(const QString& ruta) {
    return QFile::encodeName(ruta);
}
QString deNativo(const QByteArray& ruta) {
    return QFile::decodeName(ruta);
}

QByteArray carpetaDe(const QByteArray& ruta) {
    const qsizetype barra = ruta.lastIndexOf('/');
    if (barra < 0)
        return QByteArrayLiteral(".");
    if (barra == 0)
        return QByteArrayLiteral("/");
    return ruta.left(barra);
}

QString motivoNoReemplazable(const QByteArray& ruta, const struct stat& datos) {
    if (!S_ISREG(datos.st_mode))
        return motivoNoRegular(datos.st_mode);
    if ((datos.st_mode & S_IWUSR) == 0)
        return QStringLiteral("el archivo es de solo lectura");
    if (::access(ruta.constData(), W_OK) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM)
            return QStringLiteral("no tiene permiso para escribir en el archivo");
        return motivoDeError(e);
    }
    return QString();
}

QString motivoCarpetaNoEscribible(const QByteArray& carpeta) {
    struct stat datos {};
    if (::stat(carpeta.constData(), &datos) != 0) {
        const int e = errno;
        if (e == ENOENT)
            return QStringLiteral("la carpeta no existe");
        return motivoDeError(e);
    }
    if (!S_ISDIR(datos.st_mode))
        return QStringLiteral("una parte de la ruta no es una carpeta");
    if ((datos.st_mode & S_IWUSR) == 0)
        return QStringLiteral("la carpeta es de solo lectura");
    if (::access(carpeta.constData(), W_OK | X_OK) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM)
            return QStringLiteral("no tiene permiso para escribir en la carpeta");
        return motivoDeError(e);
    }
    return QString();
}

QByteArray destinoFinal(const QByteArray& ruta) {
    QByteArray actual = ruta;
    for (int vueltas = 0; vueltas < 40; ++vueltas) {
        struct stat datos {};
        if (::lstat(actual.constData(), &datos) != 0 || !S_ISLNK(datos.st_mode))
            return actual;
        std::vector<char> destino(static_cast<size_t>(datos.st_size > 0 ? datos.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(actual.constData(), destino.data(), destino.size());
        if (n <= 0 || static_cast<size_t>(n) >= destino.size())
            return actual;
        QByteArray siguiente(destino.data(), n);
        if (!siguiente.startsWith('/'))
            siguiente = carpetaDe(actual) + '/' + siguiente;
        actual = siguiente;
    }
    return actual;
}

namespace {

// How much is written before the disk is asked to start on it. The flush that makes a save
// durable then runs alongside the copy instead of after it, and waits only for the tail.
constexpr qint64 kTramo = qint64(16) << 20;

void empezarAVolcar(int fd, off_t desde, qint64 cantidad) {
    (void)::sync_file_range(fd, desde, cantidad, SYNC_FILE_RANGE_WRITE);
}

} // namespace

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    const off_t antes = ::lseek(fd, 0, SEEK_CUR);
    if (const int e = descriptor::escribirTodo(fd, datos, cantidad))
        return e;
    // Each whole stretch this write completed goes to the disk now.
    if (antes >= 0) {
        const off_t desde = antes / kTramo * kTramo;
        const off_t hasta = (antes + cantidad) / kTramo * kTramo;
        if (hasta > desde)
            empezarAVolcar(fd, desde, hasta - desde);
    }
    return 0;
}

int copiarContenido(int desde, int hacia) {
    off_t posicion = ::lseek(hacia, 0, SEEK_CUR);
    // In the kernel first: no copy through our memory, and as fast as the system copies.
    bool enNucleo = true;
    while (enNucleo) {
        const ssize_t n = ::copy_file_range(desde, nullptr, hacia, nullptr, static_cast<size_t>(kTramo), 0);
        if (n == 0)
            return 0;
        if (n > 0) {
            if (posicion >= 0)
                empezarAVolcar(hacia, posicion, n);
            posicion += n;
            continue;
        }
        const int e = errno;
        if (e == EINTR)
            continue;
        // Not offered for this pair of files: go on (from where it stopped) the plain way.
        if (e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF || e == EPERM)
            enNucleo = false;
        else
            return e;
    }
    constexpr size_t kBloque = size_t(1) << 20;
    std::vector<char> bloque(kBloque);
    for (;;) {
        const qint64 n = descriptor::leer(desde, bloque.data(), kBloque);
        if (n == 0)
            return 0;
        if (n < 0)
            return errno;
        if (const int e = escribirTodo(hacia, bloque.data(), n))
            return e;
    }
}

namespace {
// A file system that cannot flush at all (some virtual ones, and pipes) loses nothing by it.
bool sinVolcadoPosible(int error) {
    return error == EINVAL || error == EROFS || error == ENOSYS || error == ENOTSUP;
}
} // namespace

int confirmarDatos(int fd) {
    if (const int e = falloInyectado(PasoArchivo::Confirmar))
        return e;
    const int e = descriptor::sincronizarDatos(fd);
    return sinVolcadoPosible(e) ? 0 : e;
}

int sincronizarCarpeta(const QByteArray& carpeta) {
    if (const int e = falloInyectado(PasoArchivo::ConfirmarCarpeta))
        return e;
    const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened to be flushed is one we cannot flush, as on some
    // network file systems.
    if (fd < 0)
        return 0;
    const int e = descriptor::sincronizar(fd);
    ::close(fd);
    return sinVolcadoPosible(e) ? 0 : e;
}

int confirmarDatosSinCostura(int fd) {
    const int e = descriptor::sincronizarDatos(fd);
    return sinVolcadoPosible(e) ? 0 : e;
}

QString motivoSinConfirmar(int error) {
    return QStringLiteral("el disco no confirmó lo escrito: %1").arg(motivoDeError(error));
}

int copiarPropietarioYPermisos(int fd, const struct stat& de) {
    struct stat propio {};
    if (::fstat(fd, &propio) == 0 && (propio.st_uid != de.st_uid || propio.st_gid != de.st_gid)) {
        // At least the group, if we are in it; past that there is nothing more to try, and the
        // file keeps our own owner.
        if (::fchown(fd, de.st_uid, de.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), de.st_gid) != 0) {
        }
    }
    // After the chown, which clears set-id bits.
    if (::fchmod(fd, de.st_mode & 07777) != 0)
        return errno;
    return 0;
}

void quitarSiEsNuestro(const QByteArray& ruta, const struct stat& nuestro) {
    struct stat ahora {};
    if (::lstat(ruta.constData(), &ahora) == 0 && ahora.st_dev == nuestro.st_dev && ahora.st_ino == nuestro.st_ino)
        ::unlink(ruta.constData());
}

} // namespace quertix::archivos
