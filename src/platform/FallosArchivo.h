#pragma once

#include <functional>

namespace quertix {

// The steps of a file write that can fail on their own. Every write of this folder takes
// them in this order; a merge that cannot rename across file systems goes on with the copy
// back. Nothing is reported as saved before the last of them.
enum class PasoArchivo {
    Abrir,            // creating the new file next to the target
    Escribir,         // putting the bytes into it
    Confirmar,        // forcing them to the disk, before the rename
    Renombrar,        // putting the new file in the target's place
    CopiarDeVuelta,   // the copy over the target when a rename cannot work
    ConfirmarCarpeta, // forcing the new name to the disk, after the rename
};

// A seam for fault tests: when set, it is asked before each step and a non-zero answer is
// taken as the system error that step failed with, on whatever thread the write runs (the
// recovery copy's flush of its folder included). The program never sets it.
using InyectorFallos = std::function<int(PasoArchivo)>;
void fijarInyectorFallos(InyectorFallos inyector);

// The error the seam wants for a step, or 0 to go on.
int falloInyectado(PasoArchivo paso);

// Another seam for tests: writes as on a file system that offers no nameless files, so that
// the named temporaries of such systems are tried here too. The program never sets it.
void fijarSoloConNombre(bool soloConNombre);
bool soloConNombre();

} // namespace quertix
