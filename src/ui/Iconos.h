#pragma once

#include "ui/Comando.h"

#include <QIcon>

namespace quertix {

// The toolbar pictures, one per command.
using IconoBarra = Comando;

// The program's own pictures, whatever icon theme the desktop has. Each comes out at exactly
// the size asked for, and on a dark window with its dark strokes lightened so that it stays
// visible.
QIcon IconoDeBarra(IconoBarra icono);
QIcon IconoGenerar();
QIcon IconoPrograma();

} // namespace quertix
