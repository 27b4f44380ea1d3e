#include "platform/ArchivosSistema.h"
#include "platform/NombresTemporales.h"

#include "platform/FallosArchivo.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// The temporaries a save or a merge writes: their names, the nameless file and its naming,
// the mark and lock that tell ours from the user's, and the leftovers of killed runs.
namespace quertix::archivos {

namespace {

constexpr const char* kAtributoMarca = "user.quertix";
constexpr QByteArrayView kPrincipioMarca = "Quertix ";

// "Quertix <process> <machine>": the machine too, for a folder shared over the network.
const QByteArray& valorMarca() {
    static const QByteArray valor = [] {
        char maquina[256] = {};
        if (::gethostname(maquina, sizeof maquina - 1) != 0)
            maquina[0] = '\0';
        return kPrincipioMarca.toByteArray() + QByteArray::number(::getpid()) + ' ' + QByteArray(maquina);
    }();
    return valor;
}

// A save's temporary is ".quertix-" and six letters or digits, as mkostemp makes them.
constexpr QByteArrayView kPrefijoTemporal = ".quertix-";
constexpr qsizetype kLetrasTemporal = 6;

bool esNombreDeTemporal(QByteArrayView nombre) {
    if (nombre.size() != kPrefijoTemporal.size() + kLetrasTemporal || !nombre.startsWith(kPrefijoTemporal))
        return false;
    for (const char c : nombre.sliced(kPrefijoTemporal.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

QByteArray nombreTemporalAlAzar(const QByteArray& carpeta) {
    static constexpr char kLetras[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray nombre = carpeta + '/' + kPrefijoTemporal.toByteArray();
    for (qsizetype i = 0; i < kLetrasTemporal; ++i)
        nombre += kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))];
    return nombre;
}

// Gives a nameless file the name, never over an entry already there. 0, or the errno.
int enlazarSinNombre(int fd, const QByteArray& nombre) {
    const QByteArray enlace = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, enlace.constData(), AT_FDCWD, nombre.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

} // namespace

int crearMarcado(const QByteArray& ruta) {
    // Marked while it has no name yet, and named without replacing anything: the name never
    // holds an unmarked file of ours, even for an instant.
    const QByteArray carpeta = carpetaDe(ruta);
    const int anonimo = abrirSinNombre(carpeta);
    if (anonimo >= 0) {
        marcarComoNuestro(anonimo);
        const int e = enlazarSinNombre(anonimo, ruta);
        if (e == 0)
            return anonimo;
        ::close(anonimo);
        errno = e;
        return -1;
    }
    // Elsewhere the same through a temporary name of a save's kind, which a kill at any
    // moment leaves as something the next save or merge here knows as ours.
    QByteArray temporal = carpeta + QByteArrayLiteral("/.quertix-XXXXXX");
    const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    marcarComoNuestro(fd);
    const int enlazado = ::link(temporal.constData(), ruta.constData()) == 0 ? 0 : errno;
    ::unlink(temporal.constData());
    if (enlazado == 0)
        return fd;
    ::close(fd);
    if (enlazado == EEXIST) {
        errno = EEXIST;
        return -1;
    }
    // No hard links on this file system: by the name itself.
    const int directo = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (directo >= 0)
        marcarComoNuestro(directo);
    return directo;
}

void marcarComoNuestro(int fd) {
    // Nobody else has this file open yet, so the lock cannot be refused.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray& valor = valorMarca();
    (void)::fsetxattr(fd, kAtributoMarca, valor.constData(), static_cast<size_t>(valor.size()), 0);
}

void quitarMarca(int fd) {
    (void)::fremovexattr(fd, kAtributoMarca);
}

Resto quitarRestoAbandonado(const QByteArray& ruta) {
    struct stat visto {};
    if (::lstat(ruta.constData(), &visto) != 0)
        return errno == ENOENT ? Resto::Quitado : Resto::Ilegible;
    if (!S_ISREG(visto.st_mode))
        return Resto::NoEsArchivo;
    // Not following links, and never waiting: whatever has taken the name since the lstat
    // is looked at as it is.
    const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Resto::Quitado : Resto::Ilegible;
    struct stat abierto {};
    Resto r = Resto::SinMarca;
    char valor[512];
    const ssize_t n = ::fgetxattr(fd, kAtributoMarca, valor, sizeof valor);
    if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode))
        r = Resto::NoEsArchivo;
    else if (n < 0)
        r = errno == ENOTSUP ? Resto::SinAtributos : Resto::SinMarca;
    else if (!QByteArrayView(valor, n).startsWith(kPrincipioMarca))
        r = Resto::SinMarca;
    // The writer holds the lock from before it marks the file until after it renames it:
    // a lock nobody holds means the writer is gone.
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        r = Resto::EnUso;
    else {
        quitarSiEsNuestro(ruta, abierto);
        r = Resto::Quitado;
    }
    ::close(fd);
    return r;
}

namespace {

// A temporary of a save's name that is empty, unmarked and unlocked: one killed between its
// creation and its mark, where the file system has no nameless files. Removing an empty file
// under the name this program keeps for itself loses nothing.
void quitarSiVacioYLibre(const QByteArray& ruta) {
    const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat datos {};
    if (::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode) && datos.st_size == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        quitarSiEsNuestro(ruta, datos);
    ::close(fd);
}

} // namespace

void quitarRestosDeGuardado(const QByteArray& carpeta) {
    DIR* d = ::opendir(carpeta.constData());
    if (!d)
        return;
    QList<QByteArray> restos;
    while (const dirent* entrada = ::readdir(d))
        if (esNombreDeTemporal(entrada->d_name))
            restos.append(carpeta + '/' + entrada->d_name);
    ::closedir(d);
    for (const QByteArray& resto : restos) {
        const Resto r = quitarRestoAbandonado(resto);
        if (r == Resto::SinMarca || r == Resto::SinAtributos)
            quitarSiVacioYLibre(resto);
    }
}

// A file with no name in the folder, where the file system offers it: a kill at any moment
// before it is named leaves nothing behind. It can be named later only through /proc (the
// other way needs a privilege), so without /proc it is not used. -1 when not offered.
int abrirSinNombre(const QByteArray& carpeta) {
    static const bool hayProc = ::access("/proc/self/fd", X_OK) == 0;
    if (!hayProc || soloConNombre())
        return -1;
    return ::open(carpeta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Gives the nameless file a temporary name of its own in the folder, just for the rename.
// 0, or the errno.
int nombrarSinNombre(int fd, const QByteArray& carpeta, QByteArray& nombre) {
    int e = EEXIST;
    for (int intento = 0; intento < 64 && e == EEXIST; ++intento) {
        nombre = nombreTemporalAlAzar(carpeta);
        e = enlazarSinNombre(fd, nombre);
    }
    if (e)
        nombre.clear();
    return e;
}

} // namespace quertix::archivos
