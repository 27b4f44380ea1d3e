#pragma once

#include "generator/ConjuntoAceptado.h"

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

// A character as the rejected list shows it: control characters as their visible symbols.
QString CaracterVisible(QChar c);

} // namespace quertix
