#pragma once

class QApplication;

namespace quertix {

// Names the application, puts EstiloQuertix in front of the style, and installs Qt's own
// Spanish texts (standard buttons, file dialogs), whatever the system language: the whole
// interface is Spanish.
void PrepararAplicacion(QApplication& app);

} // namespace quertix
