// The form reader on one file, timed from the call to its answer: "lectura_ns N", then what it
// found ("controles N", "textboxes N", "procedimientos N"), so that bench/run can check that
// the read did all its work. No window, no event loop: the reader needs Qt Core only.
//
//   banco_formulario FORM_FILE

#include "Ocioso.h"

#include "forms/LectorFormulario.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s FORMULARIO\n", argv[0]);
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const qint64 t0 = banco::ahoraNs();
    const quertix::LecturaFormulario r = quertix::LeerFormulario(ruta);
    const qint64 t = banco::ahoraNs() - t0;
    if (!r.ok) {
        std::fprintf(stderr, "banco_formulario: %s\n", qPrintable(r.error));
        return EXIT_FAILURE;
    }
    std::printf("lectura_ns %lld\ncontroles %lld\ntextboxes %d\nprocedimientos %lld\n", t,
                static_cast<long long>(r.controles.size()), r.cantidadTextBoxes(),
                static_cast<long long>(r.procedimientos.size()));
    return EXIT_SUCCESS;
}
