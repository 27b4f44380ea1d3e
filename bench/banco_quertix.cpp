// The program under measure. "arranque" is main.cpp's way to the window (its module loaded), ended once the
// window is idle; the other modes build the same window around the bench's scripted dialogs and time one
// command on it, printing "NAME_ns N" lines for bench/run to read.
//
//   banco_quertix arranque
//   banco_quertix generar HANDLERS ROUNDS
//   banco_quertix fusionar FORM_FILE
//   banco_quertix guardar TEXT_FILE BYTES

#include "DialogosGuion.h"
#include "Ocioso.h"

#include "app/ComandosArchivo.h"
#include "core/GenerarCodigo.h"
#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"
#include "terminal/Terminal.h"
#include "ui/Aplicacion.h"
#include "ui/CajaTextoRica.h"
#include "ui/frmQuertix.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using quertix::frmQuertix;
using quertix::PanelOpciones;

// main.cpp's way to the window (the module loaded, the window run in it), with the bench's way
// out once the window is idle.
int arranque(int argc, char* argv[]) {
    quertix::IgnorarLimiteDeTamano();
    if (!quertix::HayPantalla())
        return EXIT_FAILURE;
    return quertix::AbrirVentana(argc, argv, [](QObject* ventana) {
        new banco::AlQuedarOcioso(*qobject_cast<QWidget*>(ventana), [] { banco::informarOciosoYSalir(); });
    });
}

[[noreturn]] void fallar(const char* que) {
    std::fprintf(stderr, "banco_quertix: %s\n", que);
    std::exit(EXIT_FAILURE);
}

// The window as the user meets it, with the bench at the dialogs, a program folder without cue
// files (the cues are optional; the figures are about the commands' own work) and settings
// under the bench's own configuration folder.
struct Banco {
    QTemporaryDir carpeta;
    std::shared_ptr<banco::DialogosGuion> dialogos = std::make_shared<banco::DialogosGuion>();
    std::unique_ptr<frmQuertix> w;

    Banco() {
        quertix::Servicios s;
        s.dialogos = dialogos;
        s.carpetaPrograma = carpeta.path();
        s.nombreAplicacion = QStringLiteral("QuertixBanco");
        // The recovery file as the user has it, kept beside the bench's own files.
        s.carpetaRecuperacion = carpeta.filePath(QStringLiteral("estado"));
        w = std::make_unique<frmQuertix>(s);
        w->show();
        for (int i = 0; i < 500 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i) {
            banco::vaciarEventos();
            QThread::msleep(2);
        }
        if (!w->windowHandle() || !w->windowHandle()->isExposed())
            fallar("la ventana no llegó a mostrarse");
        banco::vaciarEventos();
    }
    ~Banco() {
        if (w)
            w->estado().bGuardado = true;
    }

    // Fills in the options of handler i the way a user varies them, then returns; the click
    // itself is left to the caller, which times it.
    void preparar(int i) {
        auto* nombre = w->findChild<QLineEdit*>(QStringLiteral("txtNombre"));
        if (!nombre)
            fallar("no hay txtNombre");
        nombre->setText(QStringLiteral("txtCampo%1").arg(i));
        w->panel().elegirTipo(i % 6);
        if (i % 2)
            w->panel().clicCasilla(PanelOpciones::Casilla::CopyPaste, true);
        if (i % 3 == 0)
            w->panel().clicCasilla(PanelOpciones::Casilla::Mensaje, true);
    }
    // One generation, with the repaint and everything else it leaves to the event loop.
    qint64 generar(int i) {
        preparar(i);
        const qsizetype antes = w->estado().cantidadNombres();
        const qint64 t0 = banco::ahoraNs();
        w->cmdGenerar_Click();
        banco::vaciarEventos();
        const qint64 t = banco::ahoraNs() - t0;
        if (w->estado().cantidadNombres() != antes + 1 || !dialogos->mensajes.isEmpty())
            fallar("una generación no se completó");
        return t;
    }
    void limpiar() {
        w->despachar(w->boton(9));
        banco::vaciarEventos();
        dialogos->mensajes.clear();
        if (!w->estado().sCodigo.isEmpty() || w->estado().cantidadNombres() != 0)
            fallar("Limpiar no vació el resultado");
    }
};

// Rounds alternate: one generation on an empty pane (after a first one that warmed the same
// paths, then Limpiar), one on the pane holding `cuantos` handlers.
int generar(int cuantos, int rondas) {
    Banco vacio;
    Banco lleno;
    vacio.generar(0);
    vacio.limpiar();
    for (int i = 0; i < cuantos; ++i)
        lleno.generar(i);
    // The figure is only worth something if the pane really holds every handler.
    auto* panel = lleno.w->findChild<quertix::CajaTextoRica*>(QStringLiteral("txtResultado"));
    if (!panel || panel->longitud() != lleno.w->estado().sCodigo.size())
        fallar("el panel no tiene todo el documento");
    for (int r = 0; r < rondas; ++r) {
        std::printf("vacio_ns %lld\n", static_cast<long long>(vacio.generar(r)));
        vacio.limpiar();
        std::printf("lleno_ns %lld\n", static_cast<long long>(lleno.generar(cuantos + r)));
    }
    return EXIT_SUCCESS;
}

int fusionar(const QString& ruta) {
    const qint64 antes = QFileInfo(ruta).size();
    Banco b;
    for (int i = 0; i < 3; ++i)
        b.generar(i);
    const qsizetype agregado = b.w->estado().sCodigo.size();
    b.dialogos->ruta = ruta;
    const qint64 t0 = banco::ahoraNs();
    b.w->despachar(b.w->boton(13));
    banco::vaciarEventos();
    const qint64 t = banco::ahoraNs() - t0;
    const auto& m = b.dialogos->mensajes;
    if (m.size() != 2 || !m.at(1).texto.startsWith(quertix::kFormularioExtendido) || !b.w->estado().bGuardado)
        fallar(m.isEmpty() ? "Guardar .frm no preguntó nada"
                           : qPrintable(QStringLiteral("Guardar .frm: ") + m.last().texto));
    // CR LF, the banner line, CR LF and the text: one byte a character.
    if (QFileInfo(ruta).size() != antes + 4 + quertix::kBannerQuertix.size() + agregado)
        fallar("el formulario no quedó con el tamaño esperado");
    std::printf("fusion_ns %lld\n", static_cast<long long>(t));
    return EXIT_SUCCESS;
}

// A pane text of generated handlers, as big as asked.
QString textoDeTamano(qint64 bytes) {
    QString texto;
    texto.reserve(bytes + 4096);
    for (int i = 0; texto.size() < bytes; ++i) {
        quertix::PedidoGeneracion p;
        p.sNombre = QStringLiteral("txtCampo%1").arg(i);
        p.sControlEnter = i % 2 ? QStringLiteral("cmdAceptar%1").arg(i) : QString();
        p.sAceptados = QStringLiteral("\"1234567890,-\"");
        p.bMensaje = i % 3 == 0;
        p.bNoCopiarPegar = i % 2 == 0;
        if (!texto.isEmpty())
            texto += QLatin1String("\r\n");
        texto += quertix::GenerarCodigo(p);
    }
    return texto;
}

int guardar(const QString& ruta, qint64 bytes) {
    Banco b;
    const QString texto = textoDeTamano(bytes);
    auto* panel = b.w->findChild<quertix::CajaTextoRica*>(QStringLiteral("txtResultado"));
    if (!panel)
        fallar("no hay txtResultado");
    panel->fijarTexto(texto);
    // The pane lays a long text out a piece at a time, on a timer, long after it is set; the
    // rest of that work is done now, so that none of it lands inside the timed save.
    panel->document()->documentLayout()->documentSize();
    banco::vaciarEventos();
    b.dialogos->ruta = ruta;
    const qint64 t0 = banco::ahoraNs();
    b.w->despachar(b.w->boton(11));
    banco::vaciarEventos();
    const qint64 t = banco::ahoraNs() - t0;
    if (!b.dialogos->mensajes.isEmpty())
        fallar(qPrintable(QStringLiteral("Guardar .txt: ") + b.dialogos->mensajes.last().texto));
    if (!b.w->estado().bGuardado || QFileInfo(ruta).size() != texto.size() + 2)
        fallar("el archivo de texto no quedó con el tamaño esperado");
    std::printf("guardado_ns %lld\n", static_cast<long long>(t));
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* modo = argc > 1 ? argv[1] : "";
    if (std::strcmp(modo, "arranque") == 0)
        return arranque(argc, argv);

    QApplication app(argc, argv);
    quertix::PrepararAplicacion(app);

    if (std::strcmp(modo, "generar") == 0 && argc == 4)
        return generar(std::atoi(argv[2]), std::atoi(argv[3]));
    if (std::strcmp(modo, "fusionar") == 0 && argc == 3)
        return fusionar(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(modo, "guardar") == 0 && argc == 4)
        return guardar(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    std::fprintf(stderr, "uso: %s arranque | generar HANDLERS RONDAS | fusionar FORMULARIO | guardar TXT BYTES\n",
                 argv[0]);
    return 2;
}
