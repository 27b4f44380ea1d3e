#pragma once

#include "core/AdivinarTipo.h"

#include <QList>
#include <QString>

#include <optional>

// The rules file of "quertix formulario --reglas": what to generate for each TextBox of a form,
// one line each, in a format a person writes by hand (the manual page describes it):
//
//     # the rest of a line after "#" is a comment
//     txtEdad: enteros, mensaje, enter=txtNombre
//     txtCodigo  numeros caracteres="-/"  bloquear
//     txtPrecio: decimales=2
//
// A line is the TextBox's name, an optional ":", then words separated by commas or spaces: a kind
// (one of the six presets, or classes of characters), options, and "palabra=valor" pairs whose
// value may be quoted ("" stands for a quote inside). Words compare without regard to case or
// accents. A line without a kind takes the kind the whole-form dialog would guess.
namespace quertix::terminal {

struct ReglaTextBox {
    int linea = 0;
    QString nombre;                  // as written, without a trailing "()"
    std::optional<TipoTextBox> tipo; // none: the guess
    bool mensaje = false;
    bool bloquear = false;
    bool filtrarPegado = false;
    bool numeroBienFormado = false; // given on the line (decimales=N gives it too)
    std::optional<int> decimales;   // decimales=N
    std::optional<QString> enter;   // none: the proposed one; empty: none at all
};

struct ReglasLeidas {
    QList<ReglaTextBox> reglas; // in the order written, each name once
    QString error;              // what is wrong, in a sentence; empty when all was read
    int lineaError = 0;
};

// Reads the text of a rules file. Stops at the first fault, which names its line.
ReglasLeidas LeerReglas(const QString& texto);

// The kind a rule gives a row that has a guess: the rule's own kind when it names one, else the
// guess; then the number's options the rule adds.
TipoTextBox TipoDeLaRegla(const ReglaTextBox& regla, const TipoTextBox& adivinado);

} // namespace quertix::terminal
