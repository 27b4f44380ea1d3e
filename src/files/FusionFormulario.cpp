#include "files/FusionFormulario.h"

#include "core/CodigoPagina.h"
#include "files/EscrituraSegura.h"
#include "files/GuardoDatos.h"
#include "files/Recuperacion.h"
#include "forms/LectorFormulario.h"
#include "platform/LiberacionDiferida.h"
#include "platform/ReemplazoAtomico.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace archivos;

namespace {

// What the merge's writer answers when the form changed under it: no errno of the system's.
constexpr int kCambioDuranteLaFusion = -2;

QByteArray rutaReal(const QByteArray& ruta) {
    char* real = ::realpath(ruta.constData(), nullptr);
    if (!real)
        return ruta;
    QByteArray r(real);
    std::free(real);
    return r;
}

} // namespace

FormaDelAnexo FormaDelFormulario(const LecturaFormulario& lectura) {
    return {lectura.salto == SaltoDeLinea::Lf, lectura.utf8};
}

std::optional<QByteArray> BytesDelAnexo(const QString& texto, const FormaDelAnexo& forma) {
    const QString lineas = forma.soloLf ? QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")) : texto;
    if (forma.utf8)
        return lineas.toUtf8();
    return cp1252::codificar(lineas);
}

ResultadoFusion FusionarFormulario(const QString& ruta, const QString& texto, const FormaDelAnexo& forma) {
    const auto error = [](const QString& motivo) { return ResultadoFusion{DesenlaceFusion::ErrorCopia, motivo}; };

    const QByteArray nRuta = nativo(ruta);
    struct stat formulario {};
    if (ruta.isEmpty() || ::stat(nRuta.constData(), &formulario) != 0)
        return {DesenlaceFusion::ArchivoIncorrecto, QStringLiteral("el archivo no existe")};
    if (!S_ISREG(formulario.st_mode))
        return {DesenlaceFusion::ArchivoIncorrecto, motivoNoRegular(formulario.st_mode)};

    // The new part first, so that a character it cannot hold stops the run before any file
    // is touched. UTF-8 holds every one.
    QString motivo = forma.utf8 ? QString() : motivoSinWindows1252(texto);
    if (!motivo.isEmpty())
        return {DesenlaceFusion::TextoNoRepresentable, motivo};
    const QByteArray salto = forma.soloLf ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
    const QByteArray banner = salto + kBannerQuertix.toLatin1() + salto;

    const QString nombre = NombreArchivo(ruta);
    const QString carpeta = ruta.left(ruta.size() - nombre.size());
    const QByteArray nCopia = nativo(carpeta + kTemporalFormulario);
    const QByteArray real = rutaReal(nRuta);

    // A form with a second link, another owner or in a folder where it may not be renamed over
    // is written in place (the replace protocol keeps a copy of its old bytes meanwhile): its
    // folder needs no room for TempForm.txt then.
    const bool enSitio = seEscribiraEnSitio(real, formulario);
    motivo = motivoNoReemplazable(real, formulario);
    if (motivo.isEmpty() && !enSitio)
        motivo = motivoCarpetaNoEscribible(carpetaDe(nCopia));
    if (motivo.isEmpty() && !enSitio)
        motivo = motivoCarpetaNoEscribible(carpetaDe(real));
    if (!motivo.isEmpty())
        return error(motivo);

    const int origen = ::open(real.constData(), O_RDONLY | O_CLOEXEC);
    if (origen < 0)
        return error(motivoDeError(errno));

    // The extended copy is written under "TempForm.txt" beside the path the user gave, through
    // the one replace protocol: created exclusively and marked, so that a "TempForm.txt"
    // already there stays exactly as it is unless a merge of ours left it when it was killed,
    // and from its creation to the rename a kill leaves a file the next merge knows.
    PedidoReemplazo pedido;
    pedido.destino = real;
    pedido.temporal = Temporal::Fijo;
    pedido.rutaTemporal = nCopia;
    pedido.comprobar = false; // done above, before the form was opened
    pedido.carpetaRespaldo = nativo(CarpetaRespaldos());
    // The form as it was when the merge began, and only that: one another program keeps
    // appending to would otherwise be copied until the disk is full. A form that changed
    // meanwhile is left as it is.
    const auto cambio = [&] {
        struct stat ahora {};
        return ::fstat(origen, &ahora) != 0 || ahora.st_size != formulario.st_size ||
               ahora.st_mtim.tv_sec != formulario.st_mtim.tv_sec || ahora.st_mtim.tv_nsec != formulario.st_mtim.tv_nsec;
    };
    const auto anexar = [&](int destino, bool mirarDespues) {
        int e = escribirTodo(destino, banner.constData(), banner.size());
        if (!e)
            e = escribirTextoComo(destino, texto, forma.utf8, forma.soloLf);
        if (e == kSinByte) // the text was checked above; never so
            e = EILSEQ;
        if (!e && mirarDespues && cambio())
            e = kCambioDuranteLaFusion;
        return e;
    };
    pedido.volcar = [&](int copia) {
        const int e = copiarContenido(origen, copia, formulario.st_size);
        return e ? e : anexar(copia, true);
    };
    // In place the form's bytes are already there: the new part goes after them.
    pedido.volcarEnSitio = [&](int mismo) {
        if (cambio())
            return kCambioDuranteLaFusion;
        if (::lseek(mismo, formulario.st_size, SEEK_SET) != formulario.st_size)
            return errno;
        // Looked at before: from here on the form changes by our own hand.
        return anexar(mismo, false);
    };
    // The link leads to another file system: copy back, atomically (and durably) there too.
    pedido.otroSistema = [&](const QByteArray& temporal) {
        const auto r = CopiarArchivo(deNativo(temporal), deNativo(real), deNativo(carpetaDe(real)) + QLatin1Char('/'));
        return r ? QString() : r.motivo;
    };
    const ResultadoReemplazo r = reemplazar(pedido);
    // `origen` still holds the old form file, whose blocks are freed when it closes.
    if (r.hecho())
        LiberarDespues(origen);
    else
        ::close(origen);
    if (r.hecho())
        return {DesenlaceFusion::Extendido, QString()};
    if (!r.motivo.isEmpty())
        return error(r.motivo);
    if (r.error == kCambioDuranteLaFusion)
        return error(QStringLiteral("el formulario cambió mientras se adicionaba el código; no se modificó"));
    switch (r.fase) {
    case FaseReemplazo::Abrir:
        if (r.error == EEXIST)
            return error(r.resto == Resto::EnUso          ? MotivoTemporalEnUso()
                         : r.resto == Resto::SinAtributos ? MotivoTemporalSinMarcas()
                                                          : MotivoTemporalExistente());
        break;
    case FaseReemplazo::Confirmar:
        return error(motivoSinConfirmar(r.error));
    case FaseReemplazo::ConfirmarCarpeta:
        // Only then is the form file extended for the user.
        return error(QStringLiteral("el formulario ya tiene el código añadido, pero el disco no confirmó el cambio: %1")
                         .arg(motivoDeError(r.error)));
    default:
        break;
    }
    return error(motivoDeError(r.error));
}

} // namespace quertix
