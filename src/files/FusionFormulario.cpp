#include "files/FusionFormulario.h"

#include "core/CodigoPagina.h"
#include "files/EscrituraSegura.h"
#include "files/GuardoDatos.h"
#include "files/Recuperacion.h"
#include "forms/LectorFormulario.h"
#include "forms/LecturaCopiando.h"
#include "platform/LiberacionDiferida.h"
#include "platform/ReemplazoAtomico.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace archivos;

namespace {

// What the merge's writer answers when the form changed under it: no errno of the system's.
constexpr int kCambioDuranteLaFusion = -2;

// The path with its links resolved, or the path itself when that cannot be done.
QByteArray rutaRealOMisma(const QByteArray& ruta) {
    const QByteArray real = rutaReal(ruta);
    return real.isEmpty() ? ruta : real;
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

namespace {

// What the merge's writer answers when the caller's decision, taken on the form as it was read,
// stops it: nothing is written.
constexpr int kDetenidaPorLaDecision = -3;
constexpr int kTextoNoRepresentable = -4;

// The merge with the text known beforehand (`decidir` null: the form is copied, not read) or
// decided on the form as it is read in the same pass as its copy.
ResultadoFusion fusionar(const QString& ruta, DecisionFusion fija, const DecidirFusion* decidir,
                         LecturaFormulario* lectura, const AvanceArchivo& avance) {
    const auto error = [](const QString& motivo) { return ResultadoFusion{DesenlaceFusion::ErrorCopia, motivo}; };

    const QByteArray nRuta = nativo(ruta);
    struct stat formulario {};
    if (ruta.isEmpty() || datosDe(nRuta, formulario) != 0)
        return {DesenlaceFusion::ArchivoIncorrecto, QStringLiteral("el archivo no existe")};
    if (!S_ISREG(formulario.st_mode))
        return {DesenlaceFusion::ArchivoIncorrecto, motivoNoRegular(formulario.st_mode)};

    // Known beforehand, the new part comes first, so that a character it cannot hold stops the
    // run before any file is touched. UTF-8 holds every one.
    DecisionFusion decision = fija;
    QString motivo = decidir || decision.forma.utf8 ? QString() : motivoSinWindows1252(decision.texto);
    if (!motivo.isEmpty())
        return {DesenlaceFusion::TextoNoRepresentable, motivo};

    const QString nombre = NombreArchivo(ruta);
    const QString carpeta = ruta.left(ruta.size() - nombre.size());
    const QByteArray nCopia = nativo(carpeta + kTemporalFormulario);
    const QByteArray real = rutaRealOMisma(nRuta);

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

    const int origen = abrirParaLeer(real);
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
               modificadoEnNanosegundos(ahora) != modificadoEnNanosegundos(formulario);
    };
    // Decided on the form as it was read: what to append, if anything, and whether the text
    // fits the form's code page, all before anything is renamed into place.
    QString motivoTexto;
    const auto decidirTras = [&](const LecturaFormulario& leida) {
        decision = (*decidir)(leida);
        if (!decision.seguir)
            return kDetenidaPorLaDecision;
        motivoTexto = decision.forma.utf8 ? QString() : motivoSinWindows1252(decision.texto);
        return motivoTexto.isEmpty() ? 0 : kTextoNoRepresentable;
    };
    // What is read of the form, then written of the new part, told to the caller, who may stop
    // it: nothing is in place before the end, so a stop leaves the form as it was.
    bool cancelada = false;
    qint64 leidos = 0;
    const AvanceArchivo seguir = [&](qint64 hecho, qint64 total) {
        cancelada = cancelada || !avance(hecho, total);
        return !cancelada;
    };
    const AvanceArchivo alAnexar = avance ? seguir : AvanceArchivo();
    const auto leido = [&](qint64 n) {
        leidos += n;
        return avance && !seguir(leidos, formulario.st_size) ? ECANCELED : 0;
    };
    const auto anexar = [&](int destino, bool mirarDespues) {
        const FormaDelAnexo& forma = decision.forma;
        const QByteArray salto = forma.soloLf ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
        const QByteArray banner = salto + kBannerQuertix.toLatin1() + salto;
        int e = escribirTodo(destino, banner.constData(), banner.size());
        if (!e)
            e = escribirTextoComo(destino, decision.texto, forma.utf8, forma.soloLf, alAnexar, formulario.st_size);
        if (e == kSinByte) // the text was checked above; never so
            e = EILSEQ;
        if (!e && mirarDespues && cambio())
            e = kCambioDuranteLaFusion;
        return e;
    };
    pedido.volcar = [&](int copia) {
        int e = 0;
        if (!decidir) {
            e = copiarContenido(origen, copia, formulario.st_size);
        } else {
            // One pass: each piece the reader takes is written to the copy too.
            const std::function<int(const char*, qint64)> copiar = [&](const char* datos, qint64 n) {
                const int e = escribirTodo(copia, datos, n);
                return e ? e : leido(n);
            };
            *lectura = LeerFormularioCopiando(origen, formulario.st_size, ruta, copiar, e);
            if (!e)
                e = decidirTras(*lectura);
        }
        return e ? e : anexar(copia, true);
    };
    // In place the form's bytes are already there: the new part goes after them.
    pedido.volcarEnSitio = [&](int mismo) {
        if (cambio())
            return kCambioDuranteLaFusion;
        if (decidir) {
            const std::function<int(const char*, qint64)> nada = [&](const char*, qint64 n) { return leido(n); };
            int e = 0;
            *lectura = LeerFormularioCopiando(origen, formulario.st_size, ruta, nada, e);
            if (!e)
                e = decidirTras(*lectura);
            if (e)
                return e;
        }
        if (const int e = archivos::irA(mismo, formulario.st_size))
            return e;
        // Looked at before: from here on the form changes by our own hand.
        return anexar(mismo, false);
    };
    // The link leads to another file system: copy back, atomically (and durably) there too.
    pedido.otroSistema = [&](const QByteArray& temporal) {
        const auto r = CopiarArchivo(deNativo(temporal), deNativo(real), deNativo(carpetaDe(real)) + QLatin1Char('/'));
        return r ? QString() : r.motivo;
    };
    // Where the system renames over no open file, the form is let go of before its rename.
    bool soltado = false;
    pedido.soltarAntesDeRenombrar = [&] {
        ::close(origen);
        soltado = true;
    };
    const ResultadoReemplazo r = reemplazar(pedido);
    // `origen` still holds the old form file, whose blocks are freed when it closes.
    if (!soltado) {
        if (r.hecho())
            LiberarDespues(origen);
        else
            ::close(origen);
    }
    if (r.hecho())
        return {DesenlaceFusion::Extendido, QString()};
    if (cancelada && r.error == ECANCELED)
        return {DesenlaceFusion::Cancelada, QString()};
    if (!r.motivo.isEmpty())
        return error(r.motivo);
    if (r.error == kDetenidaPorLaDecision)
        return {DesenlaceFusion::Detenida, QString()};
    if (r.error == kTextoNoRepresentable)
        return {DesenlaceFusion::TextoNoRepresentable, motivoTexto};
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

} // namespace

ResultadoFusion FusionarFormulario(const QString& ruta, const QString& texto, const FormaDelAnexo& forma) {
    return fusionar(ruta, {true, texto, forma}, nullptr, nullptr, {});
}

ResultadoFusion FusionarFormularioLeyendo(const QString& ruta, const DecidirFusion& decidir, LecturaFormulario& lectura,
                                          const AvanceArchivo& avance) {
    return fusionar(ruta, {}, &decidir, &lectura, avance);
}

} // namespace quertix
