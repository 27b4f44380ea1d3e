#include "app/Arranque.h"

#include "platform/ArchivosSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quertix {

QString RutaSonido(const QString& carpetaPrograma, const char* archivo) {
    return carpetaPrograma + QLatin1Char('/') + QLatin1String(kCarpetaSonidos) + QLatin1Char('/') +
           QLatin1String(archivo);
}

namespace {
// Only an ordinary file counts: a folder of that name or a link that leads nowhere does not.
QString SiEsArchivo(const QString& ruta) {
    return QFileInfo(ruta).isFile() ? ruta : QString();
}
} // namespace

void BuscarSonidos(EstadoPrincipal& e, const QString& carpetaPrograma) {
    e.sWavGenerar = SiEsArchivo(RutaSonido(carpetaPrograma, kSonidoGenerar));
    e.sWavLimpiar = SiEsArchivo(RutaSonido(carpetaPrograma, kSonidoLimpiar));
    e.sWavFuente = SiEsArchivo(RutaSonido(carpetaPrograma, kSonidoFuente));
    e.sWavAbout = SiEsArchivo(RutaSonido(carpetaPrograma, kSonidoAbout));
}

QString CarpetaInicialDialogos(const QString& carpetaPrograma) {
    if (!carpetaPrograma.isEmpty() && archivos::carpetaEscribible(archivos::nativo(carpetaPrograma)))
        return carpetaPrograma;
    // QStandardPaths names ~/Documents even where it was never made.
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

void EjecutarArranque(EstadoPrincipal& e, const QString& carpetaPrograma, const GanchosArranque& g) {
    // The window's load step runs first: touching the pane loads the window.
    if (g.cargarConfiguracion)
        g.cargarConfiguracion();
    if (g.fuenteArial)
        g.fuenteArial();
    GuardarClasesFijas(e);
    if (g.seleccionarAuto)
        g.seleccionarAuto();
    if (g.carpetaDialogos)
        g.carpetaDialogos(CarpetaInicialDialogos(carpetaPrograma));
    BuscarSonidos(e, carpetaPrograma);
    if (g.fuentePredeterminada)
        g.fuentePredeterminada();
    e.bGuardado = true;
}

} // namespace quertix
