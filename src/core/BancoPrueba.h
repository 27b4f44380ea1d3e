#pragma once

#include "core/ConjuntoAceptado.h"

#include <QString>

namespace quertix {

// What the test bench shows for a sample: the text a TextBox with the generated handler
// would hold after those keys, and each dropped character once, in the order met.
struct ResultadoPrueba {
    QString aceptado;
    QString rechazados;
};

// The sample is the sequence of keys as typed or pasted: characters, Backspace as '\b',
// Enter as '\r'. Every key is decided by the accepted set's own admite(), the same rule
// the generated handler's literal encodes. Enter and the control codes insert nothing, as
// in a one-line TextBox; Backspace that passes removes the last character.
ResultadoPrueba ProbarTeclas(const ConjuntoAceptado& conjunto, const QString& teclas);

// The shape "Número bien formado" keeps, as the handler judges it key by key, and the
// decimal separator of the system the form runs on ("." or ",").
struct ReglasNumero {
    int decimales = 0; // 0: any
    QChar separador = QLatin1Char('.');
};
// The same, with the handler's number checks as well: a key the shape refuses is dropped and
// counted as rejected; "." or "," that passes becomes the separator.
ResultadoPrueba ProbarTeclas(const ConjuntoAceptado& conjunto, const QString& teclas, const ReglasNumero& numero);

// Whether "Número bien formado" applies to a set: digits with a decimal separator or a minus,
// and no letters.
bool AdmiteNumeroBienFormado(const ConjuntoAceptado& conjunto);
// Whether the handler and the bench check the number's form: the option ticked, and a set it
// applies to.
inline bool NumeroBienFormadoAplica(bool marcado, const ConjuntoAceptado& conjunto) {
    return marcado && AdmiteNumeroBienFormado(conjunto);
}

// What the same sample leaves in the generated TextBox by each way it can arrive. Typed, key
// by key (as ProbarTeclas); by Ctrl+V, whose key code 22 the KeyPress filter sees, and which
// pastes nothing when the filter drops it; and by Shift+Insert, the context menu or a drop,
// which no KeyPress ever sees. With the paste backstop the last two are cleaned by the
// Change handler, and code 22 passes.
struct RutasPrueba {
    QString tecleado;
    QString ctrlV;
    QString sinTecla;
    // True when that route lets a character the set does not accept into the box.
    bool ctrlVDejaPasar = false;
    bool sinTeclaDejaPasar = false;
    // The typed keys hold a Ctrl+Z, Ctrl+X or Ctrl+V that the filter lets through. The box
    // then undoes, cuts or pastes, which the bench does not play: its typed result is then
    // not a promise, and it says so.
    bool tecleadoSinSimular = false;
    // A set for numbers whose shape the handler does not keep ("Número bien formado" off), and a
    // sample that tries its minus or its decimal separator: the box takes them anywhere and as
    // often as they are typed, "123-45" and "1,2,3" alike.
    bool signoLibre = false;
    bool separadorLibre = false;
};
RutasPrueba ProbarRutas(const ConjuntoAceptado& conjunto, const QString& teclas, bool respaldo,
                        const ReglasNumero* numero = nullptr);

// The plain word on the routes: whether the typed result is no promise, a minus or separator
// taken anywhere without "Número bien formado", and which routes let rejected characters in
// (empty when there is nothing to say). Short enough for two lines.
QString AvisoRutas(const RutasPrueba& rutas);
// The advice that goes with it: to tick "Número bien formado" when the minus or the separator
// is taken anywhere; to tick the backstop, when a route lets rejected characters in and it is off.
QString ConsejoRutas(const RutasPrueba& rutas, bool respaldo);

// A character as the rejected list shows it: control characters as their visible symbols.
QString CaracterVisible(QChar c);

} // namespace quertix
