// The program as main() starts it (real dialogs, the real settings store, the recovery file
// in the user's state folder, the signals caught), with one handler generated and not saved.
// Prints "listo" once it is waiting; with "pregunta", once the close's question is up, so that
// a signal arrives while a box waits for an answer; with "fin", its event loop is ended from
// within, without a close of the window.

#include "platform/SenalesCierre.h"
#include "ui/Aplicacion.h"
#include "ui/frmQuertix.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool pregunta = argc > 1 && std::strcmp(argv[1], "pregunta") == 0;
    const bool fin = argc > 1 && std::strcmp(argv[1], "fin") == 0;
    QApplication app(argc, argv);
    quertix::PrepararAplicacion(app);
    quertix::frmQuertix ventana;
    quertix::SenalesCierre senales;
    QObject::connect(&senales, &quertix::SenalesCierre::pedida, &ventana, &quertix::frmQuertix::cerrarPorSenal);
    ventana.show();
    const auto listo = [] {
        std::printf("listo\n");
        std::fflush(stdout);
    };
    QTimer::singleShot(0, &ventana, [&] {
        ventana.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(QStringLiteral("txtPrecio"));
        ventana.panel().elegirTipo(1);
        ventana.cmdGenerar_Click();
        if (fin) {
            listo();
            QCoreApplication::exit(0);
            return;
        }
        if (!pregunta) {
            listo();
            return;
        }
        auto* espera = new QTimer(&ventana);
        QObject::connect(espera, &QTimer::timeout, &ventana, [espera, listo] {
            if (QApplication::activeModalWidget()) {
                espera->stop();
                listo();
            }
        });
        espera->start(10);
        ventana.close();
    });
    return app.exec();
}
