// Random characters -> accepted set -> Visual Basic literal -> handler. The literal must read
// back, by the language's own rules, to exactly the characters the code page can hold, and
// the handler must keep the shape of its table whatever the characters.

#include "fuzz/Propiedades.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    using namespace quertix;
    QString caracteres;
    pruebas::OpcionesManejador opciones;
    pruebas::EntradaConjunto(QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano)),
                             caracteres, opciones);
    const QString fallo = pruebas::ComprobarConjuntoYManejador(caracteres, ConjuntoAceptado(caracteres), opciones);
    if (!fallo.isEmpty()) {
        std::fprintf(stderr, "conjunto aceptado: %s\n", qPrintable(fallo));
        std::abort();
    }
    return 0;
}
