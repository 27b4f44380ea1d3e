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

// The desktop theme's picture when it has one, else the program's own, so no button is
// ever blank. Either comes out at exactly the size asked for, and on a dark window with its
// dark strokes lightened so that it stays visible.
QIcon IconoDeBarra(IconoBarra icono);
QIcon IconoGenerar();
QIcon IconoPrograma();

} // namespace quertix
