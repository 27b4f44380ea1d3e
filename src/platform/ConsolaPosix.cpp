/*
 * Serves the terminal side on Linux: arguments and output pass through the locale's encoding, and
 * the program's folder comes from /proc.
 */
#include "platform/Consola.h"

#include <QFileInfo>

namespace quertix::consola {

QStringList argumentos(int argc, char* argv[]) {
    QStringList r;
    for (int i = 1; i < argc; ++i)
        r << QString::fromLocal8Bit(argv[i]);
    return r;
}

QString carpetaDelPrograma() {
    // An installed program is started through a link in bin/, and its module is beside the
    // file itself.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

bool hayPantalla() {
    // Only the presence of a variable counts, not whether a display answers; QT_QPA_PLATFORM is
    // enough by itself, so a platform such as offscreen runs without a display.
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    std::fputs("quertix: no hay pantalla disponible (DISPLAY y WAYLAND_DISPLAY sin definir).\n", stderr);
    return false;
}

void antesDeLaVentana() {}

QByteArray bytes(const QString& texto) {
    return texto.toLocal8Bit();
}

QString texto(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes);
}

bool escribir(std::FILE* flujo, const QByteArray& bytes) {
    // With items of one byte, fwrite's result is a byte count, so a partial write gives false.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), flujo) == size_t(bytes.size());
}

} // namespace quertix::consola
