#include "ui/Aplicacion.h"
#include "ui/frmQuertix.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
    if (!quertix::HayPantalla())
        return EXIT_FAILURE;
    QApplication app(argc, argv);
    quertix::PrepararAplicacion(app);
    quertix::frmQuertix ventana;
    ventana.show();
    return app.exec();
}
