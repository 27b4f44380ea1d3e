#pragma once

#include "app/Contexto.h"
#include "support/DialogosFalsos.h"
#include "support/Dobles.h"
#include "support/PanelFalso.h"

namespace quertix::pruebas {

// What a command of the main window works on: the pane in memory, the window's state, and
// doubles for the dialogs and the player.
struct ContextoPrueba {
    EstadoPrincipal estado;
    PanelFalso txtResultado;
    DialogosFalsos dialogos;
    ReproductorFalso sonido;
    DialogoComun cdGuardar;
    Contexto c{estado, txtResultado, dialogos, sonido, cdGuardar};
};

} // namespace quertix::pruebas
