// Saves one of two large results over the same file, alternately, until it is killed.
// Prints "listo" once the texts are built and the first save is about to start.

#include "files/ContenidosGrandes.h"
#include "files/GuardoDatos.h"
#include "platform/FallosArchivo.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "uso: ayudante_guardar RUTA [con-nombre]\n");
        return 2;
    }
    // As on a file system without nameless files: the temporary has a name all along.
    quertix::fijarSoloConNombre(argc == 3);
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const QString textos[2] = {quertix::pruebas::resultadoGrande(0), quertix::pruebas::resultadoGrande(1)};
    std::printf("listo\n");
    std::fflush(stdout);
    for (unsigned vuelta = 0;; ++vuelta) {
        const auto r = quertix::GuardarTexto(textos[vuelta % 2], ruta);
        if (!r.ok) {
            std::fprintf(stderr, "no se guardó: %s\n", qPrintable(r.motivo));
            return 3;
        }
    }
}
