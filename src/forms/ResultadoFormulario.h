#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace quertix {

// What Quertix needs to know about a form before it writes code for it: which controls it has
// (a handler for a TextBox that is not there, or one written without the Index parameter for a
// control array, would not compile) and which procedures it already declares (Visual Basic
// refuses a second one of the same name). The form file is read once, as a stream, so a form
// of any size costs the same little memory; only these lists grow with it.

// One Begin ... End block of the description, the form's own block aside.
struct ControlFormulario {
    QString clase;             // as written: "VB.TextBox", "MSComctlLib.Toolbar"
    QString nombre;            // as written; an array's members share it
    std::optional<int> indice; // its Index: present for every member of a control array
    QString contenedor;        // the block it sits in: a frame, a picture box, a menu, the form itself
                               // (for a container that is itself an array member, the array's name)
    int indiceContenedor = -1; // that block in controles; -1 for the form itself
    int linea = 0;             // line of its Begin, from 1

    // What its description says of the focus and, for a TextBox, of what it holds: the
    // properties Visual Basic leaves out of the file when they have their default value.
    std::optional<int> tabIndex; // none: not written (a label, a line, or 0 by default)
    bool tabStop = true;
    bool enabled = true;
    bool visible = true;
    int maxLength = 0;    // 0: no limit
    QString passwordChar; // the character, as written between the quotes; empty: none
    bool locked = false;
    QString dataField;              // as written between the quotes
    std::optional<int> tipoFormato; // Type of its BeginProperty DataFormat block
    QString formato;                // Format of that block, between the quotes

    // The class the generated KeyPress handler is written for.
    bool esTextBox() const;
    // Whether Enter may send the focus there. Labels, frames, images, lines, shapes, timers,
    // menus and the data control never take it, nor the ActiveX controls that have no place
    // to type or click at run time (common dialog, image list, status bar, toolbar, progress
    // bar, winsock...). Any other ActiveX class is taken to be an input: those are what
    // forms carry them for, and refusing one the user knows takes the focus would be worse
    // than offering one that does not.
    bool puedeTomarFoco() const;
};

// A Sub, Function or Property procedure the code part declares.
struct ProcedimientoFormulario {
    QString nombre; // as written, without a type character ("Total" for "Function Total$")
    QString tipo;   // "Sub", "Function", "Property Get", "Property Let" or "Property Set"
    int linea = 0;  // line its declaration starts on (the first, when it is continued with " _")
    // The line of the End Sub, End Function or End Property that closes it; 0 when the code
    // has none for it (it ends the file, or another declaration comes first).
    int lineaFin = 0;
    // A print of its text as the file holds it: its bytes from the start of the line its
    // declaration starts on to the end of its End line, that line's break left out, the
    // breaks between its lines as they are. The same bytes give the same print; two different
    // texts share one about once in 2^64. Only meaningful with lineaFin.
    quint64 huella = 0;

    // Whether its whole text was read, so that it can be told apart from another one.
    bool tieneTexto() const { return lineaFin > 0; }
};

// The line break most of a file's lines end with.
enum class SaltoDeLinea { CrLf, Lf };

// What was read. Reading stops at the first fault, and the lists keep everything read before
// it, so a caller can still show what a damaged form holds; but only an ok reading says the
// form holds nothing else.
struct LecturaFormulario {
    bool ok = false;
    QString error;                      // in the user's words, naming the line; empty when ok
    int lineaError = 0;                 // from 1; 0 when the fault is the file as a whole (missing, empty, a folder)
    QString nombre;                     // of the form's own block: "frmClientes"
    QString clase;                      // of the form's own block: "VB.Form", "VB.UserControl"...
    QList<ControlFormulario> controles; // in file order, every array member on its own
    QList<ProcedimientoFormulario> procedimientos; // in file order

    // How the file is written, for what is appended to it later (noted for a reading that
    // reached the end of the file): the line break more of its lines end with (CR LF when as
    // many end with LF, or when none has a line break), and whether it is UTF-8 (valid UTF-8
    // throughout, with some character outside ASCII; a file of ASCII alone is not, and neither
    // is any other). Both are noted while the file streams past, in no pass of their own.
    SaltoDeLinea salto = SaltoDeLinea::CrLf;
    bool utf8 = false;
    int lineas = 0;               // the lines read; a last one without a line break counts too
    bool terminaConSalto = false; // whether the last line read has its line break

    // Names are compared as Visual Basic compares them, without regard to case. The reader
    // asks for an index of the names when it is done (indexar()); it is made once, on the first
    // lookup, so a reading nobody looks names up in (a merge's, a check's) costs nothing more,
    // and the lookups answer from it: a form of many thousand controls is offered, checked and generated for at the
    // cost of its lists, not of their square. A reading put together by hand, or one whose
    // lists grew after the index was made, is looked up by walking the lists.

    // The control of that name; for an array, its first member in the file. Null if none.
    const ControlFormulario* control(const QString& nombre) const;
    // True for a control array, even of one member: its events take an Index parameter first.
    bool esArreglo(const QString& nombre) const;
    // The procedure of that name (for a property, its first Get, Let or Set). Null if none.
    const ProcedimientoFormulario* procedimiento(const QString& nombre) const;
    bool declara(const QString& procedimiento) const;
    // The TextBoxes one handler can be written for: one entry per name, so an array appears
    // once, as its first member (one KeyPress serves all of them).
    QList<ControlFormulario> textBoxes() const;
    // The number of entries textBoxes() gives.
    int cantidadTextBoxes() const;
    // The controls Enter may send the focus to, one entry per name as textBoxes() gives them.
    QList<ControlFormulario> destinosDeFoco() const;
    // Indexes the names of controles and procedimientos as they are now.
    void indexar();
    // Whether the lookups answer from an index made for the lists as they are.
    bool indexada() const { return indiceVigente() != nullptr; }

    // Indexes into controles in the order Tab walks the form at run time. Visual Basic keeps
    // one TabIndex sequence for the whole form, whatever the container, so this is every
    // control (array members each) by TabIndex, file order among equals.
    QList<qsizetype> ordenDeTabulacion() const;
    // Whether Tab stops at that control (by its index into controles) and SetFocus would
    // take it: a class that takes the focus, TabStop on, enabled and visible, and so is every
    // container it sits in (a disabled frame leaves nothing inside it reachable).
    bool alcanzablePorTab(qsizetype indice) const;

private:
    struct IndiceNombres;
    struct IndicePendiente;
    // Shared by the copies of a reading: made once, on the first lookup, and never changed.
    std::shared_ptr<IndicePendiente> m_indice;
    const IndiceNombres* indiceVigente() const;
};

} // namespace quertix

// Plain values: a growing list moves them as bytes.
Q_DECLARE_TYPEINFO(quertix::ControlFormulario, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(quertix::ProcedimientoFormulario, Q_RELOCATABLE_TYPE);
