#pragma once

namespace quertix {

// The window's commands, by id: the menus and the window's own code find a toolbar button by
// what it does, never by where it stands or what it says; each button's picture is its
// command's.
enum class Comando {
    Fuente,
    ColorFuente,
    ColorFondo,
    ConfDefault,
    Generar,
    Limpiar,
    GuardarTxt,
    GuardarFrm,
    Salir,
    AbrirFrm,
    GenerarFormulario
};

// How many commands there are: one past the last.
inline constexpr int kCantidadComandos = static_cast<int>(Comando::GenerarFormulario) + 1;

} // namespace quertix
