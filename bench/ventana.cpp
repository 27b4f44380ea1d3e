// The floor of the start-up figures that counts the window's widgets: the copy of Quertix's
// window that "banco_quertix volcar" wrote (CopiaVentana.h), built from plain Qt widgets with
// none of the program's logic, shown, painted and left idle, then ended the same way the
// measured program is. Before the start-up line it says how many widgets it holds and how many
// the original held ("widgets N", "original M"), so that a copy that falls short is seen, and
// how long building it from the file took ("copia_ns N").
//
//   banco_ventana WINDOW_FILE

#include "CopiaVentana.h"
#include "Ocioso.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s VENTANA\n", argv[0]);
        return 2;
    }
    QFile archivo(QString::fromLocal8Bit(argv[1]));
    if (!archivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "banco_ventana: %s: %s\n", argv[1], qPrintable(archivo.errorString()));
        return EXIT_FAILURE;
    }
    const qint64 t0 = banco::ahoraNs();
    QDataStream entrada(&archivo);
    int original = 0;
    const std::unique_ptr<QMainWindow> ventana = banco::CopiarVentana(entrada, &original);
    if (!ventana)
        return EXIT_FAILURE;
    // What the floor pays that the window does not: reading its description and building from it.
    const qint64 copia = banco::ahoraNs() - t0;
    banco::AlQuedarOcioso salida(*ventana, [original, copia] {
        std::printf("widgets %d\noriginal %d\ncopia_ns %lld\n", banco::ContarWidgets(), original,
                    static_cast<long long>(copia));
        banco::informarOciosoYSalir();
    });
    ventana->show();
    return app.exec();
}
