#pragma once

#include "core/AdivinarTipo.h"
#include "forms/ResultadoFormulario.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The TextBoxes of a form as the whole-form generation takes them, in the order Tab walks them:
// what the form says of each, the kind guessed for it, the control Enter is proposed to move to,
// and whether it starts ticked. The window's dialog and the terminal's "formulario" share it, so
// that both propose the same and generate the same bytes. Qt Core alone.
namespace quertix {

// Why a row starts unticked.
enum class SinMarcar {
    No,
    TieneKeyPress, // the form already declares its KeyPress
    Locked,        // the user does not type in it
    SinTipo,       // nothing was guessed for it
};

// One TextBox of the form (a control array once): what the form says of it, the guess, and what
// the user chose.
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
    SinMarcar sinMarcar = SinMarcar::No;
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

// What the form already declares for a name: every procedure "name_Event", as "_Event".
QStringList DeclaradosPara(const LecturaFormulario& lectura, const QString& nombre);

// The DataFormat block of a control as one line: "Type 1, Format «0.00»"; empty without it.
QString DescripcionDataFormat(const ControlFormulario& control);

// The kind a TextBox most likely holds, from its name and the properties the form gives it.
TipoAdivinado AdivinarDelControl(const ControlFormulario& control);

// The Enter target proposed for the control at orden[posicion] (orden: the form's tab order,
// LecturaFormulario::ordenDeTabulacion()): the next control Tab stops at, past the rest of that
// control's own array, and no member of an array (its Index cannot go in a name). Empty when
// nothing after it takes the focus.
QString DestinoEnterPropuesto(const LecturaFormulario& lectura, const QList<qsizetype>& orden, qsizetype posicion);

// Why a TextBox of the form starts unticked before any guess: its KeyPress is already there, or
// it is Locked. The text says it to the user ("Ya tiene txtEdad_KeyPress."); No and an empty text
// when neither.
SinMarcar TrabaDelControl(const LecturaFormulario& lectura, const ControlFormulario& control,
                          QString* motivo = nullptr);

// The rows of a form: its TextBoxes in tab order, a control array once (where its first member
// comes), each with its guess and its proposed Enter target. filtrarPegado is the paste backstop
// the rows start with (the user's own preference).
QList<FilaFormulario> FilasDelFormulario(const LecturaFormulario& lectura, bool filtrarPegado);

} // namespace quertix
