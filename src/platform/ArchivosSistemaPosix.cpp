/*
 * Wraps the system calls behind reading, writing and replacing files, and hands failures back as
 * errno values or, for the checks made before a write, as sentences for the user. Data passes
 * through escribirTodo or copiarContenido, which start the disk early so that confirmarDatos waits
 * for less; sincronizarCarpeta belongs after the rename. The functions share no variables: what
 * links one call to the next is the descriptor, with its current offset and its flock, both of
 * which last until it closes.
 */
#include "platform/ArchivosSistema.h"

#include "platform/Descriptor.h"
#include "platform/FallosArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace quertix::archivos {

QByteArray nativo(const QString& ruta) {
    return QFile::encodeName(ruta);
}
QString deNativo(const QByteArray& ruta) {
    return QFile::decodeName(ruta);
}

// "/a/b.txt" gives "/a", "b.txt" gives "." and "/b.txt" gives "/"; without the case for position 0
// the last would come out empty.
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
        // errno is kept at once, because building a string may change it.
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
    // Creating or renaming an entry takes both write and search permission on the folder.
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
    // The bound ends a circle of links (a to b, b to a): after forty steps the path reached so far
    // is returned, still a link.
    for (int vueltas = 0; vueltas < 40; ++vueltas) {
        struct stat datos {};
        // A missing entry stops the walk too, so a dangling link yields the path where its target
        // would be created.
        if (::lstat(actual.constData(), &datos) != 0 || !S_ISLNK(datos.st_mode))
            return actual;
        // One byte more than the link's length: if readlink fills the whole buffer, the target may
        // have been cut, and the link's own path is returned instead. A link that reports size 0
        // gets PATH_MAX.
        std::vector<char> destino(static_cast<size_t>(datos.st_size > 0 ? datos.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(actual.constData(), destino.data(), destino.size());
        if (n <= 0 || static_cast<size_t>(n) >= destino.size())
            return actual;
        QByteArray siguiente(destino.data(), n);
        // A relative target counts from the link's folder, not from the working one: /a/enlace
        // pointing to ../b/x becomes /a/../b/x.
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

// This only starts the writing and makes nothing durable, so confirmarDatos is still needed. The
// result is dropped because losing the head start does no harm to the data.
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
        // Both ends are rounded down to 16 MiB. Writing 10 MiB at offset 10 MiB gives 0 and 16
        // MiB, so the first stretch goes out, earlier bytes included; writing 5 MiB at 20 MiB
        // gives 16 and 16, and nothing is started.
        const off_t desde = antes / kTramo * kTramo;
        const off_t hasta = (antes + cantidad) / kTramo * kTramo;
        if (hasta > desde)
            empezarAVolcar(fd, desde, hasta - desde);
    }
    return 0;
}

int copiarContenido(int desde, int hacia, qint64 limite) {
    off_t posicion = ::lseek(hacia, 0, SEEK_CUR);
    // No limit becomes the largest number, so one countdown serves both cases.
    qint64 quedan = limite < 0 ? std::numeric_limits<qint64>::max() : limite;
    // In the kernel first: no copy through our memory, and as fast as the system copies.
    bool enNucleo = true;
    while (enNucleo) {
        if (quedan == 0)
            return 0;
        // With null offsets the kernel reads and advances the descriptors' own positions. That is
        // what lets the plain loop below carry on at the right byte if this way stops being
        // available.
        const ssize_t n =
            ::copy_file_range(desde, nullptr, hacia, nullptr, static_cast<size_t>(qMin<qint64>(kTramo, quedan)), 0);
        // The end of the source; having fewer bytes than the limit is no error.
        if (n == 0)
            return 0;
        if (n > 0) {
            if (posicion >= 0)
                empezarAVolcar(hacia, posicion, n);
            posicion += n;
            quedan -= n;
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
    // The count falls by what was really read, so short reads are fine. With 1.5 MiB left, the
    // first read asks for 1 MiB and the next for at most the rest.
    while (quedan > 0) {
        const qint64 n = descriptor::leer(desde, bloque.data(), static_cast<size_t>(qMin<qint64>(kBloque, quedan)));
        if (n == 0)
            return 0;
        if (n < 0)
            return errno;
        if (const int e = escribirTodo(hacia, bloque.data(), n))
            return e;
        quedan -= n;
    }
    return 0;
}

namespace {
// A file system that cannot flush at all (some virtual ones, and pipes) loses nothing by it.
bool sinVolcadoPosible(int error) {
    // EIO and ENOSPC are left out on purpose of this list: they mean data may be lost and must
    // reach the caller.
    return error == EINVAL || error == EROFS || error == ENOSYS || error == ENOTSUP;
}
} // namespace

// An injected fault is returned as it is, before any flush and without passing through
// sinVolcadoPosible.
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

namespace {

// A file system that keeps no permission bits or owners: FAT through FUSE refuses the call
// outright, others say they do not support it.
bool sinModos(int error) {
    // EPERM is not among these, so a refused chmod is still reported by fijarPermisos.
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Copies the extended attributes of the file at `ruta` (the user's own, "user.*", and the
// access control lists, "system.posix_acl_*") onto the new file, best effort: one the new file
// cannot take is no reason to fail the save. The program's own mark is not copied.
void copiarAtributos(int fd, const QByteArray& ruta) {
    const ssize_t largo = ::llistxattr(ruta.constData(), nullptr, 0);
    if (largo <= 0)
        return;
    std::vector<char> nombres(static_cast<size_t>(largo));
    // If the list grew since it was measured, this call fails and no attributes are copied.
    const ssize_t n = ::llistxattr(ruta.constData(), nombres.data(), nombres.size());
    if (n <= 0)
        return;
    std::vector<char> valor;
    // The names come packed, each ended by a zero byte: for "user.a" and "user.b", i goes 0, 7,
    // 14.
    for (ssize_t i = 0; i < n;) {
        const char* nombre = nombres.data() + i;
        i += static_cast<ssize_t>(std::strlen(nombre)) + 1;
        const QByteArrayView visto(nombre);
        if (visto == "user.quertix" || !(visto.startsWith("user.") || visto.startsWith("system.posix_acl_")))
            continue;
        const ssize_t t = ::lgetxattr(ruta.constData(), nombre, nullptr, 0);
        if (t < 0)
            continue;
        // The spare byte matters for an empty value: a size of 0 would ask lgetxattr for the
        // length again instead of reading.
        valor.resize(static_cast<size_t>(t) + 1);
        const ssize_t leidos = ::lgetxattr(ruta.constData(), nombre, valor.data(), valor.size());
        if (leidos >= 0)
            (void)::fsetxattr(fd, nombre, valor.data(), static_cast<size_t>(leidos), 0);
    }
}

} // namespace

int fijarPermisos(int fd, mode_t bits) {
    if (::fchmod(fd, bits) != 0 && !sinModos(errno))
        return errno;
    return 0;
}

bool propietarioDevolvible(const struct stat& datos) {
    const uid_t yo = ::geteuid();
    if (yo == 0)
        return true;
    if (datos.st_uid != yo)
        return false;
    if (datos.st_gid == ::getegid())
        return true;
    // The effective group is tested apart, above, because getgroups need not list it. The first
    // call only counts, and a list that changes before the second leaves the answer at false.
    const int cuantos = ::getgroups(0, nullptr);
    std::vector<gid_t> grupos(static_cast<size_t>(cuantos > 0 ? cuantos : 0));
    if (cuantos > 0 && ::getgroups(cuantos, grupos.data()) == cuantos)
        for (const gid_t g : grupos)
            if (g == datos.st_gid)
                return true;
    return false;
}

// The order is owner, bits, attributes. An owner of -1 in the second fchown leaves the owner alone
// and tries just the group. The mask 07777 drops the file type: 0100644 becomes 0644.
int copiarPropietarioYPermisos(int fd, const struct stat& de, const QByteArray& ruta) {
    struct stat propio {};
    if (::fstat(fd, &propio) == 0 && (propio.st_uid != de.st_uid || propio.st_gid != de.st_gid)) {
        // At least the group, if we are in it; past that there is nothing more to try, and the
        // file keeps our own owner.
        if (::fchown(fd, de.st_uid, de.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), de.st_gid) != 0) {
        }
    }
    // After the chown, which clears set-id bits, and before the access lists, which the
    // permission bits would otherwise narrow again.
    if (const int e = fijarPermisos(fd, de.st_mode & 07777))
        return e;
    copiarAtributos(fd, ruta);
    return 0;
}

// Device and inode together identify the file; lstat makes a link placed there count as itself,
// not as its target.
void quitarSiEsNuestro(const QByteArray& ruta, const struct stat& nuestro) {
    struct stat ahora {};
    if (::lstat(ruta.constData(), &ahora) == 0 && ahora.st_dev == nuestro.st_dev && ahora.st_ino == nuestro.st_ino)
        ::unlink(ruta.constData());
}

int abrirParaLeer(const QByteArray& ruta) {
    return ::open(ruta.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

int abrirParaLeerSinSeguir(const QByteArray& ruta) {
    // O_NOFOLLOW looks at the last part of the path alone: a link there fails with ELOOP, while
    // links among the folders are followed.
    return ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int datosDe(const QByteArray& ruta, struct stat& datos) {
    return ::stat(ruta.constData(), &datos) == 0 ? 0 : errno;
}

int datosDeEntrada(const QByteArray& ruta, struct stat& datos) {
    return ::lstat(ruta.constData(), &datos) == 0 ? 0 : errno;
}

int borrar(const QByteArray& ruta) {
    return ::unlink(ruta.constData()) == 0 ? 0 : errno;
}

// The umask can narrow 0700 further. Parent folders are not made, and an existing entry gives
// EEXIST.
int crearCarpetaPrivada(const QByteArray& ruta) {
    return ::mkdir(ruta.constData(), 0700) == 0 ? 0 : errno;
}

// Names are added to what the list already holds, in no set order, and copied because readdir may
// reuse its entry.
bool nombresEnCarpeta(const QByteArray& carpeta, QList<QByteArray>& nombres) {
    DIR* d = ::opendir(carpeta.constData());
    if (!d)
        return false;
    while (const dirent* entrada = ::readdir(d)) {
        const QByteArrayView nombre(entrada->d_name);
        if (nombre != "." && nombre != "..")
            nombres.append(nombre.toByteArray());
    }
    ::closedir(d);
    return true;
}

QByteArray rutaReal(const QByteArray& ruta) {
    char* real = ::realpath(ruta.constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray r(real);
    // realpath allocated this with malloc, so it is released with free.
    std::free(real);
    return r;
}

int abrirConCerrojo(const QByteArray& ruta) {
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, which callers read to tell a held lock from other failures.
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool cerrojoTomado(const QByteArray& ruta) {
    const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The lock is taken to ask and let go by the close. flock belongs to each opening of the file,
    // so a lock this same process holds through another descriptor also counts as taken.
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !libre;
}

// The bits are looked at as well because the superuser passes access(). Any one write bit is
// enough here, whereas motivoCarpetaNoEscribible wants the owner's.
bool carpetaEscribible(const QByteArray& carpeta) {
    struct stat datos {};
    return ::stat(carpeta.constData(), &datos) == 0 && S_ISDIR(datos.st_mode) &&
           (datos.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(carpeta.constData(), W_OK | X_OK) == 0;
}

int abrirParaEscribirEnSitio(const QByteArray& ruta) {
    // Without O_TRUNC or O_CREAT the old content stays until it is overwritten, and a missing file
    // is an error.
    return ::open(ruta.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
}

int irA(int fd, qint64 posicion) {
    return ::lseek(fd, off_t(posicion), SEEK_SET) == off_t(posicion) ? 0 : errno;
}

// To be called after the last write: 60 bytes written from the start of a 100-byte file leave the
// offset at 60, and the old last 40 go.
int cortarAqui(int fd) {
    const off_t fin = ::lseek(fd, 0, SEEK_CUR);
    return fin < 0 || ::ftruncate(fd, fin) != 0 ? errno : 0;
}

int crearConCerrojo(QByteArray& plantilla) {
    // mkostemp writes the chosen name into the array itself, so the caller finds the real path in
    // plantilla afterwards.
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd >= 0)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

bool sinCerrojo(int fd) {
    // Taken to ask, it stays with the descriptor until it closes.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

int numeroDeEnlaces(const QByteArray& ruta) {
    struct stat datos {};
    return ::stat(ruta.constData(), &datos) == 0 ? int(datos.st_nlink) : 0;
}

// Descriptors already open for writing keep working; the new mode counts for later openings.
void dejarSoloLectura(int fd) {
    (void)::fchmod(fd, S_IRUSR);
}

void ignorarLimiteDeTamano() {
    std::signal(SIGXFSZ, SIG_IGN);
}

QString claveDeRuta(const QString& ruta) {
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, hence the absolute path, in which
    // links are not resolved.
    return canonica.isEmpty() ? QFileInfo(ruta).absoluteFilePath() : canonica;
}

QString carpetaDeEstado() {
    const QString estado = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored. "/x/estado/" gives "/x/estado/quertix"; the folder is
    // not created here.
    if (!estado.isEmpty() && QDir::isAbsolutePath(estado))
        return QDir::cleanPath(estado) + QLatin1String("/quertix");
    return QDir::homePath() + QLatin1String("/.local/state/quertix");
}

qint64 modificadoEnNanosegundos(const struct stat& datos) {
    // Widened before multiplying so the product is made in 64 bits: 2 s and 5 ns give 2000000005.
    return qint64(datos.st_mtim.tv_sec) * 1000000000 + datos.st_mtim.tv_nsec;
}

qint64 numeroDeProceso() {
    return ::getpid();
}

// Asking the descriptor keeps the answer the same across a rename. Compare while the file is open,
// since an inode number can be reused once its file is gone.
std::optional<std::pair<quint64, quint64>> identidadDe(int fd) {
    struct stat datos {};
    if (::fstat(fd, &datos) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(datos.st_dev, datos.st_ino);
}

} // namespace quertix::archivos
