// The window as a module of its own: the program loads it only when it is to show the window,
// so that its terminal paths never load Qt Widgets, Qt Gui or the desktop libraries they bring.

#include "platform/SenalesCierre.h"
#include "ui/Aplicacion.h"
#include "ui/frmQuertix.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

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
    // The form the program was started with (the terminal let only one .frm through), once the
    // window is up, as Abrir .frm opens one.
    const QStringList argumentos = app.arguments();
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (!a.startsWith(QLatin1Char('-')) && a.endsWith(QLatin1String(".frm"), Qt::CaseInsensitive)) {
            const QString ruta = QDir::fromNativeSeparators(QFileInfo(a).absoluteFilePath());
            QTimer::singleShot(0, &ventana, [&ventana, ruta] { ventana.abrirFormularioDe(ruta); });
            break;
        }
    }
    return app.exec();
}
