#pragma once

class QApplication;

namespace quertix {

// True when there is a display to open the window on; otherwise says so in one line on
// standard error, so that Qt does not abort with a long message.
bool HayPantalla();

// Names the application, puts EstiloQuertix in front of the style, and installs Qt's own
// Spanish texts (standard buttons, file dialogs), whatever the system language: the whole
// interface is Spanish.
void PrepararAplicacion(QApplication& app);

} // namespace quertix
