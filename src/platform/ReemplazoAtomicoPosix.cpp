#include "platform/ReemplazoAtomico.h"

#include "platform/FallosArchivo.h"
#include "platform/LiberacionDiferida.h"
#include "platform/NombresTemporales.h"
#include "platform/ReemplazoEnSitio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix::archivos {

namespace {

// The permission bits a new file gets when nothing is replaced: what the user's umask lets
// through of rw-rw-rw-, as for any file a program creates. Read once; umask can only be read
// by setting it.
mode_t permisosDelUmask() {
    static const mode_t bits = [] {
        const mode_t mascara = ::umask(022);
        ::umask(mascara);
        return static_cast<mode_t>(0666 & ~mascara);
    }();
    return bits;
}

// Whether the user may rename over the file in its folder: a folder to write in, and where the
// folder is sticky, a file or a folder of the user's own.
bool renombrable(const QByteArray& carpeta, const struct stat& datos) {
    if (::access(carpeta.constData(), W_OK | X_OK) != 0)
        return false;
    struct stat deCarpeta {};
    if (::stat(carpeta.constData(), &deCarpeta) != 0)
        return false;
    const uid_t yo = ::geteuid();
    return !(deCarpeta.st_mode & S_ISVTX) || yo == 0 || datos.st_uid == yo || deCarpeta.st_uid == yo;
}

} // namespace

bool seEscribiraEnSitio(const QByteArray& destino, const struct stat& datos) {
    return S_ISREG(datos.st_mode) &&
           (datos.st_nlink > 1 || !propietarioDevolvible(datos) || !renombrable(carpetaDe(destino), datos));
}

ResultadoReemplazo reemplazar(const PedidoReemplazo& p) {
    const auto costura = [&](PasoArchivo paso) { return p.costuras ? falloInyectado(paso) : 0; };

    const QByteArray destino = p.seguirEnlaces ? destinoFinal(p.destino) : p.destino;
    struct stat datos {};
    const bool existe =
        (p.seguirEnlaces ? ::stat(destino.constData(), &datos) : ::lstat(destino.constData(), &datos)) == 0;
    if (!existe && errno != ENOENT)
        return fallo(FaseReemplazo::Comprobar, errno);
    const DecisionPrevia antes = decidirAntes(p, destino, existe, datos);
    if (!antes.rechazo.isEmpty())
        return rechazo(antes.rechazo);
    if (antes.enSitio)
        return reemplazarEnSitio(p, destino, costura);
    const QByteArray carpeta = carpetaDe(destino);
    const QByteArray carpetaTemporal = p.temporal == Temporal::Oculto ? carpeta : carpetaDe(p.rutaTemporal);

    // The new file, in the target's folder or the one given (so the rename stays within one
    // file system), made so that nothing else is ever overwritten.
    int e = costura(PasoArchivo::Abrir);
    QByteArray nueva = p.temporal == Temporal::Oculto ? QByteArray() : p.rutaTemporal;
    bool sinNombre = false;
    int fd = -1;
    Resto resto = Resto::Quitado;
    Marca marca;
    if (!e) {
        switch (p.temporal) {
        case Temporal::Oculto:
            // Without a name until the rename where the file system allows it; elsewhere under a
            // short hidden name of its own, created exclusively.
            fd = abrirSinNombre(carpeta);
            sinNombre = fd >= 0;
            if (!sinNombre) {
                nueva = carpeta + QByteArrayLiteral("/.quertix-XXXXXX");
                fd = ::mkostemp(nueva.data(), O_CLOEXEC);
            }
            if (fd >= 0)
                marca = marcarComoNuestro(fd, nueva);
            break;
        case Temporal::Fijo:
            // Exclusive and without following links: a name already taken, of whatever kind,
            // stays as it is, unless it is what a write of ours left when it was killed (our
            // mark, nobody's lock), which goes first.
            fd = crearMarcado(nueva, marca);
            if (fd < 0 && errno == EEXIST) {
                resto = quitarRestoAbandonado(nueva);
                if (resto == Resto::Quitado)
                    fd = crearMarcado(nueva, marca);
                else
                    errno = EEXIST;
            }
            break;
        case Temporal::Propio:
            // Made anew and exclusively: whatever a kill or anyone else left under the name (a
            // link planted there too) is removed, never written through.
            if (::unlink(nueva.constData()) != 0 && errno != ENOENT) {
                fd = -1;
                break;
            }
            fd = ::open(nueva.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            break;
        }
        if (fd < 0)
            e = errno;
    }
    if (fd < 0) {
        ResultadoReemplazo r = fallo(FaseReemplazo::Abrir, e);
        r.resto = resto;
        return r;
    }
    const bool marcado = p.temporal != Temporal::Propio;
    struct stat nuestra {};
    ::fstat(fd, &nuestra);
    const auto abandonar = [&](FaseReemplazo fase, int error) {
        if (!nueva.isEmpty())
            quitarSiEsNuestro(nueva, nuestra);
        quitarCompania(marca);
        ::close(fd);
        return fallo(fase, error);
    };

    // Written straight to the descriptor so that a failure comes with its errno.
    e = costura(PasoArchivo::Escribir);
    if (!e)
        e = p.volcar ? p.volcar(fd) : 0;
    if (!e) {
        if (existe && p.conservarPropietario)
            e = copiarPropietarioYPermisos(fd, datos, destino);
        else
            e = fijarPermisos(fd, p.permisos ? p.permisos : permisosDelUmask());
    }
    if (e)
        return abandonar(FaseReemplazo::Escribir, e);
    // On the disk before it takes the old file's place: a power cut after the rename then
    // finds the new content whole, on every file system, not only on those that write a
    // file's data before the rename that follows it.
    if (const int ec = p.costuras ? confirmarDatos(fd) : confirmarDatosSinCostura(fd))
        return abandonar(FaseReemplazo::Confirmar, ec);

    e = costura(PasoArchivo::Renombrar);
    if (!e && sinNombre)
        e = nombrarSinNombre(fd, carpeta, nueva);
    // Holds the file being replaced (a path descriptor needs no permission on it), so that
    // freeing its blocks happens away from the command (LiberacionDiferida).
    const int anterior = !e && existe ? ::open(destino.constData(), O_PATH | O_CLOEXEC) : -1;
    if (!e && std::rename(nueva.constData(), destino.constData()) != 0)
        e = errno;
    if (e == EXDEV && p.otroSistema) {
        if (anterior >= 0)
            ::close(anterior);
        if (const int f = costura(PasoArchivo::CopiarDeVuelta))
            return abandonar(FaseReemplazo::Renombrar, f);
        const QString motivo = p.otroSistema(nueva);
        ::close(fd);
        quitarSiEsNuestro(nueva, nuestra);
        quitarCompania(marca);
        if (p.barrerRestos)
            quitarRestosDeGuardado(carpetaTemporal);
        return rechazo(motivo);
    }
    if (e) {
        if (anterior >= 0)
            ::close(anterior);
        return abandonar(FaseReemplazo::Renombrar, e);
    }
    // The mark goes only now: until the rename, a kill leaves a file a next write removes. The
    // user's file keeps nothing of ours; the lock goes with the descriptor.
    if (marcado)
        quitarMarca(fd, marca);
    ::close(fd);
    LiberarDespues(anterior);
    // The new name is durable only once its folder is.
    return terminarEnCarpetas(p, carpeta, carpetaTemporal);
}

} // namespace quertix::archivos
