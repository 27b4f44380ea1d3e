/*
 * Renames the file to a dated name beside it, trying -2, -3 and so on while the answer is EEXIST,
 * and returns the new path or the last error.
 */
#include "platform/ApartarDanado.h"

#include "platform/SistemaWindows.h"

#include <QDateTime>

#include <cerrno>

namespace quertix {

Apartado ApartarComoDanado(const QString& ruta) {
    const QString base =
        ruta + QLatin1String(".danado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Starting at EEXIST makes the loop run at least once; any other value, 0 included, ends it.
    Apartado apartado{EEXIST, {}};
    for (int n = 1; apartado.error == EEXIST && n <= 1000; ++n) {
        apartado.destino = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        // Without MOVEFILE_REPLACE_EXISTING a name that is taken stays as it is.
        apartado.error = MoveFileExW(windows::ancho(ruta.toUtf8()).c_str(),
                                     windows::ancho(apartado.destino.toUtf8()).c_str(), MOVEFILE_WRITE_THROUGH)
                             ? 0
                             : windows::errnoDe(GetLastError());
    }
    if (apartado.error != 0)
        apartado.destino.clear();
    return apartado;
}

} // namespace quertix
