/*
 * Builds and recognises temporary names from one prefix and one length, so a generated name passes
 * the check.
 */
#include "platform/NombresTemporales.h"

#include <QRandomGenerator>

namespace quertix::archivos {

namespace {
constexpr QByteArrayView kPrefijoTemporal = ".quertix-";
constexpr qsizetype kLetrasTemporal = 6;
} // namespace

bool esNombreDeTemporal(QByteArrayView nombre) {
    // Exactly 9 + 6 = 15 bytes, which also makes the sliced call below valid.
    if (nombre.size() != kPrefijoTemporal.size() + kLetrasTemporal || !nombre.startsWith(kPrefijoTemporal))
        return false;
    for (const char c : nombre.sliced(kPrefijoTemporal.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

QByteArray nombreTemporalAlAzar(const QByteArray& carpeta) {
    static constexpr char kLetras[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray nombre = carpeta + '/' + kPrefijoTemporal.toByteArray();
    // sizeof counts the closing zero, hence the minus one: indexes run from 0 to 61. Whether the
    // name is already taken is not checked here.
    for (qsizetype i = 0; i < kLetrasTemporal; ++i)
        nombre += kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))];
    return nombre;
}

} // namespace quertix::archivos
