// The window as a module of its own: the program loads it only when it is to show the window,
// so that its terminal paths never load Qt Widgets, Qt Gui or the desktop libraries they bring.

#include "platform/SenalesCierre.h"
#include "ui/Aplicacion.h"
#include "ui/frmQuertix.h"

#include <QApplication>

// What terminal/Terminal.h calls AlAbrirVentana.
using AlAbrirVentana = void (*)(QObject* ventana);

extern "C" Q_DECL_EXPORT int quertix_abrir_ventana(int argc, char** argv, AlAbrirVentana alAbrir) {
    // QApplication keeps a reference to the count for its whole life.
    static int cuenta = argc;
    QApplication app(cuenta, argv);
    quertix::PrepararAplicacion(app);
    quertix::frmQuertix ventana;
    quertix::SenalesCierre senales;
    QObject::connect(&senales, &quertix::SenalesCierre::pedida, &ventana, &quertix::frmQuertix::cerrarPorSenal);
    if (alAbrir)
        alAbrir(&ventana);
    ventana.show();
    return app.exec();
}
