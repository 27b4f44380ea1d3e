// Saves a text over a file, or merges it into a form, once, as whichever user runs it: the
// tests start it as another user to see what a save does to a file that is not the user's.
// Prints the reason and exits 1 when it did not work.

#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "guardar") != 0 && std::strcmp(argv[1], "fusionar") != 0)) {
        std::fprintf(stderr, "uso: ayudante_escribir guardar|fusionar RUTA TEXTO\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[2]);
    const QString texto = QString::fromLocal8Bit(argv[3]);
    if (std::strcmp(argv[1], "guardar") == 0) {
        const auto r = quertix::GuardarTexto(texto, ruta);
        if (!r.ok)
            std::fprintf(stderr, "%s\n", qPrintable(r.motivo));
        return r.ok ? 0 : 1;
    }
    const auto r = quertix::FusionarFormulario(ruta, texto);
    if (r.desenlace != quertix::DesenlaceFusion::Extendido)
        std::fprintf(stderr, "%s\n", qPrintable(r.motivo));
    return r.desenlace == quertix::DesenlaceFusion::Extendido ? 0 : 1;
}
