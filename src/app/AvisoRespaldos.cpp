#include "app/AvisoRespaldos.h"

#include "platform/ArchivosSistema.h"
#include "platform/ReemplazoAtomico.h"

#include <QFile>
#include <QFileInfo>

namespace quertix {

void AvisarRespaldosPendientes(Contexto& c, const QString& carpetaRespaldos) {
    for (const archivos::RespaldoPendiente& r : archivos::RespaldosPendientes(archivos::nativo(carpetaRespaldos))) {
        // Told once: the copy stays, under a name of its own, until the user removes it.
        const QFileInfo visto(r.copia);
        QString conservada = visto.absolutePath() + QStringLiteral("/conservado-") + visto.fileName();
        // QFile takes the path as the system does (wide on Windows), as the listing gave it.
        if (!QFile::rename(r.copia, conservada))
            conservada = r.copia;
        c.dialogos.mensaje({QStringLiteral("No terminó de escribirse ") + r.archivo +
                                QStringLiteral(": el archivo puede tener solo una parte de lo nuevo.\r\n") +
                                QStringLiteral("Su contenido anterior se conserva en ") + conservada + QLatin1Char('.'),
                            Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, QStringLiteral("Quertix")});
    }
}

} // namespace quertix
