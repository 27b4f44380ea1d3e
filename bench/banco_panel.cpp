// The result pane under load, in the real window with the bench's scripted dialogs: what a user
// waits for with many handlers in it. Each mode prints "NAME_ns N" lines (or "NAME N" counts)
// and checks that the work was really done.
//
//   banco_panel teclear HANDLERS KEYS        typing in a full pane: each key, and the longest
//                                            stall of the event loop meanwhile (the recovery
//                                            copy's timer included)
//   banco_panel editar HANDLERS ROUNDS       Generate right after a hand edit, against
//                                            Generate on an empty pane
//   banco_panel llenar BYTES                 the pane given a text of that size
//   banco_panel recuperar HANDLERS           a recovery copy of that many handlers restored
//                                            at start, answered Yes
//   banco_panel abrir FORM_FILE              "Abrir formulario..." on that file, against the
//                                            reader alone

#include "DialogosGuion.h"
#include "Ocioso.h"

#include "core/GenerarCodigo.h"
#include "files/Recuperacion.h"
#include "forms/LectorFormulario.h"
#include "ui/CajaTextoRica.h"
#include "ui/frmQuertix.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using quertix::CajaTextoRica;
using quertix::frmQuertix;

[[noreturn]] void fallar(const char* que) {
    std::fprintf(stderr, "banco_panel: %s\n", que);
    std::exit(EXIT_FAILURE);
}

// A pane text of generated handlers, as many as asked, as Generate would have joined them.
QString manejadores(int cuantos) {
    QString texto;
    for (int i = 0; i < cuantos; ++i) {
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

struct Banco {
    QTemporaryDir carpeta;
    std::shared_ptr<banco::DialogosGuion> dialogos = std::make_shared<banco::DialogosGuion>();
    std::unique_ptr<frmQuertix> w;
    CajaTextoRica* panel = nullptr;

    explicit Banco(const QString& estado = QString()) {
        quertix::Servicios s;
        s.dialogos = dialogos;
        s.carpetaPrograma = carpeta.path();
        s.nombreAplicacion = QStringLiteral("QuertixBanco");
        s.carpetaRecuperacion = estado.isEmpty() ? carpeta.filePath(QStringLiteral("estado")) : estado;
        w = std::make_unique<frmQuertix>(s);
        w->show();
        for (int i = 0; i < 500 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i) {
            banco::vaciarEventos();
            QThread::msleep(2);
        }
        banco::vaciarEventos();
        panel = w->findChild<CajaTextoRica*>(QStringLiteral("txtResultado"));
        if (!panel)
            fallar("no hay txtResultado");
    }
    ~Banco() {
        if (w)
            w->estado().bGuardado = true;
    }
    void generar(int i) {
        w->findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(QStringLiteral("txtCampo%1").arg(i));
        w->panel().elegirTipo(i % 6);
        const qsizetype antes = w->estado().cantidadNombres();
        w->cmdGenerar_Click();
        if (w->estado().cantidadNombres() != antes + 1)
            fallar("una generación no se completó");
    }
    void llenarGenerando(int cuantos) {
        for (int i = 0; i < cuantos; ++i) {
            generar(i);
            if (i % 64 == 0)
                banco::vaciarEventos();
        }
        panel->document()->documentLayout()->documentSize();
        banco::vaciarEventos();
        if (panel->texto() != w->estado().sCodigo)
            fallar("el panel no tiene todo el documento");
    }
};

int teclear(int cuantos, int teclas) {
    Banco b;
    b.llenarGenerando(cuantos);
    b.panel->setFocus();
    QTextCursor caret = b.panel->textCursor();
    caret.setPosition(b.panel->document()->characterCount() / 2);
    b.panel->setTextCursor(caret);
    banco::vaciarEventos();
    qint64 mayorTecla = 0;
    qint64 mayorPausa = 0;
    for (int k = 0; k < teclas; ++k) {
        const qint64 t0 = banco::ahoraNs();
        QTest::keyClick(b.panel, Qt::Key_X);
        banco::vaciarEventos();
        const qint64 t = banco::ahoraNs() - t0;
        mayorTecla = std::max(mayorTecla, t);
        std::printf("tecla_ns %lld\n", static_cast<long long>(t));
        // Between keys, as a typist leaves them: every pass of the loop is timed, so the
        // recovery copy's timer is caught where it runs.
        const qint64 hasta = banco::ahoraNs() + 60'000'000;
        while (banco::ahoraNs() < hasta) {
            const qint64 p0 = banco::ahoraNs();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            mayorPausa = std::max(mayorPausa, banco::ahoraNs() - p0);
            QThread::usleep(500);
        }
    }
    if (!b.panel->texto().contains(QStringLiteral("x")) || b.panel->textoDelPrograma())
        fallar("las teclas no llegaron al panel");
    std::printf("tecla_mayor_ns %lld\npausa_mayor_ns %lld\nlargo %lld\n", static_cast<long long>(mayorTecla),
                static_cast<long long>(mayorPausa), static_cast<long long>(b.panel->longitud()));
    return EXIT_SUCCESS;
}

int editar(int cuantos, int rondas) {
    Banco vacio;
    Banco lleno;
    lleno.llenarGenerando(cuantos);
    for (int r = 0; r < rondas; ++r) {
        vacio.w->estado().bGuardado = true;
        vacio.w->despachar(vacio.w->boton(9)); // Limpiar
        banco::vaciarEventos();
        vacio.generar(0);
        vacio.w->estado().bGuardado = true;
        vacio.w->despachar(vacio.w->boton(9));
        banco::vaciarEventos();
        qint64 t0 = banco::ahoraNs();
        vacio.generar(1);
        banco::vaciarEventos();
        std::printf("vacio_ns %lld\n", static_cast<long long>(banco::ahoraNs() - t0));

        // One key typed near the start of the full pane, then Generate.
        lleno.panel->setFocus();
        QTextCursor caret = lleno.panel->textCursor();
        caret.setPosition(10);
        lleno.panel->setTextCursor(caret);
        QTest::keyClick(lleno.panel, Qt::Key_Z);
        banco::vaciarEventos();
        if (lleno.panel->textoDelPrograma())
            fallar("la edición no llegó al panel");
        t0 = banco::ahoraNs();
        lleno.generar(cuantos + r);
        banco::vaciarEventos();
        std::printf("editado_ns %lld\n", static_cast<long long>(banco::ahoraNs() - t0));
        if (lleno.panel->texto() != lleno.w->estado().sCodigo)
            fallar("Generar no devolvió el panel al código generado");
    }
    return EXIT_SUCCESS;
}

int llenar(qint64 bytes) {
    Banco b;
    QString texto;
    for (int n = 1000; texto.size() < bytes; n *= 2)
        texto = manejadores(n);
    texto.truncate(bytes);
    const qint64 t0 = banco::ahoraNs();
    b.panel->fijarTexto(texto);
    banco::vaciarEventos();
    std::printf("llenar_ns %lld\n", static_cast<long long>(banco::ahoraNs() - t0));
    if (b.panel->longitud() != texto.size())
        fallar("el panel no tiene todo el texto");
    return EXIT_SUCCESS;
}

int recuperar(int cuantos) {
    QTemporaryDir estado;
    const quertix::CopiaRecuperacion dejada{manejadores(cuantos), {}};
    {
        quertix::GuardianRecuperacion anterior(estado.path());
        anterior.guardar(dejada);
        if (!anterior.esperar())
            fallar("no se pudo dejar la copia");
    }
    std::printf("bytes %lld\n", static_cast<long long>(quertix::SerializarRecuperacion(dejada).size()));
    const qint64 t0 = banco::ahoraNs();
    Banco b(estado.path());
    // The question comes once the window is up; the script answers Yes.
    while (b.dialogos->mensajes.isEmpty() && banco::ahoraNs() - t0 < 600'000'000'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (b.panel->longitud() != dejada.texto.size() && banco::ahoraNs() - t0 < 600'000'000'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("recuperar_ns %lld\n", static_cast<long long>(banco::ahoraNs() - t0));
    if (b.panel->texto() != dejada.texto)
        fallar("el panel no tiene la copia");
    return EXIT_SUCCESS;
}

int abrir(const QString& ruta) {
    qint64 t0 = banco::ahoraNs();
    const quertix::LecturaFormulario sola = quertix::LeerFormulario(ruta);
    std::printf("lector_ns %lld\n", static_cast<long long>(banco::ahoraNs() - t0));
    if (!sola.ok)
        fallar(qPrintable(sola.error));
    Banco b;
    b.dialogos->ruta = ruta;
    t0 = banco::ahoraNs();
    b.w->findChild<QAction*>(QStringLiteral("abrirFormulario"))->trigger();
    banco::vaciarEventos();
    std::printf("abrir_ns %lld\n", static_cast<long long>(banco::ahoraNs() - t0));
    if (!b.w->contexto().formulario)
        fallar("el formulario no quedó abierto");
    const auto* lista = b.w->findChild<QComboBox*>(QStringLiteral("cmbNombre"));
    if (!lista || lista->count() != sola.cantidadTextBoxes())
        fallar("la lista de nombres no tiene cada TextBox");
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto numero = [&](int i) { return argc > i ? QString::fromLocal8Bit(argv[i]).toLongLong() : 0; };
    if (modo == QLatin1String("teclear") && argc == 4)
        return teclear(int(numero(2)), int(numero(3)));
    if (modo == QLatin1String("editar") && argc == 4)
        return editar(int(numero(2)), int(numero(3)));
    if (modo == QLatin1String("llenar") && argc == 3)
        return llenar(numero(2));
    if (modo == QLatin1String("recuperar") && argc == 3)
        return recuperar(int(numero(2)));
    if (modo == QLatin1String("abrir") && argc == 3)
        return abrir(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "uso: banco_panel teclear|editar|llenar|recuperar|abrir ...\n");
    return 2;
}
