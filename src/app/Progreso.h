#pragma once

#include <QString>

#include <functional>

namespace quertix {

// How far a long piece of work has gone, as the file layers report it: `hecho` of `total`
// (bytes, or characters; 0 of 0 when the total is not known yet). The answer is whether to go
// on: false stops the work, which then leaves every file as it was.
using Avance = std::function<bool(qint64 hecho, qint64 total)>;

// Long work as the user sees it: a progress indicator with a way to cancel, shown only when
// the work lasts long enough to be noticed. The window implements it with a progress dialog
// and lets its events run at each step (repaints, the close a signal asks for); the command
// tests with a double. Every call comes on the interface's thread.
class Progreso {
public:
    virtual ~Progreso() = default;
    // A new piece of work starts; `que` says what it is ("Leyendo el formulario...").
    virtual void empezar(const QString& que) = 0;
    // How far it is. False once the user cancelled, or the run is ending and the work must stop.
    virtual bool avanzar(qint64 hecho, qint64 total) = 0;
    // The work is over, done or cancelled: the indicator goes.
    virtual void terminar() = 0;
};

} // namespace quertix
