#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace quertix {

// The answer to a command line that asks for no window: the exit status and what goes to
// standard output and to standard error.
struct RespuestaTerminal {
    int estado = 0;
    QString salida;
    QString errores;
};

// Reads the arguments after the program's name, before QApplication exists: --help and
// --version are answered without a display, and anything the program does not take is
// refused with status 2 instead of being silently ignored. Qt's own options (-style,
// -platform, ...) are let through for QApplication. Nothing when the window is to open.
std::optional<RespuestaTerminal> LeerArgumentos(const QStringList& argumentos);

// LeerArgumentos on the real command line, with its answer printed: the exit status when
// the program is to end here.
std::optional<int> AtenderArgumentos(int argc, char* argv[]);

// True when there is a display to open the window on; otherwise says so in one line on
// standard error, so that Qt does not abort with a long message.
bool HayPantalla();

// Names the application, puts EstiloQuertix in front of the style, and installs Qt's own
// Spanish texts (standard buttons, file dialogs), whatever the system language: the whole
// interface is Spanish.
void PrepararAplicacion(QApplication& app);

} // namespace quertix
