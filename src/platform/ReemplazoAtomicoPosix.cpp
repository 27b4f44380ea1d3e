#include "platform/ReemplazoAtomico.h"

#include "platform/Descriptor.h"
#include "platform/FallosArchivo.h"
#include "platform/LiberacionDiferida.h"
#include "platform/NombresTemporales.h"

#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

ResultadoReemplazo fallo(FaseReemplazo fase, int error) {
    ResultadoReemplazo r;
    r.fase = fase;
    r.error = error;
    return r;
}

ResultadoReemplazo rechazo(const QString& motivo) {
    ResultadoReemplazo r;
    r.motivo = motivo;
    return r;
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

constexpr QByteArrayView kCabeceraRespaldo = "Quertix respaldo\n";

// Copies `cantidad` bytes from the start of one descriptor to the current place of another.
int copiarDesdeElPrincipio(int desde, int hacia) {
    if (::lseek(desde, 0, SEEK_SET) != 0)
        return errno;
    return copiarContenido(desde, hacia);
}

// Puts the old bytes back from the copy after a write in place that failed half-way.
int devolverRespaldo(int respaldo, qint64 inicio, int fd) {
    if (::lseek(respaldo, inicio, SEEK_SET) != inicio || ::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int e = copiarContenido(respaldo, fd))
        return e;
    const off_t fin = ::lseek(fd, 0, SEEK_CUR);
    if (fin < 0 || ::ftruncate(fd, fin) != 0)
        return errno;
    return confirmarDatosSinCostura(fd);
}

ResultadoReemplazo reemplazarEnSitio(const PedidoReemplazo& p, const QByteArray& destino,
                                     const std::function<int(PasoArchivo)>& costura) {
    ResultadoReemplazo r;
    r.enSitio = true;
    const auto falla = [&](FaseReemplazo fase, int error) {
        r.fase = fase;
        r.error = error;
        return r;
    };
    if (const int e = costura(PasoArchivo::Abrir))
        return falla(FaseReemplazo::Abrir, e);
    const int fd = ::open(destino.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return falla(FaseReemplazo::Abrir, errno);

    // The old bytes first, whole and on the disk, under a name that says whose they are.
    // The folder and those above it, as far as they are missing, for the user alone.
    for (qsizetype barra = p.carpetaRespaldo.indexOf('/', 1); barra > 0;
         barra = p.carpetaRespaldo.indexOf('/', barra + 1))
        (void)::mkdir(p.carpetaRespaldo.left(barra).constData(), 0700);
    (void)::mkdir(p.carpetaRespaldo.constData(), 0700);
    QByteArray copia = p.carpetaRespaldo + QByteArrayLiteral("/respaldo-XXXXXX");
    const int respaldo = ::mkostemp(copia.data(), O_CLOEXEC);
    if (respaldo < 0) {
        const int e = errno;
        ::close(fd);
        return falla(FaseReemplazo::Abrir, e);
    }
    (void)::flock(respaldo, LOCK_EX | LOCK_NB);
    const QByteArray cabecera = kCabeceraRespaldo.toByteArray() + destino + '\n';
    int e = escribirTodo(respaldo, cabecera.constData(), cabecera.size());
    if (!e)
        e = copiarDesdeElPrincipio(fd, respaldo);
    if (!e)
        e = confirmarDatosSinCostura(respaldo);
    if (!e)
        e = sincronizarCarpeta(p.carpetaRespaldo);
    const auto sinRespaldo = [&](FaseReemplazo fase, int error) {
        ::unlink(copia.constData());
        ::close(respaldo);
        ::close(fd);
        return falla(fase, error);
    };
    if (e)
        return sinRespaldo(FaseReemplazo::Escribir, e);

    // Then the new content into the file itself, cut at its new end and forced to the disk.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return sinRespaldo(FaseReemplazo::Escribir, errno);
    e = costura(PasoArchivo::Escribir);
    if (!e)
        e = p.volcarEnSitio ? p.volcarEnSitio(fd) : (p.volcar ? p.volcar(fd) : 0);
    if (!e) {
        const off_t fin = ::lseek(fd, 0, SEEK_CUR);
        e = fin < 0 || ::ftruncate(fd, fin) != 0 ? errno : 0;
    }
    FaseReemplazo fase = FaseReemplazo::Escribir;
    if (!e) {
        fase = FaseReemplazo::Confirmar;
        e = p.costuras ? confirmarDatos(fd) : confirmarDatosSinCostura(fd);
    }
    if (e) {
        // Back to the old bytes; only when even that fails does the copy stay, for the user.
        if (devolverRespaldo(respaldo, cabecera.size(), fd) == 0)
            return sinRespaldo(fase, e);
        ::close(respaldo);
        ::close(fd);
        r.motivo = QStringLiteral("%1; el archivo puede haber quedado a medias, y su contenido anterior está en %2")
                       .arg(motivoDeError(e), deNativo(copia));
        return falla(fase, e);
    }
    ::close(fd);
    ::unlink(copia.constData());
    ::close(respaldo);
    (void)sincronizarCarpeta(p.carpetaRespaldo);
    return r;
}

} // namespace

bool seEscribiraEnSitio(const QByteArray& destino, const struct stat& datos) {
    return S_ISREG(datos.st_mode) &&
           (datos.st_nlink > 1 || !propietarioDevolvible(datos) || !renombrable(carpetaDe(destino), datos));
}

std::vector<RespaldoPendiente> RespaldosPendientes(const QByteArray& carpeta) {
    std::vector<RespaldoPendiente> r;
    DIR* d = ::opendir(carpeta.constData());
    if (!d)
        return r;
    QList<QByteArray> nombres;
    while (const dirent* entrada = ::readdir(d))
        if (QByteArrayView(entrada->d_name).startsWith("respaldo-"))
            nombres.append(carpeta + '/' + entrada->d_name);
    ::closedir(d);
    for (const QByteArray& nombre : nombres) {
        const int fd = ::open(nombre.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        char cabecera[4096];
        const qint64 n = descriptor::leer(fd, cabecera, sizeof cabecera);
        const QByteArrayView visto(cabecera, n > 0 ? n : 0);
        const qsizetype fin = visto.startsWith(kCabeceraRespaldo) ? visto.indexOf('\n', kCabeceraRespaldo.size()) : -1;
        // One a running write holds is not left over.
        if (fin > 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            r.push_back({deNativo(visto.sliced(kCabeceraRespaldo.size(), fin - kCabeceraRespaldo.size()).toByteArray()),
                         deNativo(nombre)});
        ::close(fd);
    }
    return r;
}

ResultadoReemplazo reemplazar(const PedidoReemplazo& p) {
    const auto costura = [&](PasoArchivo paso) { return p.costuras ? falloInyectado(paso) : 0; };

    const QByteArray destino = p.seguirEnlaces ? destinoFinal(p.destino) : p.destino;
    struct stat datos {};
    const bool existe =
        (p.seguirEnlaces ? ::stat(destino.constData(), &datos) : ::lstat(destino.constData(), &datos)) == 0;
    if (!existe && errno != ENOENT)
        return fallo(FaseReemplazo::Comprobar, errno);
    const QByteArray carpeta = carpetaDe(destino);
    const QByteArray carpetaTemporal = p.temporal == Temporal::Oculto ? carpeta : carpetaDe(p.rutaTemporal);
    const bool enSitio = existe && !p.carpetaRespaldo.isEmpty() && p.conservarPropietario &&
                         p.temporal != Temporal::Propio && seEscribiraEnSitio(destino, datos);
    if (p.comprobar && enSitio) {
        // The file itself is written: the folder needs no room for a new one.
        const QString motivo = motivoNoReemplazable(destino, datos);
        if (!motivo.isEmpty())
            return rechazo(motivo);
    }
    if (enSitio)
        return reemplazarEnSitio(p, destino, costura);
    if (p.comprobar) {
        QString motivo = existe ? motivoNoReemplazable(destino, datos) : QString();
        if (motivo.isEmpty())
            motivo = motivoCarpetaNoEscribible(carpetaTemporal);
        if (motivo.isEmpty() && carpetaTemporal != carpeta)
            motivo = motivoCarpetaNoEscribible(carpeta);
        if (!motivo.isEmpty())
            return rechazo(motivo);
    }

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
    // What killed writes left there goes too, before the folder is flushed once for all of it.
    if (p.barrerRestos)
        quitarRestosDeGuardado(carpetaTemporal);
    // The new name is durable only once its folder is, and the temporary's name is gone from
    // its own folder when that is another one: until then the write is not done.
    int ec = sincronizarCarpeta(carpeta);
    if (!ec && carpetaTemporal != carpeta)
        ec = sincronizarCarpeta(carpetaTemporal);
    if (ec)
        return fallo(FaseReemplazo::ConfirmarCarpeta, ec);
    return ResultadoReemplazo{};
}

} // namespace quertix::archivos
