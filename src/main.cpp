#include "files/GuardoDatos.h"
#include "platform/SenalesCierre.h"
#include "ui/Aplicacion.h"
#include "ui/frmQuertix.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
    quertix::IgnorarLimiteDeTamano();
    // Before the display check and before Qt: --help and --version answer on any terminal.
    if (const auto salida = quertix::AtenderArgumentos(argc, argv))
        return *salida;
    if (!quertix::HayPantalla())
        return EXIT_FAILURE;
    QApplication app(argc, argv);
    quertix::PrepararAplicacion(app);
    quertix::frmQuertix ventana;
    quertix::SenalesCierre senales;
    QObject::connect(&senales, &quertix::SenalesCierre::pedida, &ventana, &quertix::frmQuertix::cerrarPorSenal);
    ventana.show();
    return app.exec();
}
