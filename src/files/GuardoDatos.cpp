#include "files/GuardoDatos.h"

#include "files/EscrituraSegura.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace archivos;

ResultadoArchivo GuardarTexto(const QString& texto, const QString& ruta, const AvanceArchivo& avance) {
    // The text is checked as it is written, in one reading: a character without a byte stops
    // the write, and the new file, never put in place, goes with it; so does a cancel.
    bool sinByte = false;
    bool cancelado = false;
    const AvanceArchivo seguir = [&](qint64 hecho, qint64 total) {
        cancelado = !avance(hecho, total);
        return !cancelado;
    };
    const auto r = reemplazarAtomico(ruta, [&](int fd) {
        const int e = escribirTextoComo(fd, texto, false, false, avance ? seguir : AvanceArchivo());
        if (e == kSinByte) {
            sinByte = true;
            return EILSEQ;
        }
        return e ? e : escribirTodo(fd, "\r\n", 2);
    });
    if (sinByte)
        return ResultadoArchivo::fallo(motivoSinWindows1252(texto));
    if (cancelado && !r)
        return ResultadoArchivo::cancelada();
    return r;
}

ResultadoArchivo CopiarArchivo(const QString& origen, const QString& destino, const QString& carpeta) {
    const QByteArray nOrigen = nativo(origen);
    struct stat datos {};
    if (origen.isEmpty() || datosDe(nOrigen, datos) != 0)
        return ResultadoArchivo::fallo(QStringLiteral("el archivo de origen no existe"));
    if (!S_ISREG(datos.st_mode))
        return ResultadoArchivo::fallo(QStringLiteral("el origen no es un archivo común"));
    struct stat datosCarpeta {};
    if (carpeta.isEmpty() || datosDe(nativo(carpeta), datosCarpeta) != 0 || !S_ISDIR(datosCarpeta.st_mode))
        return ResultadoArchivo::fallo(QStringLiteral("la carpeta no existe"));

    const int fd = abrirParaLeer(nOrigen);
    if (fd < 0)
        return ResultadoArchivo::fallo(motivoDeError(errno));
    const auto r = reemplazarAtomico(destino, [&](int hacia) { return copiarContenido(fd, hacia); });
    ::close(fd);
    return r;
}

QString NombreArchivo(const QString& ruta) {
    const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? ruta : ruta.mid(barra + 1);
}

void BorrarArchivo(const QString& ruta) {
    if (ruta.isEmpty())
        return;
    const QByteArray n = nativo(ruta);
    struct stat datos {};
    // lstat: a link is removed itself; unlink never follows it, and never removes a folder.
    if (datosDeEntrada(n, datos) != 0 || S_ISDIR(datos.st_mode))
        return;
    (void)archivos::borrar(n);
}

void IgnorarLimiteDeTamano() {
    archivos::ignorarLimiteDeTamano();
}

} // namespace quertix
