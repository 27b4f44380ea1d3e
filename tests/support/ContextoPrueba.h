#pragma once

#include "model/Contexto.h"
#include "platform/CajaTextoRica.h"
#include "support/DialogosFalsos.h"
#include "support/Dobles.h"

#include <QLineEdit>

namespace quertix::pruebas {

// What a command of the main window works on: the real pane and hidden font box, the
// window's state, and doubles for the dialogs and the player.
struct ContextoPrueba {
    EstadoPrincipal estado;
    CajaTextoRica txtResultado;
    QLineEdit txtFont;
    DialogosFalsos dialogos;
    ReproductorFalso sonido;
    DialogoComun cdGuardar;
    Contexto c{estado, txtResultado, txtFont, dialogos, sonido, cdGuardar};
};

} // namespace quertix::pruebas
