// Holds the lock of a recovery copy as a window of the program that is still running does, from
// a process of its own, through the program's own lock. Prints "tomado" once it holds it, and
// keeps it until its standard input closes (or it is ended).

#include "platform/ArchivosSistema.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 2)
        return 2;
    const int fd = quertix::archivos::abrirConCerrojo(quertix::archivos::nativo(argumentos.at(1)));
    if (fd < 0)
        return 1;
    std::printf("tomado\n");
    std::fflush(stdout);
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
    return 0;
}
