#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

namespace quertix::pruebas {

// The form a module is loaded into: the TextBox its handlers name (a member of a control array
// when it has an index) and the other controls the code may give the focus to.
struct FormularioVB {
    QString sCaja;
    std::optional<int> indice;
    QStringList otrosControles;
    // The decimal separator of the system the form runs on, as the regional settings give it:
    // CStr writes a number with decimals with it.
    QChar separadorDecimal = QLatin1Char('.');
};

// One MsgBox call, as it would have been shown.
struct MensajeVB {
    QString texto;
    int botones = 0;
    QString titulo;
};

// Runs the Visual Basic handlers of one TextBox the way the form would, so that a test can
// compare what the box holds with what the program promised. It knows only the small subset of
// the language our generated code and our own fixtures use, and it refuses the rest with the
// line and its text instead of guessing what it would mean: a wrong model would prove nothing.
//
// Strings are the 8-bit Windows-1252 strings of a Western system. A run-time error stops the
// program as it would stop the real one: the route that met it answers false, every later route
// does nothing, and error() says what and where.
class InterpreteVB {
public:
    // Reads and checks the whole module at once: syntax, declarations under Option Explicit,
    // the controls the code names and the signatures of the box's event procedures.
    InterpreteVB(const QString& modulo, const FormularioVB& formulario);
    ~InterpreteVB();
    InterpreteVB(const InterpreteVB&) = delete;
    InterpreteVB& operator=(const InterpreteVB&) = delete;

    // Empty while everything ran; otherwise "línea N: reason: source text".
    const QString& error() const;
    bool valido() const { return error().isEmpty(); }

    // The user's routes into the box. Each answers false on a run-time error, and every change
    // of Text raises Change. While Locked is True, nothing the user does edits the box.
    //
    // A key with its code (1 to 255), typed into the box: it takes the focus back if some
    // SetFocus had moved it, as the user came back to type. KeyPress first, then what a one-line
    // TextBox does with the code the handler gave back: 0 nothing; 8 Backspace; 3 copy, 22 paste,
    // 24 cut, 26 undo; the other codes below 32 (Enter, Tab) nothing; the rest inserts the
    // character in place of the selection.
    bool teclear(int keyAscii);
    // Text put in without a key: Shift+Insert, the box's own context menu, or a drop on a box
    // whose OLEDropMode takes one. No KeyPress; the box takes the text up to its first line break.
    bool pegar(const QString& texto);
    // The code outside the handlers assigns Text: the caret goes to the start, Change fires.
    bool fijarTexto(const QString& texto);
    // A mouse button goes down on the box: MouseDown with Button (1 left, 2 right, 4 middle).
    bool pulsarRaton(int boton, int shift = 0);
    // The user selects with the mouse or the arrows: no event fires.
    void seleccionar(int inicio, int largo);

    QString texto() const;
    int selStart() const;
    int selLength() const;
    bool bloqueada() const;
    QString portapapeles() const;
    bool fijarPortapapeles(const QString& texto);

    // What the handlers did besides the box: the control with the focus (the box until some
    // SetFocus moved it), every SetFocus target in order, the messages and the Beep count.
    QString foco() const;
    const QStringList& enfoques() const;
    const QVector<MensajeVB>& mensajes() const;
    int pitidos() const;
    // How many Change events the box raised, handled or not, re-entrant ones included.
    int cambios() const;

private:
    struct Estado;
    std::unique_ptr<Estado> d;
};

} // namespace quertix::pruebas
