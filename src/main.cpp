#include "files/GuardoDatos.h"
#include "terminal/Terminal.h"

int main(int argc, char* argv[]) {
    quertix::IgnorarLimiteDeTamano();
    // The subcommands, --help and --version answer on any terminal, with Qt Core alone; the
    // window is loaded from its module only when it is to open.
    return quertix::Principal(argc, argv);
}
