// Any type and any bytes through the registry value decoding: strings lose one terminating
// NUL and keep every other byte as its character, double words become their decimal text,
// values too long are refused, and other types leave KeyVal alone.

#include "fuzz/Propiedades.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    using namespace quertix;
    quint32 tipo = 0;
    QByteArray valor;
    pruebas::EntradaRegistro(QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano)), tipo,
                             valor);
    const QString fallo = pruebas::ComprobarDecodificacion(tipo, valor, QStringLiteral("previo"));
    if (!fallo.isEmpty()) {
        std::fprintf(stderr, "registro: %s\n", qPrintable(fallo));
        std::abort();
    }
    return 0;
}
