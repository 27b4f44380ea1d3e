#include "ui/frmQuertix.h"

#include "app/Arranque.h"
#include "app/AvisoRespaldos.h"
#include "app/ComandoGenerar.h"
#include "app/ComandosApariencia.h"
#include "app/ComandosArchivo.h"
#include "app/Configuracion.h"
#include "core/CamposNombre.h"
#include "files/Recuperacion.h"
#include "platform/ServiciosSistema.h"
#include "ui/CajaManual.h"
#include "ui/CajaNombre.h"
#include "ui/CajaPrueba.h"
#include "ui/CajaTextoRica.h"
#include "ui/Controles.h"
#include "ui/DialogosQt.h"
#include "ui/Iconos.h"
#include "ui/PanelVentana.h"
#include "ui/ProgresoVentana.h"
#include "ui/frmAbout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace quertix {

using namespace controles;

namespace {

// What the settings store found (a file set aside, a path it cannot write) goes to the status
// line, once: no dialog holds up a start or a close for it.
void MostrarAvisoAlmacen(QStatusBar* barra, AlmacenConfiguracion& almacen) {
    const QString aviso = almacen.tomarAviso();
    if (!aviso.isEmpty())
        barra->showMessage(aviso, 20000);
}

} // namespace

frmQuertix::frmQuertix(Servicios servicios, QWidget* padre) : QMainWindow(padre), m_servicios(std::move(servicios)) {
    if (!m_servicios.dialogos)
        m_servicios.dialogos = std::make_shared<DialogosQt>(this);
    if (!m_servicios.sonido)
        m_servicios.sonido = std::make_shared<ReproductorQt>();
    if (!m_servicios.almacen)
        m_servicios.almacen = AlmacenDelSistema();
    if (!m_servicios.registro)
        m_servicios.registro = RegistroDelSistema();
    if (!m_servicios.lanzador)
        m_servicios.lanzador = std::make_shared<LanzadorQt>();
    if (m_servicios.carpetaPrograma.isEmpty())
        m_servicios.carpetaPrograma = QCoreApplication::applicationDirPath();
    if (m_servicios.nombreAplicacion.isEmpty())
        m_servicios.nombreAplicacion = NombreAplicacion();
    construir();
    m_panelVentana = std::make_unique<PanelVentana>(*txtResultado, *txtFont);
    m_campoNombre = std::make_unique<CampoVentana>(*txtNombre);
    m_campoEnter = std::make_unique<CampoVentana>(*txtEnter);
    m_contexto = std::unique_ptr<Contexto>(
        new Contexto{m_estado, *m_panelVentana, *m_servicios.dialogos, *m_servicios.sonido, m_cdGuardar});
    m_contexto->alCambiarFormulario = [this] { mostrarFormulario(); };
    // Long work stops when the run ends in order meanwhile (a signal): the close has written
    // what it must, and no file is left half done.
    if (!m_servicios.progreso)
        m_servicios.progreso =
            std::make_shared<ProgresoVentana>(*this, [this] { return m_recuperacion && m_recuperacion->sellado(); });
    m_contexto->progreso = m_servicios.progreso.get();
    m_recuperacion =
        std::make_unique<GuardianRecuperacion>(m_servicios.carpetaRecuperacion.value_or(CarpetaRecuperacion()));
    // A copy that cannot be kept is said in the status line, from the worker through the loop.
    m_recuperacion->alFallar([this](const QString& motivo) {
        QMetaObject::invokeMethod(
            this, [this, motivo] { statusBar()->showMessage(motivo, 20000); }, Qt::QueuedConnection);
    });
    m_temporizadorRecuperacion = new QTimer(this);
    m_temporizadorRecuperacion->setSingleShot(true);
    // Not restarted by each change: while the pane keeps changing, the file is still never
    // more than this far behind it.
    m_temporizadorRecuperacion->setInterval(500);
    connect(m_temporizadorRecuperacion, &QTimer::timeout, this, &frmQuertix::actualizarRecuperacion);
    conectar();
    arrancar();
    // Once the window is up: a status-line message shown before would not hide the form's label
    // under it, and the question comes in front of the window.
    QTimer::singleShot(0, this, [this] {
        MostrarAvisoAlmacen(statusBar(), *m_servicios.almacen);
        ofrecerRecuperacion();
    });
}

frmQuertix::~frmQuertix() {
    // The controls go after this body, in QWidget's destructor, and the focus leaving a name field
    // as it goes would still call handlers that read members no longer there: nothing a control
    // says from here on reaches the window.
    for (QObject* hijo : findChildren<QObject*>())
        hijo->disconnect(this);
}

QAction* frmQuertix::boton(int indice) const {
    if (indice < 1 || indice > static_cast<int>(m_botones.size()))
        return nullptr;
    return m_botones[static_cast<size_t>(indice - 1)];
}

void frmQuertix::conectar() {
    using C = PanelOpciones::Casilla;
    using O = PanelOpciones::Opcion;
    const std::pair<QAbstractButton*, C> casillas[] = {{chkLetras, C::Letras},         {chkTilde, C::Tilde},
                                                       {chkEspacios, C::Espacios},     {chkNumeros, C::Numeros},
                                                       {chkOperadores, C::Operadores}, {chkLiterales, C::Literales},
                                                       {chkCopyPaste, C::CopyPaste},   {chkMensaje, C::Mensaje}};
    for (const auto& [w, c] : casillas) {
        connect(w, &QAbstractButton::clicked, this, [this, c = c](bool marcada) {
            m_panel.clicCasilla(c, marcada);
            sincronizarPanel();
        });
    }
    const std::pair<QAbstractButton*, O> opciones[] = {
        {optAuto, O::Auto}, {optManual, O::Manual}, {optMayMin, O::MayMin}, {optMay, O::May}, {optMin, O::Min}};
    for (const auto& [w, o] : opciones) {
        connect(w, &QAbstractButton::clicked, this, [this, o = o] {
            m_panel.elegirOpcion(o);
            sincronizarPanel();
        });
    }
    connect(cmbTipos, &QComboBox::activated, this, [this](int i) {
        m_panel.elegirTipo(i);
        sincronizarPanel();
    });
    connect(txtManual, &CajaManual::cambio, this, [this](const QString& t) {
        m_panel.cambiarManual(t);
        actualizarBanco();
    });
    connect(txtProbar, &CajaPrueba::teclasCambiadas, this, &frmQuertix::actualizarBanco);
    connect(txtManual, &CajaManual::enterPresionado, this, [this] { txtEnter->setFocus(Qt::OtherFocusReason); });
    connect(txtEnter, &CajaNombre::enterParaGenerar, this, [this] { cmdGenerar->setFocus(Qt::OtherFocusReason); });
    // What a name field refuses is said where it does not hold up the typing.
    for (CajaNombre* campo : {txtNombre, txtEnter})
        connect(campo, &CajaNombre::rechazo, this,
                [this](const QString& motivo) { statusBar()->showMessage(motivo, 6000); });
    // The check runs once the event that moved the focus is over: a message box opened in the
    // middle of a mouse press would leave the pressed button stuck down. It checks the name
    // as it was when the focus left, so a name that Generate then moves in waits for its turn.
    connect(txtNombre, &CajaNombre::perdioFoco, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this, nombre = txtNombre->text()] {
                if (txtNombre->text() == nombre)
                    txtNombre_LostFocus();
            },
            Qt::QueuedConnection);
    });
    connect(cmdGenerar, &QPushButton::clicked, this, &frmQuertix::cmdGenerar_Click);
    connect(chkNumeroBienFormado, &QAbstractButton::toggled, this, [this](bool si) {
        m_estado.bNumeroBienFormado = si;
        actualizarBanco();
    });
    connect(spnDecimales, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        // "1 decimal", "2 decimales": the box says it as a person would.
        spnDecimales->setSuffix(n == 1 ? QStringLiteral(" decimal") : QStringLiteral(" decimales"));
        m_estado.iDecimales = n;
        actualizarBanco();
    });
    connect(chkFiltrarPegado, &QAbstractButton::toggled, this, [this](bool si) {
        m_estado.bFiltrarPegado = si;
        actualizarBanco();
    });
    connect(txtResultado, &CajaTextoRica::cambio, this, &frmQuertix::txtResultado_Change);
    connect(txtResultado, &CajaTextoRica::cambio, this, &frmQuertix::programarRecuperacion);
    // However the run ends from outside, the settings and the unsaved pane are on the disk
    // first: the session asking to save (logout) and the loop told to end.
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        guardarAjustes();
        actualizarRecuperacion();
        m_recuperacion->esperar();
    });
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmQuertix::cerrarEnOrden);
}

void frmQuertix::arrancar() {
    GanchosArranque g;
    g.cargarConfiguracion = [this] {
        CargarConfiguracion(*m_contexto, *m_servicios.almacen, m_servicios.nombreAplicacion);
        CargarOpciones(m_estado, *m_servicios.almacen, m_servicios.nombreAplicacion);
        const QSignalBlocker bloqueo(chkFiltrarPegado);
        chkFiltrarPegado->setChecked(m_estado.bFiltrarPegado);
    };
    g.fuenteArial = [this] {
        QFont f = txtResultado->font();
        f.setFamily(QStringLiteral("Arial"));
        txtResultado->setFont(f);
    };
    g.seleccionarAuto = [this] {
        m_panel.seleccionarOpcion(PanelOpciones::Opcion::Auto);
        sincronizarPanel();
    };
    g.carpetaDialogos = [this](const QString& carpeta) { m_cdGuardar.carpetaInicial = carpeta; };
    g.fuentePredeterminada = [] { FuentePredeterminada(); };
    EjecutarArranque(m_estado, m_servicios.carpetaPrograma, g);
    // From here on, a close stores only what this run changes.
    RecordarAjustes(*m_contexto);
}

void frmQuertix::cmdGenerar_Click() {
    const qsizetype antes = m_estado.sCodigo.size();
    ComandoGenerar(*m_contexto, m_panel, *m_campoNombre, *m_campoEnter);
    sincronizarPanel();
    // Generated: the next TextBox's name is what comes next. A refusal has put the focus on
    // the field to mend already.
    if (m_estado.sCodigo.size() != antes)
        txtNombre->setFocus(Qt::OtherFocusReason);
    programarRecuperacion();
}

void frmQuertix::guardarAjustes() {
    const QString aviso = GuardarAjustesAlCerrar(*m_contexto, *m_servicios.almacen, m_servicios.nombreAplicacion);
    if (!aviso.isEmpty())
        statusBar()->showMessage(aviso, 20000);
}

void frmQuertix::programarRecuperacion() {
    if (!m_temporizadorRecuperacion->isActive())
        m_temporizadorRecuperacion->start();
}

void frmQuertix::actualizarRecuperacion() {
    m_temporizadorRecuperacion->stop();
    SeguirPanel(*m_contexto, *m_recuperacion);
}

void frmQuertix::terminarRecuperacion(bool conservar) {
    m_temporizadorRecuperacion->stop();
    TerminarRecuperacion(*m_contexto, *m_recuperacion, conservar);
}

void frmQuertix::ofrecerRecuperacion() {
    AvisarRespaldosPendientes(*m_contexto, CarpetaRespaldos());
    if (const auto hallada = BuscarRecuperacion(m_recuperacion->carpeta()))
        OfrecerRecuperacion(*m_contexto, *hallada, *m_recuperacion);
}

bool frmQuertix::cerrarEnOrden() {
    if (m_recuperacion->sellado())
        return false;
    guardarAjustes();
    terminarRecuperacion(true);
    return true;
}

void frmQuertix::abrirFormularioDe(const QString& ruta) {
    ComandoAbrirFormularioDe(*m_contexto, ruta);
}

void frmQuertix::cerrarPorSenal(int senal) {
    if (!cerrarEnOrden())
        return;
    // Every loop ends, a box's or a dialog's included; whatever they answer changes nothing now.
    QCoreApplication::exit(128 + senal);
}

void frmQuertix::txtResultado_Change() {
    const bool vacio = txtResultado->vacioSinEspacios();
    for (Comando c : {Comando::Limpiar, Comando::GuardarTxt, Comando::GuardarFrm})
        accion(c)->setEnabled(!vacio);
    guardar->setEnabled(!vacio);
    limpiar->setEnabled(!vacio);
    const QString nombre = txtFont->text();
    if (!nombre.isEmpty() && txtResultado->font().family() != nombre) {
        QFont f = txtResultado->font();
        f.setFamily(nombre);
        txtResultado->setFont(f);
    }
}

void frmQuertix::txtNombre_LostFocus() {
    if (!NombreYaGenerado(m_estado, txtNombre->text()))
        return;
    m_servicios.dialogos->mensaje(MensajeNombreDuplicado());
    txtNombre->clear();
    txtNombre->setFocus(Qt::OtherFocusReason);
}

void frmQuertix::acercaQuertix_Click() {
    AbrirAcerca(*m_contexto, this, *m_servicios.registro, *m_servicios.lanzador);
}

void frmQuertix::closeEvent(QCloseEvent* evento) {
    // Already closed in order (a signal, the end of the session): nothing left to ask.
    if (m_recuperacion->sellado()) {
        evento->accept();
        return;
    }
    // The look is stored on every close request, also when the guard then keeps the window.
    guardarAjustes();
    if (!GuardiaCierre(*m_contexto)) {
        evento->ignore();
        programarRecuperacion();
        return;
    }
    // Saved, or the user chose not to: nothing is left for a next start to offer.
    terminarRecuperacion(false);
    m_estado.colNombres.reset();
    evento->accept();
}

} // namespace quertix
