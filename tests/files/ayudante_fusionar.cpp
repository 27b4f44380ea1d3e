// Merges the same large result into a form file, again and again, until it is killed.
// Prints "listo" once the text is built and the first merge is about to start.

#include "files/ContenidosGrandes.h"
#include "files/FusionFormulario.h"
#include "platform/FallosArchivo.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "uso: ayudante_fusionar RUTA [con-nombre]\n");
        return 2;
    }
    // As on a file system without nameless files: TempForm.txt is created by its name.
    quertix::fijarSoloConNombre(argc == 3);
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const QString anexo = quertix::pruebas::anexoGrande();
    std::printf("listo\n");
    std::fflush(stdout);
    for (;;) {
        const auto r = quertix::FusionarFormulario(ruta, anexo);
        if (r.desenlace != quertix::DesenlaceFusion::Extendido) {
            std::fprintf(stderr, "no se extendió: %s\n", qPrintable(r.motivo));
            return 3;
        }
    }
}
