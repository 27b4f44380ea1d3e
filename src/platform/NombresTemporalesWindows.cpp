#include "platform/ArchivosSistema.h"
#include "platform/NombresTemporales.h"

#include "platform/Descriptor.h"
#include "platform/SistemaWindows.h"

#include <QByteArrayView>
#include <QList>

#include <cerrno>

#include <fcntl.h>
#include <io.h>

// The marks of the program's temporaries on Windows. A file carries no mark of its own here
// (alternate data streams exist on NTFS only, and a rename may drop them on other volumes), so
// every temporary has the companion file the POSIX side uses on FAT: ".quertix-marca-<name>"
// beside it, holding "Quertix <process> <machine>" and locked by the running write. A kill
// leaves the pair unlocked, and the next write in that folder removes both.
namespace quertix::archivos {

namespace {

constexpr QByteArrayView kPrincipioMarca = "Quertix ";
constexpr QByteArrayView kPrefijoCompania = ".quertix-marca-";

const QByteArray& valorMarca() {
    static const QByteArray valor = [] {
        wchar_t maquina[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD largo = MAX_COMPUTERNAME_LENGTH + 1;
        if (!GetComputerNameW(maquina, &largo))
            largo = 0;
        return kPrincipioMarca.toByteArray() + QByteArray::number(numeroDeProceso()) + ' ' +
               QString::fromWCharArray(maquina, int(largo)).toUtf8() + '\n';
    }();
    return valor;
}

QByteArray companiaDe(const QByteArray& ruta) {
    const qsizetype barra = qMax(ruta.lastIndexOf('/'), ruta.lastIndexOf('\\'));
    return ruta.left(barra + 1) + kPrefijoCompania.toByteArray() + ruta.mid(barra + 1);
}

// Opens a companion that says it is ours; -1 when there is none, or it is someone else's. One
// still empty is taken for ours only where its file is gone (`huerfana`): a write killed
// between making the companion and filling it leaves it so, before its file exists.
int abrirCompaniaNuestra(const QByteArray& ruta, bool huerfana = false) {
    const int fd = windows::abrir(companiaDe(ruta), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR);
    if (fd < 0)
        return -1;
    char valor[512];
    const qint64 n = descriptor::leer(fd, valor, sizeof valor);
    if (n < 0 || (n == 0 && !huerfana) || (n > 0 && !QByteArrayView(valor, n).startsWith(kPrincipioMarca))) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

// A companion, created exclusively and locked; one a killed write left (ours, unlocked) is
// replaced while its file is gone. Beside the killed write's file it stays, so that
// quitarRestoAbandonado still knows that file for ours. The descriptor, or -1.
int crearCompania(const QByteArray& ruta) {
    const QByteArray compania = companiaDe(ruta);
    for (int intento = 0; intento < 2; ++intento) {
        const int c = windows::abrir(compania, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, _O_RDWR);
        if (c >= 0) {
            (void)windows::tomarCerrojo(c);
            const QByteArray& contenido = valorMarca();
            if (descriptor::escribirTodo(c, contenido.constData(), contenido.size()) != 0) {
                ::_close(c);
                (void)borrar(compania);
                return -1;
            }
            return c;
        }
        if (errno != EEXIST)
            return -1;
        struct stat datos {};
        if (datosDeEntrada(ruta, datos) != ENOENT) {
            errno = EEXIST;
            return -1;
        }
        const int vieja = abrirCompaniaNuestra(ruta, true);
        if (vieja < 0)
            return -1;
        const bool libre = windows::cerrojoLibre(vieja);
        ::_close(vieja);
        if (!libre)
            return -1;
        (void)borrar(compania);
    }
    return -1;
}

} // namespace

Marca marcarComoNuestro(int fd, const QByteArray& ruta) {
    (void)fd;
    Marca marca;
    if (ruta.isEmpty())
        return marca;
    marca.sinAtributos = true;
    marca.fd = crearCompania(ruta);
    if (marca.fd >= 0)
        marca.compania = companiaDe(ruta);
    return marca;
}

int crearMarcado(const QByteArray& ruta, Marca& marca) {
    // The companion first: from the moment the file exists, whoever finds it meets the lock.
    marca = marcarComoNuestro(-1, ruta);
    const int fd = windows::abrir(ruta, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW, _O_RDWR);
    if (fd < 0) {
        const int e = errno;
        quitarCompania(marca);
        errno = e;
        return -1;
    }
    return fd;
}

void quitarCompania(Marca& marca) {
    // Closed before it is removed: a file open elsewhere is only marked for deletion.
    if (marca.fd >= 0)
        ::_close(marca.fd);
    if (!marca.compania.isEmpty())
        (void)borrar(marca.compania);
    marca = Marca{};
}

void quitarMarca(int fd, Marca& marca) {
    (void)fd;
    quitarCompania(marca);
}

Resto quitarRestoAbandonado(const QByteArray& ruta) {
    struct stat visto {};
    if (const int e = datosDeEntrada(ruta, visto))
        return e == ENOENT ? Resto::Quitado : Resto::Ilegible;
    if (!S_ISREG(visto.st_mode))
        return Resto::NoEsArchivo;
    const int compania = abrirCompaniaNuestra(ruta);
    if (compania < 0)
        return Resto::SinMarca;
    Resto r = Resto::EnUso;
    if (windows::cerrojoLibre(compania)) {
        if (borrar(ruta) == 0 || errno == ENOENT) {
            r = Resto::Quitado;
            ::_close(compania);
            (void)borrar(companiaDe(ruta));
            return r;
        }
        r = Resto::Ilegible;
    }
    ::_close(compania);
    return r;
}

void quitarRestosDeGuardado(const QByteArray& carpeta) {
    QList<QByteArray> nombres;
    if (!nombresEnCarpeta(carpeta, nombres))
        return;
    for (const QByteArray& nombre : nombres) {
        if (esNombreDeTemporal(nombre)) {
            (void)quitarRestoAbandonado(carpeta + '/' + nombre);
        } else if (nombre.startsWith(kPrefijoCompania) && nombre.size() > kPrefijoCompania.size()) {
            // A companion whose file is gone and whose writer is gone too: a kill between the two.
            const QByteArray de = carpeta + '/' + nombre.mid(kPrefijoCompania.size());
            struct stat datos {};
            if (datosDeEntrada(de, datos) != ENOENT)
                continue;
            const int c = abrirCompaniaNuestra(de, true);
            if (c < 0)
                continue;
            const bool libre = windows::cerrojoLibre(c);
            ::_close(c);
            if (libre)
                (void)borrar(carpeta + '/' + nombre);
        }
    }
}

int abrirSinNombre(const QByteArray& carpeta) {
    (void)carpeta;
    // Windows has no nameless files: the temporary gets its hidden name from the start.
    errno = ENOSYS;
    return -1;
}

int nombrarSinNombre(int fd, const QByteArray& carpeta, QByteArray& nombre) {
    (void)fd;
    (void)carpeta;
    (void)nombre;
    return ENOSYS;
}

} // namespace quertix::archivos
