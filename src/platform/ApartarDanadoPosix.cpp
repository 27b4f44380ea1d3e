#include "platform/ApartarDanado.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace quertix {
namespace {

// Renames without ever replacing what already has the new name.
int RenombrarSinReemplazar(const QByteArray& desde, const QByteArray& hacia) {
    if (::renameat2(AT_FDCWD, desde.constData(), AT_FDCWD, hacia.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename so: a second name fails just the same when it is taken.
    if (::link(desde.constData(), hacia.constData()) != 0)
        return errno;
    ::unlink(desde.constData());
    return 0;
}

} // namespace

Apartado ApartarComoDanado(const QString& ruta) {
    const QByteArray nativa = QFile::encodeName(ruta);
    const QString base =
        ruta + QLatin1String(".danado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Apartado apartado{EEXIST, {}};
    for (int n = 1; apartado.error == EEXIST && n <= 1000; ++n) {
        apartado.destino = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        apartado.error = RenombrarSinReemplazar(nativa, QFile::encodeName(apartado.destino));
    }
    if (apartado.error != 0)
        apartado.destino.clear();
    return apartado;
}

} // namespace quertix
