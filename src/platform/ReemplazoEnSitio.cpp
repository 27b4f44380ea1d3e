#include "platform/ReemplazoEnSitio.h"

#include "platform/ArchivosSistema.h"
#include "platform/Descriptor.h"

#include <QList>

#include <cerrno>

#include <unistd.h>

namespace quertix::archivos {

namespace {

constexpr QByteArrayView kCabeceraRespaldo = "Quertix respaldo\n";

// Copies one descriptor, from its start, to the current place of another.
int copiarDesdeElPrincipio(int desde, int hacia) {
    if (const int e = irA(desde, 0))
        return e;
    return copiarContenido(desde, hacia);
}

// Puts the old bytes back from the copy after a write in place that failed half-way.
int devolverRespaldo(int respaldo, qint64 inicio, int fd) {
    if (const int e = irA(respaldo, inicio))
        return e;
    if (const int e = irA(fd, 0))
        return e;
    if (const int e = copiarContenido(respaldo, fd))
        return e;
    if (const int e = cortarAqui(fd))
        return e;
    return confirmarDatosSinCostura(fd);
}

} // namespace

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

ResultadoReemplazo terminarEnCarpetas(const PedidoReemplazo& p, const QByteArray& carpeta,
                                      const QByteArray& carpetaTemporal) {
    if (p.barrerRestos)
        quitarRestosDeGuardado(carpetaTemporal);
    int e = sincronizarCarpeta(carpeta);
    if (!e && carpetaTemporal != carpeta)
        e = sincronizarCarpeta(carpetaTemporal);
    return e ? fallo(FaseReemplazo::ConfirmarCarpeta, e) : ResultadoReemplazo{};
}

DecisionPrevia decidirAntes(const PedidoReemplazo& p, const QByteArray& destino, bool existe,
                            const struct stat& datos) {
    DecisionPrevia d;
    d.enSitio = existe && !p.carpetaRespaldo.isEmpty() && p.conservarPropietario && p.temporal != Temporal::Propio &&
                seEscribiraEnSitio(destino, datos);
    if (!p.comprobar)
        return d;
    // Written in place, the file itself is written: the folder needs no room for a new one.
    d.rechazo = existe ? motivoNoReemplazable(destino, datos) : QString();
    if (d.enSitio || !d.rechazo.isEmpty())
        return d;
    const QByteArray carpeta = carpetaDe(destino);
    const QByteArray carpetaTemporal = p.temporal == Temporal::Oculto ? carpeta : carpetaDe(p.rutaTemporal);
    d.rechazo = motivoCarpetaNoEscribible(carpetaTemporal);
    if (d.rechazo.isEmpty() && carpetaTemporal != carpeta)
        d.rechazo = motivoCarpetaNoEscribible(carpeta);
    return d;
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
    const int fd = abrirParaEscribirEnSitio(destino);
    if (fd < 0)
        return falla(FaseReemplazo::Abrir, errno);

    // The old bytes first, whole and on the disk, under a name that says whose they are.
    // The folder and those above it, as far as they are missing, for the user alone.
    for (qsizetype barra = p.carpetaRespaldo.indexOf('/', 1); barra > 0;
         barra = p.carpetaRespaldo.indexOf('/', barra + 1))
        (void)crearCarpetaPrivada(p.carpetaRespaldo.left(barra));
    (void)crearCarpetaPrivada(p.carpetaRespaldo);
    QByteArray copia = p.carpetaRespaldo + QByteArrayLiteral("/respaldo-XXXXXX");
    // Locked while it is written: a copy nobody holds is what a killed write left.
    const int respaldo = crearConCerrojo(copia);
    if (respaldo < 0) {
        const int e = errno;
        ::close(fd);
        return falla(FaseReemplazo::Abrir, e);
    }
    const QByteArray cabecera = kCabeceraRespaldo.toByteArray() + destino + '\n';
    int e = escribirTodo(respaldo, cabecera.constData(), cabecera.size());
    if (!e)
        e = copiarDesdeElPrincipio(fd, respaldo);
    if (!e)
        e = confirmarDatosSinCostura(respaldo);
    if (!e)
        e = sincronizarCarpeta(p.carpetaRespaldo);
    const auto sinRespaldo = [&](FaseReemplazo fase, int error) {
        // Removed while still locked, so that no look meanwhile takes it for a killed write's.
        (void)borrar(copia);
        ::close(respaldo);
        ::close(fd);
        return falla(fase, error);
    };
    if (e)
        return sinRespaldo(FaseReemplazo::Escribir, e);

    // Then the new content into the file itself, cut at its new end and forced to the disk.
    if (const int ei = irA(fd, 0))
        return sinRespaldo(FaseReemplazo::Escribir, ei);
    e = costura(PasoArchivo::Escribir);
    if (!e)
        e = p.volcarEnSitio ? p.volcarEnSitio(fd) : (p.volcar ? p.volcar(fd) : 0);
    if (!e)
        e = cortarAqui(fd);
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
    (void)borrar(copia);
    ::close(respaldo);
    (void)sincronizarCarpeta(p.carpetaRespaldo);
    return r;
}

std::vector<RespaldoPendiente> RespaldosPendientes(const QByteArray& carpeta) {
    std::vector<RespaldoPendiente> r;
    QList<QByteArray> entradas;
    if (!nombresEnCarpeta(carpeta, entradas))
        return r;
    QList<QByteArray> nombres;
    for (const QByteArray& entrada : entradas)
        if (entrada.startsWith("respaldo-"))
            nombres.append(carpeta + '/' + entrada);
    for (const QByteArray& nombre : nombres) {
        const int fd = abrirParaLeerSinSeguir(nombre);
        if (fd < 0)
            continue;
        char cabecera[4096];
        const qint64 n = descriptor::leer(fd, cabecera, sizeof cabecera);
        const QByteArrayView visto(cabecera, n > 0 ? n : 0);
        const qsizetype fin = visto.startsWith(kCabeceraRespaldo) ? visto.indexOf('\n', kCabeceraRespaldo.size()) : -1;
        // One a running write holds is not left over.
        if (fin > 0 && sinCerrojo(fd))
            r.push_back({deNativo(visto.sliced(kCabeceraRespaldo.size(), fin - kCabeceraRespaldo.size()).toByteArray()),
                         deNativo(nombre)});
        ::close(fd);
    }
    return r;
}

} // namespace quertix::archivos
