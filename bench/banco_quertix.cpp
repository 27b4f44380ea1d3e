// The program under measure. "arranque" is main.cpp's way to the window (its module loaded),
// ended once the window is idle, and "volcar" is the same start writing the idle window's
// widgets for the floor window (CopiaVentana.h). The other modes build the same window around
// the bench's scripted dialogs and time one command on it through the window's own widgets and
// commands, printing "NAME_ns N" lines for bench/run to read; each checks that the command did
// all its work, or the figure would be worth nothing.
//
//   banco_quertix arranque
//   banco_quertix volcar WINDOW_FILE
//   banco_quertix generar HANDLERS ROUNDS
//   banco_quertix manejadores HANDLERS ROUNDS KEYS
//   banco_quertix fusionar FORM_FILE
//   banco_quertix guardar TEXT_FILE BYTES
//   banco_quertix abrir FORM_FILE CONTROLS
//   banco_quertix pegar BYTES

#include "CopiaVentana.h"
#include "DialogosGuion.h"
#include "Ocioso.h"

#include "app/ComandosArchivo.h"
#include "core/GenerarCodigo.h"
#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"
#include "terminal/Terminal.h"
#include "ui/Aplicacion.h"
#include "ui/Comando.h"
#include "ui/frmQuertix.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using quertix::Comando;
using quertix::frmQuertix;
using quertix::PanelOpciones;

[[noreturn]] void fallar(const char* que) {
    std::fprintf(stderr, "banco_quertix: %s\n", que);
    std::exit(EXIT_FAILURE);
}

// Runs the loop, waiting for events, until `listo` holds, then runs it dry: a command that
// hands its work to another thread is done when its answer has come back, not when it returns.
// Fails after ten minutes: a wait that never ends would only hang the bench.
template <class Listo> void esperarHasta(Listo listo) {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    QTimer latido; // wakes the wait now and then, so that the clock is read
    latido.start(100);
    const qint64 limite = banco::ahoraNs() + 600'000'000'000LL;
    while (!listo()) {
        if (banco::ahoraNs() > limite)
            fallar("la orden no terminó en diez minutos");
        d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    banco::vaciarEventos();
}

// Runs the loop until nothing at all is left to do: a pane that lays a long text out a piece
// at a time is not ready until the last piece is laid. No bound: bench/run bounds the run.
void vaciarDelTodo() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    while (d->processEvents(QEventLoop::AllEvents)) {
    }
}

// Lets the loop run for a while, as it does between a user's actions.
void dejarCorrer(int ms) {
    QEventLoop bucle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Where "volcar" writes the idle window's widgets; nothing for "arranque".
const char* g_volcado = nullptr;

// main.cpp's way to the window (the module loaded, the window run in it), with the bench's way
// out once the window is idle; "volcar" writes the window's widgets first.
int arranque(int argc, char* argv[]) {
    quertix::IgnorarLimiteDeTamano();
    if (!quertix::HayPantalla())
        return EXIT_FAILURE;
    return quertix::AbrirVentana(argc, argv, [](QObject* objeto) {
        auto* ventana = qobject_cast<QMainWindow*>(objeto);
        if (!ventana)
            fallar("la ventana no es una QMainWindow");
        new banco::AlQuedarOcioso(*ventana, [ventana] {
            if (g_volcado) {
                QSaveFile archivo(QString::fromLocal8Bit(g_volcado));
                if (!archivo.open(QIODevice::WriteOnly))
                    fallar("no se pudo escribir el volcado de la ventana");
                QDataStream flujo(&archivo);
                banco::VolcarVentana(*ventana, flujo);
                if (flujo.status() != QDataStream::Ok || !archivo.commit())
                    fallar("no se pudo escribir el volcado de la ventana");
                std::printf("widgets %d\n", banco::ContarWidgets());
            }
            banco::informarOciosoYSalir();
        });
    });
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

    quertix::PanelResultado& panel() { return w->contexto().txtResultado; }
    // The pane's widget, found as a user's tools would find it.
    QWidget* widgetPanel() {
        auto* p = w->findChild<QWidget*>(QStringLiteral("txtResultado"));
        if (!p)
            fallar("no hay txtResultado");
        return p;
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
        esperarHasta([&] { return w->estado().cantidadNombres() != antes || !dialogos->mensajes.isEmpty(); });
        const qint64 t = banco::ahoraNs() - t0;
        if (w->estado().cantidadNombres() != antes + 1 || !dialogos->mensajes.isEmpty())
            fallar("una generación no se completó");
        return t;
    }
    // `cuantos` handlers generated as a script would, the loop let run every few of them.
    void llenar(int cuantos) {
        for (int i = 0; i < cuantos; ++i) {
            preparar(i);
            w->cmdGenerar_Click();
            if (i % 64 == 63)
                banco::vaciarEventos();
        }
        banco::vaciarEventos();
        if (w->estado().cantidadNombres() != cuantos || !dialogos->mensajes.isEmpty())
            fallar("no se generaron todos los manejadores");
        // The figure is only worth something if the pane really holds every handler.
        if (panel().longitud() != w->estado().sCodigo.size())
            fallar("el panel no tiene todo el documento");
    }
    void limpiar() {
        w->despachar(w->accion(Comando::Limpiar));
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
    if (lleno.panel().longitud() != lleno.w->estado().sCodigo.size())
        fallar("el panel no tiene todo el documento");
    for (int r = 0; r < rondas; ++r) {
        std::printf("vacio_ns %lld\n", static_cast<long long>(vacio.generar(r)));
        vacio.limpiar();
        std::printf("lleno_ns %lld\n", static_cast<long long>(lleno.generar(cuantos + r)));
    }
    return EXIT_SUCCESS;
}

// What the hand types into the pane: a line of Visual Basic a user adds to the code.
const char kTecleado[] = "    ' Revisado a mano: el codigo sigue igual salvo esta linea. ";

// `teclas` keys typed into the pane at a person's pace (one each 60 ms), with the caret at the
// end of the text. A probe that the loop runs every millisecond measures each stretch in
// which the loop could not come round: the longest is the stall the user feels, whatever
// causes it (the key itself, the repaint, or work a timer starts between keys). The run goes
// on for 0.8 s after the last key, past the recovery copy that the last keys schedule.
void teclear(Banco& b, int teclas) {
    QWidget* panel = b.widgetPanel();
    b.w->activateWindow();
    panel->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(panel, Qt::Key_End, Qt::ControlModifier);
    vaciarDelTodo();
    dejarCorrer(700);
    const qsizetype antes = b.panel().longitud();

    qint64 peor = 0;
    qint64 suma = 0;
    int largas = 0;
    int vueltas = 0;
    qint64 ultimo = banco::ahoraNs();
    const auto vuelta = [&] {
        const qint64 ahora = banco::ahoraNs();
        const qint64 tramo = ahora - ultimo;
        peor = std::max(peor, tramo);
        if (tramo > 16'000'000)
            ++largas;
        suma += tramo;
        ++vueltas;
        ultimo = ahora;
    };
    QTimer sonda;
    sonda.setTimerType(Qt::PreciseTimer);
    sonda.setInterval(1);
    QObject::connect(&sonda, &QTimer::timeout, vuelta);
    QEventLoop bucle;
    QTimer tecla;
    tecla.setTimerType(Qt::PreciseTimer);
    tecla.setInterval(60);
    int enviadas = 0;
    const int largo = static_cast<int>(std::strlen(kTecleado));
    QObject::connect(&tecla, &QTimer::timeout, [&] {
        if (enviadas < teclas)
            QTest::keyClick(panel, kTecleado[enviadas % largo]);
        else if (enviadas == teclas + 800 / 60)
            bucle.quit();
        ++enviadas;
    });
    const qint64 t0 = banco::ahoraNs();
    ultimo = t0;
    sonda.start();
    tecla.start();
    bucle.exec();
    const qint64 t = banco::ahoraNs() - t0;
    vaciarDelTodo();
    if (b.panel().longitud() != antes + teclas)
        fallar("el panel no recibió todas las teclas");
    std::printf("parada_ns %lld\nparadas_largas %d\ntramo_medio_ns %lld\ntecleo_ns %lld\n",
                static_cast<long long>(peor), largas, static_cast<long long>(vueltas ? suma / vueltas : 0),
                static_cast<long long>(t));
}

// A pane of `cuantos` handlers generated one by one: first the typing into it, then rounds of
// one Generate after one key typed by hand (where the caret stands), against one Generate on
// an empty pane; the pause after the hand's key lets the recovery copy it schedules go by.
int manejadores(int cuantos, int rondas, int teclas) {
    Banco vacio;
    Banco lleno;
    vacio.generar(0);
    vacio.limpiar();
    const qint64 t0 = banco::ahoraNs();
    lleno.llenar(cuantos);
    std::printf("llenado_ns %lld\nlongitud %lld\n", static_cast<long long>(banco::ahoraNs() - t0),
                static_cast<long long>(lleno.panel().longitud()));
    std::fflush(stdout);
    teclear(lleno, teclas);
    QWidget* panel = lleno.widgetPanel();
    for (int r = 0; r < rondas; ++r) {
        std::printf("vacio_ns %lld\n", static_cast<long long>(vacio.generar(r)));
        vacio.limpiar();
        panel->setFocus(Qt::OtherFocusReason);
        const qsizetype antes = lleno.panel().longitud();
        QTest::keyClick(panel, 'x');
        vaciarDelTodo();
        if (lleno.panel().longitud() != antes + 1 || lleno.panel().textoDelPrograma())
            fallar("la tecla no llegó al panel");
        dejarCorrer(700);
        std::printf("editado_ns %lld\n", static_cast<long long>(lleno.generar(cuantos + r)));
        std::fflush(stdout);
        if (lleno.panel().texto() != lleno.w->estado().sCodigo)
            fallar("Generar no dejó en el panel el documento");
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
    const auto& m = b.dialogos->mensajes;
    const qint64 t0 = banco::ahoraNs();
    b.w->despachar(b.w->accion(Comando::GuardarFrm));
    // The warning, then the outcome.
    esperarHasta([&] { return m.size() >= 2 || (m.size() == 1 && m.at(0).botones == quertix::Botones::Aceptar); });
    const qint64 t = banco::ahoraNs() - t0;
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
    b.panel().fijarTexto(texto);
    // A pane may lay a long text out a piece at a time, long after it is set; the rest of that
    // work is done now, so that none of it lands inside the timed save.
    vaciarDelTodo();
    b.dialogos->ruta = ruta;
    const qint64 t0 = banco::ahoraNs();
    b.w->despachar(b.w->accion(Comando::GuardarTxt));
    esperarHasta([&] { return b.w->estado().bGuardado || !b.dialogos->mensajes.isEmpty(); });
    const qint64 t = banco::ahoraNs() - t0;
    if (!b.dialogos->mensajes.isEmpty())
        fallar(qPrintable(QStringLiteral("Guardar .txt: ") + b.dialogos->mensajes.last().texto));
    if (!b.w->estado().bGuardado || QFileInfo(ruta).size() != texto.size() + 2)
        fallar("el archivo de texto no quedó con el tamaño esperado");
    std::printf("guardado_ns %lld\n", static_cast<long long>(t));
    return EXIT_SUCCESS;
}

// "Abrir .frm" on a form file: from the click to the window idle with the form open, its
// controls offered in the name fields.
int abrir(const QString& ruta, qsizetype controles) {
    Banco b;
    b.dialogos->ruta = ruta;
    const quertix::Contexto& c = b.w->contexto();
    const qint64 t0 = banco::ahoraNs();
    b.w->despachar(b.w->accion(Comando::AbrirFrm));
    esperarHasta([&] { return (c.formulario && c.formulario->ruta == ruta) || !b.dialogos->mensajes.isEmpty(); });
    const qint64 t = banco::ahoraNs() - t0;
    if (!b.dialogos->mensajes.isEmpty())
        fallar(qPrintable(QStringLiteral("Abrir .frm: ") + b.dialogos->mensajes.last().texto));
    if (c.formulario->lectura.controles.size() != controles)
        fallar("el formulario abierto no tiene todos sus controles");
    std::printf("apertura_ns %lld\n", static_cast<long long>(t));
    return EXIT_SUCCESS;
}

// A text of `bytes` pasted into the empty pane with Ctrl+V: from the key to the pane holding
// all of it, laid out and painted, and nothing left for the loop to do.
int pegar(qint64 bytes) {
    Banco b;
    const QString texto = textoDeTamano(bytes);
    QGuiApplication::clipboard()->setText(texto);
    QWidget* panel = b.widgetPanel();
    b.w->activateWindow();
    panel->setFocus(Qt::OtherFocusReason);
    vaciarDelTodo();
    const qint64 t0 = banco::ahoraNs();
    QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
    esperarHasta([&] { return b.panel().longitud() >= texto.size(); });
    vaciarDelTodo();
    const qint64 t = banco::ahoraNs() - t0;
    if (b.panel().longitud() != texto.size())
        fallar("el panel no recibió todo lo pegado");
    std::printf("pegado_ns %lld\n", static_cast<long long>(t));
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* modo = argc > 1 ? argv[1] : "";
    // Qt is left only the program's name, as the program starts without arguments.
    if (std::strcmp(modo, "arranque") == 0 && argc == 2)
        return arranque(1, argv);
    if (std::strcmp(modo, "volcar") == 0 && argc == 3) {
        g_volcado = argv[2];
        return arranque(1, argv);
    }

    QApplication app(argc, argv);
    quertix::PrepararAplicacion(app);

    if (std::strcmp(modo, "generar") == 0 && argc == 4)
        return generar(std::atoi(argv[2]), std::atoi(argv[3]));
    if (std::strcmp(modo, "manejadores") == 0 && argc == 5)
        return manejadores(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (std::strcmp(modo, "fusionar") == 0 && argc == 3)
        return fusionar(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(modo, "guardar") == 0 && argc == 4)
        return guardar(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    if (std::strcmp(modo, "abrir") == 0 && argc == 4)
        return abrir(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    if (std::strcmp(modo, "pegar") == 0 && argc == 3)
        return pegar(std::atoll(argv[2]));
    std::fprintf(stderr,
                 "uso: %s arranque | volcar VENTANA | generar MANEJADORES RONDAS | manejadores MANEJADORES RONDAS "
                 "TECLAS | fusionar FORMULARIO | guardar TXT BYTES | abrir FORMULARIO CONTROLES | pegar BYTES\n",
                 argv[0]);
    return 2;
}
