#pragma once

#include "app/Contexto.h"
#include "core/AdivinarTipo.h"
#include "forms/LectorFormulario.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quertix {

// One TextBox of the open form (a control array once) as the whole-form command offers it:
// what the form says of it, the guess, and what the user chose.
struct FilaFormulario {
    // What the form says.
    QString nombre;         // as the form writes it
    int miembros = 0;       // members of a control array; 0 for a single TextBox
    QString contenedor;     // the frame or picture box it sits in, or the form
    QStringList declarados; // what the form declares for it: "_KeyPress", "_Change"...
    int maxLength = 0;
    QString passwordChar;
    bool locked = false;
    QString dataField;
    QString dataFormat; // "Type 1, Format «0.00»"; empty without the block

    TipoAdivinado adivinado;
    // Why it starts unticked ("Ya tiene KeyPress", "Locked"...); empty when it starts ticked.
    QString motivoSinMarcar;

    // What the user chose: starts as the guess and the proposal.
    bool generar = false;
    EleccionGenerar eleccion;
    QString controlEnter; // the next control in tab order that takes the focus

    // After a Generate: whether it generated, and else why not.
    std::optional<bool> generado;
    QString resultado;

    bool arreglo() const { return miembros > 0; }
};

// The rows of a form: its TextBoxes in tab order, a control array once (where its first
// member comes), each with its guess and its proposed Enter target. filtrarPegado is the
// paste backstop the rows start with (the user's own preference).
QList<FilaFormulario> FilasDelFormulario(const LecturaFormulario& lectura, bool filtrarPegado);

// The names the Enter target may take: the form's controls that take the focus.
QStringList DestinosDelFormulario(const LecturaFormulario& lectura);

// What the batch did.
struct ResumenLote {
    int generados = 0;
    int rechazados = 0;
    QString texto; // "Se generaron 12 manejadores; 1 no se generó."
};

// Generates every ticked row in order, each through the main window's Generate with the
// row's name, Enter target and choices set on an option panel of its own: the same checks,
// questions and bytes as a single Generate. A refusal's message goes to its row (and the
// rest go on) instead of a box for each; the questions are asked through the context's
// dialogs, as ever. The option values of the main panel are left as they were, and the
// "Generar" cue plays once at the end when something was generated.
ResumenLote GenerarFilas(Contexto& c, QList<FilaFormulario>& filas);

} // namespace quertix
