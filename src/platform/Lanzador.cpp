#include "platform/Lanzador.h"

#include <QProcess>

namespace quertix {

bool LanzadorQt::lanzar(const QString& ruta) {
    // An empty name would make QProcess start nothing and still look like a request.
    if (ruta.isEmpty())
        return false;
    // startDetached reports a program that could not be executed, so a failure reaches
    // the caller instead of passing for a start.
    return QProcess::startDetached(ruta, {});
}

} // namespace quertix
