// The floor of the start-up figures: the barest window of the same Qt, shown, painted and
// left idle, then ended the same way the measured program is.

#include "Ocioso.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.resize(792, 540);
    banco::AlQuedarOcioso salida(ventana, [] { banco::informarOciosoYSalir(); });
    ventana.show();
    return app.exec();
}
