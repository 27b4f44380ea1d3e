#pragma once

#include <QString>

namespace quertix {

// Starts another program and lets it go: Quertix neither waits for it nor keeps track of
// it, and it goes on running after Quertix ends.
class Lanzador {
public:
    virtual ~Lanzador() = default;
    // Starts the program file at ruta, without arguments, in a normal window. False when it
    // could not be started (no such file, not a program, no permission).
    virtual bool lanzar(const QString& ruta) = 0;
};

// QProcess, detached. The new program's window opens as that program asks for it and the
// window manager gives it the focus, as with any program the user starts.
class LanzadorQt : public Lanzador {
public:
    bool lanzar(const QString& ruta) override;
};

} // namespace quertix
