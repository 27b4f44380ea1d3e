#include "files/VolcadoDiferido.h"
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
    const int salida = app.exec();
    // A file saved just before closing is on the disk before the process ends.
    quertix::EsperarVolcados();
    return salida;
}
