#include "platform/ArchivosSistema.h"
#include "platform/NombresTemporales.h"

#include "platform/Descriptor.h"
#include "platform/FallosArchivo.h"

#include <QFile>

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

// Gives a nameless file the name, never over an entry already there. 0, or the errno.
int enlazarSinNombre(int fd, const QByteArray& nombre) {
    const QByteArray enlace = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, enlace.constData(), AT_FDCWD, nombre.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

} // namespace

namespace {

constexpr QByteArrayView kPrefijoCompania = ".quertix-marca-";

QByteArray companiaDe(const QByteArray& ruta) {
    const qsizetype barra = ruta.lastIndexOf('/');
    return ruta.left(barra + 1) + kPrefijoCompania.toByteArray() + ruta.mid(barra + 1);
}

// What a companion holds after the mark: nothing while the file it vouches for may not exist
// yet, "listo" once it does.
constexpr QByteArrayView kCompaniaLista = "\nlisto\n";

// Creates the companion of `ruta`, locked, holding the mark and, when `lista`, that the file
// is there. The descriptor, or -1.
int crearCompania(const QByteArray& ruta, bool lista) {
    const QByteArray compania = companiaDe(ruta);
    int c = ::open(compania.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (c < 0 && errno == EEXIST) {
        // One a writer killed while making it (empty, or saying the file was not there yet)
        // and whose lock nobody holds: this name is ours alone, and it goes.
        const int viejo = ::open(compania.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat datos {};
        if (viejo >= 0 && ::fstat(viejo, &datos) == 0 && S_ISREG(datos.st_mode) &&
            ::flock(viejo, LOCK_EX | LOCK_NB) == 0)
            quitarSiEsNuestro(compania, datos);
        if (viejo >= 0)
            ::close(viejo);
        c = ::open(compania.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (c < 0)
        return -1;
    (void)::flock(c, LOCK_EX | LOCK_NB);
    const QByteArray contenido = valorMarca() + (lista ? kCompaniaLista.toByteArray() : QByteArrayLiteral("\n"));
    if (descriptor::escribirTodo(c, contenido.constData(), contenido.size()) != 0) {
        ::unlink(compania.constData());
        ::close(c);
        return -1;
    }
    return c;
}

// Whether the file at `ruta` has a companion of ours: what it holds says so. The companion's
// descriptor comes back open (or -1), for its lock to be looked at; `lista` says whether it
// knew the file was there.
int abrirCompaniaNuestra(const QByteArray& ruta, bool* lista = nullptr) {
    const int fd = ::open(companiaDe(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char valor[512];
    const qint64 n = descriptor::leer(fd, valor, sizeof valor);
    struct stat datos {};
    if (n <= 0 || ::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode) ||
        !QByteArrayView(valor, n).startsWith(kPrincipioMarca)) {
        ::close(fd);
        return -1;
    }
    if (lista)
        *lista = QByteArrayView(valor, n).endsWith(kCompaniaLista);
    return fd;
}

} // namespace

int crearMarcado(const QByteArray& ruta, Marca& marca) {
    // Marked while it has no name yet, and named without replacing anything: the name never
    // holds an unmarked file of ours, even for an instant.
    const QByteArray carpeta = carpetaDe(ruta);
    const int anonimo = abrirSinNombre(carpeta);
    if (anonimo >= 0) {
        marca = marcarComoNuestro(anonimo, ruta);
        const int e = enlazarSinNombre(anonimo, ruta);
        if (e == 0)
            return anonimo;
        quitarCompania(marca);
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
    Marca delTemporal = marcarComoNuestro(fd, temporal);
    const int enlazado = ::link(temporal.constData(), ruta.constData()) == 0 ? 0 : errno;
    if (enlazado == 0) {
        // The name now holds the marked file; its companion, if it needs one, goes with it.
        marca = delTemporal.compania.isEmpty() ? delTemporal : marcarComoNuestro(fd, ruta);
        ::unlink(temporal.constData());
        if (!delTemporal.compania.isEmpty())
            quitarCompania(delTemporal);
        return fd;
    }
    // Whether this file system needs the companion, known before the temporary's goes.
    const bool conCompania = !delTemporal.compania.isEmpty() || delTemporal.sinAtributos;
    ::unlink(temporal.constData());
    quitarCompania(delTemporal);
    ::close(fd);
    if (enlazado == EEXIST) {
        errno = EEXIST;
        return -1;
    }
    // No hard links on this file system (FAT): by the name itself. Where the mark is a
    // companion, the companion comes first, saying the file may not be there yet, so that a
    // kill at any moment leaves nothing the next merge cannot tell; it says "listo" once the
    // file exists.
    const int compania = conCompania ? crearCompania(ruta, false) : -1;
    const int directo = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int error = errno;
    if (directo < 0) {
        if (compania >= 0) {
            ::unlink(companiaDe(ruta).constData());
            ::close(compania);
        }
        errno = error;
        return -1;
    }
    (void)::flock(directo, LOCK_EX | LOCK_NB);
    if (compania >= 0 && descriptor::escribirTodo(compania, kCompaniaLista.data(), kCompaniaLista.size()) == 0) {
        marca.compania = companiaDe(ruta);
        marca.fd = compania;
    } else {
        if (compania >= 0) {
            ::unlink(companiaDe(ruta).constData());
            ::close(compania);
        }
        marca = marcarComoNuestro(directo, ruta);
    }
    return directo;
}

Marca marcarComoNuestro(int fd, const QByteArray& ruta) {
    // Nobody else has this file open yet, so the lock cannot be refused.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray& valor = valorMarca();
    Marca marca;
    if (::fsetxattr(fd, kAtributoMarca, valor.constData(), static_cast<size_t>(valor.size()), 0) == 0 ||
        (errno != ENOTSUP && errno != EOPNOTSUPP))
        return marca;
    if (ruta.isEmpty()) {
        marca.sinAtributos = true;
        return marca;
    }
    // No attributes here: the companion says it instead, locked while the writer lives.
    marca.sinAtributos = true;
    const int c = crearCompania(ruta, true);
    if (c < 0)
        return marca;
    marca.compania = companiaDe(ruta);
    marca.fd = c;
    return marca;
}

void quitarCompania(Marca& marca) {
    if (!marca.compania.isEmpty())
        ::unlink(marca.compania.constData());
    if (marca.fd >= 0)
        ::close(marca.fd);
    marca = Marca{};
}

void quitarMarca(int fd, Marca& marca) {
    (void)::fremovexattr(fd, kAtributoMarca);
    quitarCompania(marca);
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
    const bool sinAtributos = n < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP);
    // Where the file system keeps no attributes, the companion carries the mark.
    bool lista = false;
    int compania = sinAtributos ? abrirCompaniaNuestra(ruta, &lista) : -1;
    // A companion from before the file existed vouches only for an empty file: a kill between
    // the two. A file with bytes under it was there before, and is not ours.
    if (compania >= 0 && !lista && ::fstat(fd, &abierto) == 0 && abierto.st_size > 0) {
        if (::flock(compania, LOCK_EX | LOCK_NB) == 0)
            ::unlink(companiaDe(ruta).constData());
        ::close(compania);
        compania = -1;
    }
    if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode))
        r = Resto::NoEsArchivo;
    else if (n < 0 && compania < 0)
        r = sinAtributos ? Resto::SinAtributos : Resto::SinMarca;
    else if (n >= 0 && !QByteArrayView(valor, n).startsWith(kPrincipioMarca))
        r = Resto::SinMarca;
    // The writer holds the lock from before it marks the file until after it renames it:
    // a lock nobody holds means the writer is gone.
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (compania >= 0 && ::flock(compania, LOCK_EX | LOCK_NB) != 0))
        r = Resto::EnUso;
    else {
        quitarSiEsNuestro(ruta, abierto);
        if (compania >= 0)
            ::unlink(companiaDe(ruta).constData());
        r = Resto::Quitado;
    }
    if (compania >= 0)
        ::close(compania);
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
    QList<QByteArray> companias;
    while (const dirent* entrada = ::readdir(d)) {
        const QByteArrayView nombre(entrada->d_name);
        if (esNombreDeTemporal(nombre))
            restos.append(carpeta + '/' + entrada->d_name);
        else if (nombre.startsWith(kPrefijoCompania) && nombre.size() > kPrefijoCompania.size())
            companias.append(carpeta + '/' + nombre.sliced(kPrefijoCompania.size()).toByteArray());
    }
    ::closedir(d);
    // The temporaries first: one killed before its companion said anything leaves an empty
    // companion, which the next loop can take only once the temporary is gone.
    for (const QByteArray& resto : restos) {
        const Resto r = quitarRestoAbandonado(resto);
        if (r == Resto::SinMarca || r == Resto::SinAtributos)
            quitarSiVacioYLibre(resto);
    }
    // A companion whose file is gone and whose writer is gone too: a kill between the two.
    for (const QByteArray& de : companias) {
        struct stat datos {};
        if (::lstat(de.constData(), &datos) == 0 || errno != ENOENT)
            continue;
        // Ours by what it says, or empty (killed before it said anything): either way unlocked.
        const QByteArray compania = companiaDe(de);
        const int c = ::open(compania.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (c < 0)
            continue;
        struct stat visto {};
        const int nuestra = abrirCompaniaNuestra(de);
        if (::fstat(c, &visto) == 0 && S_ISREG(visto.st_mode) && (nuestra >= 0 || visto.st_size == 0) &&
            ::flock(c, LOCK_EX | LOCK_NB) == 0)
            quitarSiEsNuestro(compania, visto);
        if (nuestra >= 0)
            ::close(nuestra);
        ::close(c);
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
