#pragma once

#include "forms/LectorFormulario.h"

#include <QList>
#include <QString>

namespace quertix {

// What the name fields offer of the open form: one entry per control, with the words that tell
// the user (and a screen reader) what it is and what the form already does with it.
struct ControlOfrecido {
    QString nombre;      // what the field takes when the entry is chosen
    QString descripcion; // "VB.TextBox, arreglo de controles, ya tiene KeyPress y Change"
};

// The events whose handlers the user would write over, in the order they are named.
inline const char* const kEventosConocidos[] = {"KeyPress", "Change", "MouseDown"};

// The events of kEventosConocidos the form already declares a handler for, for that name.
QStringList EventosDeclarados(const LecturaFormulario& lectura, const QString& nombre);

// The class, the array mark and the handlers already there, as one line.
QString DescripcionDeControl(const LecturaFormulario& lectura, const ControlFormulario& control);

// The TextBoxes one handler can be written for, and the controls Enter may move to.
QList<ControlOfrecido> TextBoxesOfrecidos(const LecturaFormulario& lectura);
QList<ControlOfrecido> DestinosOfrecidos(const LecturaFormulario& lectura);

// Whether, after Generate with a form open, the Enter target is worth taking as the next name:
// a TextBox of the form that has no KeyPress handler there yet.
bool EsSiguienteTextBox(const LecturaFormulario& lectura, const QString& nombre);

} // namespace quertix
