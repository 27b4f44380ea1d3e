#include "files/FusionFormulario.h"

#include "core/CodigoPagina.h"
#include "files/EscrituraSegura.h"
#include "files/FallosArchivo.h"
#include "files/GuardoDatos.h"
#include "files/LiberacionDiferida.h"
#include "forms/LectorFormulario.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace archivos;

namespace {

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

    motivo = motivoNoReemplazable(real, formulario);
    if (motivo.isEmpty())
        motivo = motivoCarpetaNoEscribible(carpetaDe(nCopia));
    if (motivo.isEmpty())
        motivo = motivoCarpetaNoEscribible(carpetaDe(real));
    if (!motivo.isEmpty())
        return error(motivo);

    const int origen = ::open(real.constData(), O_RDONLY | O_CLOEXEC);
    if (origen < 0)
        return error(motivoDeError(errno));

    // Exclusive and without following links: a "TempForm.txt" that is already there, of
    // whatever kind, makes this fail and stays exactly as it is, unless it is what a merge of
    // ours left when it was killed (our mark, nobody's lock), which goes first. Marked from
    // its creation, so from here to the rename a kill leaves a file the next merge knows.
    int e = falloInyectado(PasoArchivo::Abrir);
    int copia = e ? -1 : crearMarcado(nCopia);
    if (copia < 0 && !e)
        e = errno;
    Resto resto = Resto::Quitado;
    if (e == EEXIST) {
        resto = quitarRestoAbandonado(nCopia);
        if (resto == Resto::Quitado) {
            copia = crearMarcado(nCopia);
            e = copia < 0 ? errno : 0;
        }
    }
    if (copia < 0) {
        ::close(origen);
        if (e == EEXIST)
            return error(resto == Resto::EnUso          ? MotivoTemporalEnUso()
                         : resto == Resto::SinAtributos ? MotivoTemporalSinMarcas()
                                                        : MotivoTemporalExistente());
        return error(motivoDeError(e));
    }
    struct stat nuestra {};
    ::fstat(copia, &nuestra);
    const auto abandonar = [&](int err, const QString& porque = QString()) {
        ::close(copia);
        ::close(origen);
        quitarSiEsNuestro(nCopia, nuestra);
        return error(porque.isEmpty() ? motivoDeError(err) : porque);
    };

    e = falloInyectado(PasoArchivo::Escribir);
    if (!e)
        e = copiarContenido(origen, copia);
    if (!e)
        e = escribirTodo(copia, banner.constData(), banner.size());
    if (!e)
        e = escribirTextoComo(copia, texto, forma.utf8, forma.soloLf);
    if (e == kSinByte) // the text was checked above; never so
        e = EILSEQ;
    if (!e)
        e = copiarPropietarioYPermisos(copia, formulario);
    if (e)
        return abandonar(e);
    // The extended copy is on the disk before it takes the form file's place.
    if (const int ec = confirmarDatos(copia))
        return abandonar(ec, motivoSinConfirmar(ec));

    e = falloInyectado(PasoArchivo::Renombrar);
    if (!e && std::rename(nCopia.constData(), real.constData()) != 0)
        e = errno;
    if (e == EXDEV) {
        // The link leads to another file system: copy back, atomically (and durably) there too.
        if (const int f = falloInyectado(PasoArchivo::CopiarDeVuelta))
            return abandonar(f);
        const auto r = CopiarArchivo(deNativo(nCopia), deNativo(real), deNativo(carpetaDe(real)) + QLatin1Char('/'));
        if (!r)
            return abandonar(0, r.motivo);
        ::close(copia);
        ::close(origen);
        quitarSiEsNuestro(nCopia, nuestra);
        quitarRestosDeGuardado(carpetaDe(nCopia));
        return {DesenlaceFusion::Extendido, QString()};
    }
    if (e)
        return abandonar(e);

    // The form file keeps nothing of ours; the lock goes with the descriptor.
    quitarMarca(copia);
    ::close(copia);
    // `origen` still holds the old form file, whose blocks are freed when it closes.
    LiberarDespues(origen);
    // What killed writes left in the copy's folder goes too, before that folder is flushed.
    quitarRestosDeGuardado(carpetaDe(nCopia));
    // The new name is durable once its folder is, and the copy's old name goes from its own
    // folder when that is another one. Only then is the form file extended for the user.
    int ec = sincronizarCarpeta(carpetaDe(real));
    if (!ec && carpetaDe(real) != carpetaDe(nCopia))
        ec = sincronizarCarpeta(carpetaDe(nCopia));
    if (ec)
        return error(QStringLiteral("el formulario ya tiene el código añadido, pero el disco no confirmó el cambio: %1")
                         .arg(motivoDeError(ec)));
    return {DesenlaceFusion::Extendido, QString()};
}

} // namespace quertix
