// Six stored texts, as the settings store would hand them back, read by start-up into a real
// result pane and name box (offscreen). Whatever they hold, start-up completes with a look the
// pane can show, takes every well-formed value, and the look it writes back reads back the same.

#include "fuzz/Propiedades.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
int g_argc = 1;
char g_nombre[] = "fuzz_configuracion";
char* g_argv[] = {g_nombre, nullptr};

// Qt's warnings about odd font names are expected here and would only slow the run down; a
// fatal message still ends it as a finding.
void callar(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(callar);
    static QApplication app(g_argc, g_argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    using namespace quertix;
    const QStringList valores =
        pruebas::EntradaConfiguracion(QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano)));
    const QString fallo = pruebas::ComprobarCargaConfiguracion(valores);
    if (!fallo.isEmpty()) {
        std::fprintf(stderr, "configuración: %s\n", qPrintable(fallo));
        std::abort();
    }
    return 0;
}
