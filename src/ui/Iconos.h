#pragma once

#include <QIcon>

namespace quertix {

enum class IconoBarra {
    Fuente,
    ColorFuente,
    ColorFondo,
    ConfDefault,
    Generar,
    Limpiar,
    GuardarTxt,
    GuardarFrm,
    Salir,
    AbrirFrm
};

// The program's own pictures, whatever icon theme the desktop has. Each comes out at exactly
// the size asked for, and on a dark window with its dark strokes lightened so that it stays
// visible.
QIcon IconoDeBarra(IconoBarra icono);
QIcon IconoGenerar();
QIcon IconoPrograma();

} // namespace quertix
