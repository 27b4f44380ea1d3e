#pragma once

#include <functional>

namespace quertix {

// The steps of a file write that can fail on their own. Every write of this folder asks for
// them in this order; a merge that cannot rename across file systems goes on with the copy
// back. The flush is asked for before the rename but done after it, on its own thread, so
// its failure is reported late (AvisoVolcado), with the new file already in place.
enum class PasoArchivo {
    Abrir,          // creating the new file next to the target
    Escribir,       // putting the bytes into it
    Confirmar,      // forcing them to the disk (after the rename)
    Renombrar,      // putting the new file in the target's place
    CopiarDeVuelta, // the copy over the target when a rename cannot work
};

// A seam for fault tests: when set, it is asked before each step and a non-zero answer is
// taken as the system error that step failed with. The program never sets it.
using InyectorFallos = std::function<int(PasoArchivo)>;
void fijarInyectorFallos(InyectorFallos inyector);

// The error the seam wants for a step, or 0 to go on.
int falloInyectado(PasoArchivo paso);

} // namespace quertix
