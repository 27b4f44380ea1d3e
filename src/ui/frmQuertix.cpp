#include "ui/frmQuertix.h"

#include "appearance/ComandosApariencia.h"
#include "appearance/Configuracion.h"
#include "files/ComandosArchivo.h"
#include "files/Recuperacion.h"
#include "generator/BancoPrueba.h"
#include "generator/CamposNombre.h"
#include "generator/ConjuntoAceptado.h"
#include "generator/ComandoGenerar.h"
#include "model/Arranque.h"
#include "model/OfertaControles.h"
#include "platform/CajaTextoRica.h"
#include "ui/CajaManual.h"
#include "ui/CajaNombre.h"
#include "ui/CajaPrueba.h"
#include "ui/Iconos.h"
#include "ui/frmAbout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QLocale>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace quertix {
namespace {

QFont Fuente(const QString& familia, double puntos, bool negrita = false) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}
QFont FuenteControl() { return Fuente(QStringLiteral("Arial"), 8.25); }

QString T(const char16_t* texto) { return QString::fromUtf16(texto); }

// The controls take the font of the window's central part (FuenteControl) from their
// parents as they are made; only those with another font set one of their own. A font set
// on each control instead would make every one of them lay its text out again.
template <typename W> W* Control(W* w, const char* nombre, const QString& accesible = QString()) {
    w->setObjectName(QLatin1String(nombre));
    if (!accesible.isEmpty())
        w->setAccessibleName(accesible);
    return w;
}

QCheckBox* Casilla(const char* nombre, const QString& texto, QWidget* padre) {
    return Control(new QCheckBox(texto, padre), nombre, texto);
}

QRadioButton* Opcion(const char* nombre, const QString& texto, QWidget* padre, QButtonGroup* grupo) {
    auto* o = Control(new QRadioButton(texto, padre), nombre, texto);
    // Left auto-exclusive, which is what makes a screen reader hear an option button and not a
    // check box; the group it joins decides what it excludes, since the two options of the
    // mode sit in different frames and the frame of the case options holds more than them.
    // Which option is selected is still the panel's business (sincronizarPanel).
    grupo->addButton(o);
    return o;
}

// A list of the open form's controls in two columns, the name and what it is: wide enough for
// both, one line each, no tree to open.
QTreeView* VistaDeControles(QWidget* padre) {
    auto* vista = new QTreeView(padre);
    vista->setHeaderHidden(true);
    vista->setRootIsDecorated(false);
    vista->setItemsExpandable(false);
    vista->setUniformRowHeights(true);
    vista->setAllColumnsShowFocus(true);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setTextElideMode(Qt::ElideNone);
    vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return vista;
}

// The name field inside an editable list of the open form's controls. The field stays the
// field (its alphabet, its keys, its right-click lock); the list around it is what a screen
// reader can reach, where a completer's popup is a window of its own that the accessible tree
// of the program leaves out. Typing still suggests, in a popup with the same two columns
// (VistasDeLista, made with the first form: a start without one pays for no item views). The
// model is the list's for its whole life: a new form refills it, and nothing is handed to Qt
// and freed again.
QComboBox* ListaDeNombres(CajaNombre* campo, const char* nombre, QWidget* padre) {
    auto* lista = Control(new QComboBox(padre), nombre, campo->accessibleName());
    lista->setLineEdit(campo);
    lista->setInsertPolicy(QComboBox::NoInsert);
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // As wide as the field was on its own: the row is the name's.
    lista->setSizePolicy(QSizePolicy::Expanding, lista->sizePolicy().verticalPolicy());
    lista->setMinimumContentsLength(12);
    auto* modelo = new QStandardItemModel(0, 2, lista);
    lista->setModel(modelo);
    lista->setModelColumn(0);
    lista->setCurrentIndex(-1);
    // The field keeps the focus itself, as before it had a list around it: its keys reach it
    // first, and those it leaves (Alt+Down, F4, the arrows) go on to the list.
    campo->setFocusProxy(nullptr);
    lista->setFocusProxy(campo);
    // An entry chosen from the list is set as it is, past the field's own checks: a control of
    // the form may have a longer name than the field takes.
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString& texto) {
        const QString saneado = SaneadoNombre(texto);
        if (saneado != texto)
            campo->setText(saneado);
    });
    return lista;
}

// The list's two views, once: its drop-down and the popup of its suggestions.
void VistasDeLista(QComboBox* lista) {
    if (qobject_cast<QTreeView*>(lista->view()))
        return;
    lista->setView(VistaDeControles(lista));
    auto* completador = new QCompleter(lista->model(), lista);
    completador->setCompletionColumn(0);
    completador->setCaseSensitivity(Qt::CaseInsensitive);
    completador->setFilterMode(Qt::MatchContains);
    completador->setPopup(VistaDeControles(nullptr));
    completador->popup()->setAccessibleName(lista->accessibleName());
    lista->setCompleter(completador);
}

QGroupBox* Grupo(const char* nombre, const QString& titulo, QWidget* padre) {
    return Control(new QGroupBox(titulo, padre), nombre, titulo);
}

// What the settings store found (a file set aside, a path it cannot write) goes to the status
// line, once: no dialog holds up a start or a close for it.
void MostrarAvisoAlmacen(QStatusBar* barra, AlmacenConfiguracion& almacen) {
    const QString aviso = almacen.tomarAviso();
    if (!aviso.isEmpty())
        barra->showMessage(aviso, 20000);
}

// Tight margins: the window keeps its classic 792 x 516 client area.
template <typename L> L* Capa(L* capa) {
    capa->setContentsMargins(6, 4, 6, 4);
    capa->setSpacing(2);
    return capa;
}

} // namespace

frmQuertix::frmQuertix(Servicios servicios, QWidget* padre) : QMainWindow(padre), m_servicios(std::move(servicios)) {
    if (!m_servicios.dialogos)
        m_servicios.dialogos = std::make_shared<DialogosQt>(this);
    if (!m_servicios.sonido)
        m_servicios.sonido = std::make_shared<ReproductorQt>();
    if (!m_servicios.almacen)
        m_servicios.almacen = std::make_shared<AlmacenQSettings>();
    if (!m_servicios.registro)
        m_servicios.registro = std::make_shared<RegistroEscritorio>();
    if (!m_servicios.lanzador)
        m_servicios.lanzador = std::make_shared<LanzadorQt>();
    if (m_servicios.carpetaPrograma.isEmpty())
        m_servicios.carpetaPrograma = QCoreApplication::applicationDirPath();
    if (m_servicios.nombreAplicacion.isEmpty())
        m_servicios.nombreAplicacion = NombreAplicacion();
    construir();
    m_contexto = std::unique_ptr<Contexto>(new Contexto{m_estado, *txtResultado, *txtFont, *m_servicios.dialogos,
                                                        *m_servicios.sonido, m_cdGuardar});
    m_contexto->alCambiarFormulario = [this] { mostrarFormulario(); };
    m_recuperacion =
        std::make_unique<GuardianRecuperacion>(m_servicios.carpetaRecuperacion.value_or(CarpetaRecuperacion()));
    // A copy that cannot be kept is said in the status line, from the worker through the loop.
    m_recuperacion->alFallar([this](const QString& motivo) {
        QMetaObject::invokeMethod(this, [this, motivo] { statusBar()->showMessage(motivo, 20000); },
                                  Qt::QueuedConnection);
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

void frmQuertix::construir() {
    setObjectName(QStringLiteral("frmQuertix"));
    setWindowTitle(QStringLiteral("Quertix"));
    setWindowIcon(IconoPrograma());
    setFont(Fuente(QStringLiteral("Arial"), 9, true));
    // Resizable, with a close box but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget(this);
    central->setFont(FuenteControl());
    m_grupoModo = new QButtonGroup(this);
    m_grupoCaso = new QButtonGroup(this);
    auto* raiz = Capa(new QVBoxLayout(central));
    auto* arriba = new QHBoxLayout();
    arriba->setSpacing(4);
    raiz->addLayout(arriba);

    // Left column: the required name, then the optional parts.
    auto* izquierda = new QVBoxLayout();
    izquierda->setSpacing(2);
    arriba->addLayout(izquierda);

    auto* frame7 = Grupo("Frame7", QStringLiteral("Dato Obligatorio"), central);
    auto* capa7 = Capa(new QGridLayout(frame7));
    auto* label1 = Control(new QLabel(QStringLiteral("Nombre del TextBox:"), frame7), "Label1");
    txtNombre = Control(new CajaNombre(CampoNombre::Nombre, frame7), "txtNombre", QStringLiteral("Nombre del TextBox"));
    label1->setBuddy(txtNombre);
    cmbNombre = ListaDeNombres(txtNombre, "cmbNombre", frame7);
    auto* label2 = new QLabel(QStringLiteral("*"), frame7);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(Fuente(QStringLiteral("MS Sans Serif"), 12));
    label2->setAttribute(Qt::WA_TranslucentBackground);
    label2->setAccessibleName(QStringLiteral("Dato obligatorio"));
    capa7->addWidget(label1, 0, 0, 1, 2);
    capa7->addWidget(cmbNombre, 1, 0);
    capa7->addWidget(label2, 1, 1);
    izquierda->addWidget(frame7);

    auto* frame6 = Grupo("Frame6", QStringLiteral("Datos Opcionales"), central);
    auto* capa6 = Capa(new QVBoxLayout(frame6));
    chkCopyPaste = Casilla("chkCopyPaste", QStringLiteral("No Permitir Copiar y Pegar mediante el PopUpMenu."), frame6);
    chkMensaje = Casilla("chkMensaje", QStringLiteral("Incluir un mensaje al digitar un caracter no aceptado"), frame6);
    chkFiltrarPegado = Casilla("chkFiltrarPegado", T(u"Filtrar tambi\u00E9n lo pegado"), frame6);
    chkFiltrarPegado->setToolTip(T(u"Agrega un manejador Change que quita lo que no se acepta de lo que llega sin "
                                   u"teclear: Shift+Insert, el men\u00FA contextual, arrastrar y soltar, o un valor "
                                   u"asignado desde el c\u00F3digo."));
    auto* label3 = Control(new QLabel(T(u"Control que recibir\u00E1 el foco al precionar Enter:"), frame6), "Label3");
    label3->setWordWrap(true);
    txtEnter = Control(new CajaNombre(CampoNombre::Enter, frame6), "txtEnter",
                       T(u"Control que recibir\u00E1 el foco al precionar Enter"));
    label3->setBuddy(txtEnter);
    cmbEnter = ListaDeNombres(txtEnter, "cmbEnter", frame6);
    capa6->addWidget(chkCopyPaste);
    capa6->addWidget(chkMensaje);
    capa6->addWidget(chkFiltrarPegado);
    capa6->addWidget(label3);
    capa6->addWidget(cmbEnter);
    izquierda->addWidget(frame6);

    // The left column has room to try the filter before generating it; the result pane
    // keeps every line it has.
    auto* framePrueba = Grupo("FramePrueba", QStringLiteral("Probar el filtro"), central);
    auto* capaPrueba = Capa(new QGridLayout(framePrueba));
    auto* lblProbar = Control(new QLabel(QStringLiteral("Probar:"), framePrueba), "lblProbar");
    txtProbar = Control(new CajaPrueba(framePrueba), "txtProbar", QStringLiteral("Probar"));
    txtProbar->setToolTip(QStringLiteral("Escriba o pegue caracteres: queda lo que aceptar\u00EDa el TextBox generado "
                                         "con las opciones actuales. Esc borra la prueba."));
    lblProbar->setBuddy(txtProbar);
    auto* lblRechazados = Control(new QLabel(QStringLiteral("Rechazados:"), framePrueba), "lblRechazados");
    txtRechazados = Control(new QLineEdit(framePrueba), "txtRechazados", QStringLiteral("Rechazados"));
    txtRechazados->setReadOnly(true);
    txtRechazados->setFocusPolicy(Qt::ClickFocus);
    lblRechazados->setBuddy(txtRechazados);
    capaPrueba->addWidget(lblProbar, 0, 0);
    capaPrueba->addWidget(txtProbar, 0, 1);
    capaPrueba->addWidget(lblRechazados, 1, 0);
    capaPrueba->addWidget(txtRechazados, 1, 1);
    // The same sample by the routes that are no typing: what the real TextBox would hold.
    const auto ruta = [&](const char* nombre, const QString& rotulo, const QString& ayuda, int fila) {
        auto* etiqueta = new QLabel(rotulo, framePrueba);
        auto* campo = Control(new QLineEdit(framePrueba), nombre, rotulo.chopped(1));
        campo->setReadOnly(true);
        campo->setFocusPolicy(Qt::ClickFocus);
        campo->setToolTip(ayuda);
        etiqueta->setBuddy(campo);
        capaPrueba->addWidget(etiqueta, fila, 0);
        capaPrueba->addWidget(campo, fila, 1);
        return campo;
    };
    txtConCtrlV = ruta("txtConCtrlV", QStringLiteral("Con Ctrl+V:"),
                       QStringLiteral("Lo que quedar\u00EDa al pegar la prueba con Ctrl+V."), 2);
    txtSinTeclado = ruta("txtSinTeclado", QStringLiteral("Sin teclado:"),
                         QStringLiteral("Lo que quedar\u00EDa al pegar la prueba con May\u00FAs+Insert, el men\u00FA "
                                        "contextual o arrastr\u00E1ndola: ning\u00FAn KeyPress la ve."),
                         3);
    lblRutas = Control(new QLabel(framePrueba), "lblRutas");
    lblRutas->setWordWrap(true);
    capaPrueba->addWidget(lblRutas, 4, 0, 1, 2);
    capaPrueba->setRowStretch(5, 1);
    izquierda->addWidget(framePrueba, 1);

    // Right column: presets with the Generate button, then the manual classes.
    auto* derecha = new QVBoxLayout();
    derecha->setSpacing(2);
    arriba->addLayout(derecha, 1);

    auto* filaPresets = new QHBoxLayout();
    derecha->addLayout(filaPresets);
    auto* frame8 = Grupo("Frame8", QString(), central);
    auto* capa8 = Capa(new QGridLayout(frame8));
    optAuto = Opcion("optAuto", T(u"Autom\u00E1tico"), frame8, m_grupoModo);
    optAuto->setFont(Fuente(QStringLiteral("Arial"), 8.25, true));
    Label4 = Control(new QLabel(QStringLiteral("TextBox Prede.:"), frame8), "Label4");
    cmbTipos = Control(new QComboBox(frame8), "cmbTipos", QStringLiteral("TextBox Prede."));
    cmbTipos->setEditable(false);
    cmbTipos->setMinimumContentsLength(18);
    Label4->setBuddy(cmbTipos);
    capa8->addWidget(Label4, 1, 0);
    capa8->addWidget(cmbTipos, 1, 1);
    {
        // Beside the mode, on its row: the window keeps its height.
        auto* fila = new QHBoxLayout();
        fila->setSpacing(4);
        chkNumeroBienFormado = Casilla("chkNumeroBienFormado", T(u"N\u00FAmero bien formado"), frame8);
        chkNumeroBienFormado->setToolTip(
            T(u"Para los n\u00FAmeros: un solo separador decimal (el del sistema), el signo solo al principio y "
              u"no m\u00E1s decimales que los indicados."));
        spnDecimales = Control(new QSpinBox(frame8), "spnDecimales", QStringLiteral("Decimales"));
        spnDecimales->setRange(0, 15);
        spnDecimales->setSuffix(QStringLiteral(" decimales"));
        spnDecimales->setSpecialValueText(QStringLiteral("decimales: todos"));
        spnDecimales->setToolTip(QStringLiteral("Decimales que se aceptan tras el separador; 0: todos."));
        fila->addWidget(optAuto);
        fila->addStretch(1);
        fila->addWidget(chkNumeroBienFormado);
        fila->addWidget(spnDecimales);
        capa8->addLayout(fila, 0, 0, 1, 2);
    }
    capa8->setColumnStretch(1, 1);
    filaPresets->addWidget(frame8, 1);

    cmdGenerar = Control(new QPushButton(IconoGenerar(), QStringLiteral("&Generar"), central), "cmdGenerar",
                         QStringLiteral("Generar"));
    cmdGenerar->setIconSize(QSize(32, 32));
    cmdGenerar->setMinimumSize(QSize(110, 48));
    cmdGenerar->setFont(Fuente(QStringLiteral("Arial"), 9, true));
    // Enter on the focused button presses it, as a command button does; outside a dialog Qt
    // leaves that to Space alone unless the button is auto-default.
    cmdGenerar->setAutoDefault(true);
    filaPresets->addWidget(cmdGenerar, 0, Qt::AlignTop);

    auto* frame1 = Grupo("Frame1", QString(), central);
    auto* capa1 = Capa(new QGridLayout(frame1));
    optManual = Opcion("optManual", QStringLiteral("Manual"), frame1, m_grupoModo);
    optManual->setFont(Fuente(QStringLiteral("Arial"), 8.25, true));
    chkNumeros = Casilla("chkNumeros",
                         T(u"Aceptar datos Num\u00E9ricos (1234567890). No incluye el signo de negativo ('-')."), frame1);
    chkLetras = Casilla("chkLetras", QStringLiteral("Aceptar datos Literales (a,b,c,d,...)"), frame1);
    auto* frame4 = Grupo("Frame4", T(u"May\u00FAsculas - Min\u00FAsculas"), frame1);
    auto* capa4 = Capa(new QVBoxLayout(frame4));
    optMayMin = Opcion("optMayMin", T(u"May\u00FAsculas y Min\u00FAsculas"), frame4, m_grupoCaso);
    optMay = Opcion("optMay", T(u"Solo May\u00FAsculas"), frame4, m_grupoCaso);
    optMin = Opcion("optMin", T(u"Solo Min\u00FAsculas"), frame4, m_grupoCaso);
    chkTilde = Casilla("chkTilde", T(u"Aceptar el tilde. (\u00E1,\u00C1,\u00FA,\u00FC,...)"), frame4);
    chkEspacios = Casilla("chkEspacios", QStringLiteral("Aceptar espacios."), frame4);
    for (QWidget* w : {static_cast<QWidget*>(optMayMin), static_cast<QWidget*>(optMay), static_cast<QWidget*>(optMin),
                       static_cast<QWidget*>(chkTilde), static_cast<QWidget*>(chkEspacios)}) {
        // Set before the frame's own font, so that only its title changes.
        w->setFont(FuenteControl());
        capa4->addWidget(w);
    }
    frame4->setFont(Fuente(QStringLiteral("MS Sans Serif"), 8.25));
    auto* frame3 = Grupo("Frame3", QStringLiteral("Ingreso manual de caracteres aceptados"), frame1);
    auto* capa3 = Capa(new QVBoxLayout(frame3));
    txtManual = Control(new CajaManual(frame3), "txtManual",
                        QStringLiteral("Ingreso manual de caracteres aceptados"));
    txtManual->setFont(Fuente(QStringLiteral("MS Sans Serif"), 8.25));
    txtManual->setMinimumWidth(120);
    txtManual->setMaximumHeight(100);
    capa3->addWidget(txtManual);
    auto* frame2 = Grupo("Frame2", QStringLiteral("Signos"), frame1);
    auto* capa2 = Capa(new QHBoxLayout(frame2));
    chkOperadores = Casilla("chkOperadores", QStringLiteral("Aceptar Operadores (+,-,/,*,<,>,%,...)"), frame2);
    chkLiterales = Casilla("chkLiterales", T(u"Aceptar Signos Literales (\u00BF,?,\u00A1,!,(,),...)"), frame2);
    capa2->addWidget(chkOperadores);
    capa2->addWidget(chkLiterales);

    capa1->addWidget(optManual, 0, 0, 1, 2);
    capa1->addWidget(chkNumeros, 1, 0, 1, 2);
    capa1->addWidget(chkLetras, 2, 0, 1, 2);
    capa1->addWidget(frame4, 3, 0);
    capa1->addWidget(frame3, 3, 1);
    capa1->addWidget(frame2, 4, 0, 1, 2);
    capa1->setColumnStretch(1, 1);
    derecha->addWidget(frame1);


    // The result takes every pixel the window gains.
    auto* frame5 = Grupo("Frame5", T(u"C\u00F3digo Resultante"), central);
    auto* capa5 = Capa(new QVBoxLayout(frame5));
    txtResultado = new CajaTextoRica(frame5);
    txtResultado->setObjectName(QStringLiteral("txtResultado"));
    txtResultado->setAccessibleName(T(u"C\u00F3digo Resultante"));
    txtResultado->setFont(Fuente(QStringLiteral("Arial"), 9, true));
    txtResultado->setMinimumHeight(72);
    // Tab moves on through the window as everywhere else; the code is indented with spaces.
    txtResultado->setTabChangesFocus(true);
    capa5->addWidget(txtResultado);
    raiz->addWidget(frame5, 1);

    txtFont = new QLineEdit(central);
    txtFont->setObjectName(QStringLiteral("txtFont"));
    // The hidden holder of the pane's font name keeps the window's font, as it always had.
    txtFont->setFont(font());
    txtFont->hide();

    setCentralWidget(central);

    m_enlaces = {{chkCopyPaste, &PanelOpciones::chkCopyPaste},
                 {chkMensaje, &PanelOpciones::chkMensaje},
                 {optAuto, &PanelOpciones::optAuto},
                 {optManual, &PanelOpciones::optManual},
                 {chkNumeros, &PanelOpciones::chkNumeros},
                 {chkLetras, &PanelOpciones::chkLetras},
                 {optMayMin, &PanelOpciones::optMayMin},
                 {optMay, &PanelOpciones::optMay},
                 {optMin, &PanelOpciones::optMin},
                 {chkTilde, &PanelOpciones::chkTilde},
                 {chkEspacios, &PanelOpciones::chkEspacios},
                 {chkOperadores, &PanelOpciones::chkOperadores},
                 {chkLiterales, &PanelOpciones::chkLiterales}};

    // The open form, where a screen reader finds it too.
    lblFormulario = Control(new QLabel(QStringLiteral("Sin formulario abierto"), this), "lblFormulario",
                            QStringLiteral("Sin formulario abierto"));
    lblFormulario->setFont(FuenteControl());
    statusBar()->setObjectName(QStringLiteral("sbEstado"));
    // Its messages in the label's font, not the window's bold one.
    statusBar()->setFont(FuenteControl());
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(lblFormulario, 1);

    construirBarra();
    construirMenus();
    ordenarTabulacion();
    sincronizarPanel();
    // The classic client area, with the menu bar above it and the status bar below.
    resize(792, 516 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void frmQuertix::construirBarra() {
    TBTextBox = new QToolBar(this);
    TBTextBox->setObjectName(QStringLiteral("TBTextBox"));
    TBTextBox->setWindowTitle(QStringLiteral("Herramientas"));
    TBTextBox->setMovable(false);
    TBTextBox->setFloatable(false);
    TBTextBox->setIconSize(QSize(32, 32));
    TBTextBox->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TBTextBox->setFont(FuenteControl());
    TBTextBox->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::BottomToolBarArea, TBTextBox);

    // Every command has a way from the keyboard. Those the menus or the Generate button
    // already reach keep that key (the button only shows it); the others get one of their
    // own on the button itself, clear of the keys the menus and the text fields use.
    struct Entrada {
        const char16_t* caption; // null: a separator
        const char16_t* tooltip;
        IconoBarra icono;
        QKeySequence propio;  // the button's own shortcut
        QKeySequence ajeno;   // the key another control already gives the command
    };
    const Entrada entradas[] = {
        {u"Fuente", u"Fuente", IconoBarra::Fuente, QKeySequence(Qt::CTRL | Qt::Key_F), {}},
        {u"Color  -  Fuente", u"Color de la Fuente", IconoBarra::ColorFuente,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), {}},
        {u"Color  -  Fondo", u"Color de Fondo", IconoBarra::ColorFondo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         {}},
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Conf. Default", u"Configuraci\u00F3n Predeterminada", IconoBarra::ConfDefault,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), {}},
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Generar", u"Generar", IconoBarra::Generar, {}, QKeySequence(Qt::ALT | Qt::Key_G)},
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Limpiar", u"Limpiar el C\u00F3digo Resultante", IconoBarra::Limpiar, {}, QKeySequence(Qt::CTRL | Qt::Key_L)},
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Guardar .txt", u"Guardar Cambios", IconoBarra::GuardarTxt, {}, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Guardar .frm", u"Adiciona el C\u00F3digo a un Formulario", IconoBarra::GuardarFrm,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), {}},
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Salir", u"Salir a Windows", IconoBarra::Salir, {}, QKeySequence(Qt::CTRL | Qt::Key_S)},
        // Last, so that the buttons the menus address keep their places.
        {nullptr, nullptr, IconoBarra::Fuente, {}, {}},
        {u"Abrir .frm", u"Abrir un Formulario", IconoBarra::AbrirFrm, {}, QKeySequence(Qt::CTRL | Qt::Key_O)},
    };
    int indice = 0;
    for (const Entrada& e : entradas) {
        ++indice;
        QAction* a = nullptr;
        if (!e.caption) {
            a = TBTextBox->addSeparator();
        } else {
            a = TBTextBox->addAction(IconoDeBarra(e.icono), T(e.caption));
            const QKeySequence tecla = e.propio.isEmpty() ? e.ajeno : e.propio;
            if (!e.propio.isEmpty())
                a->setShortcut(e.propio);
            const QString atajo = tecla.toString(QKeySequence::NativeText);
            a->setToolTip(T(e.tooltip) + QStringLiteral(" (") + atajo + QLatin1Char(')'));
            // A screen reader hears what the button does, as the tooltip says it, then its key.
            if (QWidget* boton = TBTextBox->widgetForAction(a))
                boton->setAccessibleDescription(T(e.tooltip) + QStringLiteral(". Atajo de teclado: ") + atajo);
            connect(a, &QAction::triggered, this, [this, a] { despachar(a); });
        }
        a->setObjectName(QStringLiteral("TBTextBox_%1").arg(indice));
        m_botones.push_back(a);
    }
}

void frmQuertix::construirMenus() {
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("archivo"));
    abrirFormulario = archivo->addAction(QStringLiteral("A&brir formulario..."));
    abrirFormulario->setObjectName(QStringLiteral("abrirFormulario"));
    abrirFormulario->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    archivo->addSeparator();
    guardar = archivo->addAction(QStringLiteral("&Guardar"));
    guardar->setObjectName(QStringLiteral("guardar"));
    guardar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    guardar->setEnabled(false);
    limpiar = archivo->addAction(QStringLiteral("&Limpiar"));
    limpiar->setObjectName(QStringLiteral("limpiar"));
    limpiar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    limpiar->setEnabled(false);
    archivo->addSeparator()->setObjectName(QStringLiteral("separa"));
    salir = archivo->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("salir"));
    // Ctrl+S as the menu has always shown it, and Ctrl+Q, where desktop programs quit.
    salir->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* acerca = menuBar()->addMenu(QStringLiteral("A&cerca..."));
    acerca->setObjectName(QStringLiteral("acerca"));
    acercaQuertix = acerca->addAction(QStringLiteral("Acerca de Quertix"));
    acercaQuertix->setObjectName(QStringLiteral("acercaQuertix"));
    acercaQuertix->setShortcut(QKeySequence(Qt::Key_F1));

    // The two items hand their toolbar buttons to the dispatcher as a call, so they run even
    // while the button itself is disabled.
    connect(abrirFormulario, &QAction::triggered, this, [this] { despachar(boton(17)); });
    connect(guardar, &QAction::triggered, this, [this] { despachar(boton(11)); });
    connect(limpiar, &QAction::triggered, this, [this] { despachar(boton(9)); });
    connect(salir, &QAction::triggered, this, &QWidget::close);
    connect(acercaQuertix, &QAction::triggered, this, &frmQuertix::acercaQuertix_Click);
}

void frmQuertix::conectar() {
    using C = PanelOpciones::Casilla;
    using O = PanelOpciones::Opcion;
    const std::pair<QAbstractButton*, C> casillas[] = {
        {chkLetras, C::Letras},         {chkTilde, C::Tilde},           {chkEspacios, C::Espacios},
        {chkNumeros, C::Numeros},       {chkOperadores, C::Operadores}, {chkLiterales, C::Literales},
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
        connect(campo, &CajaNombre::rechazo, this, [this](const QString& motivo) {
            statusBar()->showMessage(motivo, 6000);
        });
    // The check runs once the event that moved the focus is over: a message box opened in the
    // middle of a mouse press would leave the pressed button stuck down. It checks the name
    // as it was when the focus left, so a name that Generate then moves in waits for its turn.
    connect(txtNombre, &CajaNombre::perdioFoco, this, [this] {
        QMetaObject::invokeMethod(
            this, [this, nombre = txtNombre->text()] {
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

void frmQuertix::mostrarFormulario() {
    const auto& f = m_contexto->formulario;
    const QString texto = EstadoDelFormulario(*m_contexto);
    lblFormulario->setText(texto);
    lblFormulario->setAccessibleName(texto);
    const std::pair<QComboBox*, QList<ControlOfrecido>> listas[] = {
        {cmbNombre, f ? TextBoxesOfrecidos(f->lectura) : QList<ControlOfrecido>()},
        {cmbEnter, f ? DestinosOfrecidos(f->lectura) : QList<ControlOfrecido>()}};
    for (const auto& [lista, ofrecidos] : listas)
        llenarLista(lista, ofrecidos);
}

void frmQuertix::llenarLista(QComboBox* lista, const QList<ControlOfrecido>& ofrecidos) {
    if (ofrecidos.isEmpty() && !qobject_cast<QTreeView*>(lista->view()))
        return;
    VistasDeLista(lista);
    auto* modelo = static_cast<QStandardItemModel*>(lista->model());
    QLineEdit* campo = lista->lineEdit();
    // Refilling the list moves its current entry, and the list would then write that entry's
    // name into the field: what the user typed stays.
    const QString escrito = campo->text();
    {
        const QSignalBlocker bloqueo(lista);
        modelo->removeRows(0, modelo->rowCount());
        modelo->setRowCount(static_cast<int>(ofrecidos.size()));
        int fila = 0;
        for (const ControlOfrecido& o : ofrecidos) {
            auto* nombre = new QStandardItem(o.nombre);
            nombre->setData(o.nombre, Qt::UserRole);
            nombre->setEditable(false);
            auto* descripcion = new QStandardItem(o.descripcion);
            descripcion->setEditable(false);
            // A screen reader reads the row as one entry: the name and what it is.
            nombre->setData(o.nombre + QStringLiteral(", ") + o.descripcion, Qt::AccessibleTextRole);
            modelo->setItem(fila, 0, nombre);
            modelo->setItem(fila, 1, descripcion);
            ++fila;
        }
        lista->setCurrentIndex(-1);
    }
    if (campo->text() != escrito)
        campo->setText(escrito);
    // Wide enough for the longest name and the longest description, in the lists' own font.
    for (QAbstractItemView* v : {lista->view(), lista->completer()->popup()}) {
        auto* vista = static_cast<QTreeView*>(v);
        int ancho = 2 * vista->frameWidth() + vista->verticalScrollBar()->sizeHint().width();
        // The last column stretches to whatever the view has, so the widths asked are the
        // contents', not the columns' of the moment.
        vista->resizeColumnToContents(0);
        for (int columna = 0; columna < 2; ++columna)
            ancho += v->sizeHintForColumn(columna);
        vista->setMinimumWidth(ofrecidos.isEmpty() ? 0 : ancho);
    }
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
}

void frmQuertix::sincronizarPanel() {
    // An exclusive group would refuse to clear its selected option; the panel may, at times.
    m_grupoModo->setExclusive(false);
    m_grupoCaso->setExclusive(false);
    for (const Enlace& e : m_enlaces) {
        const ControlBinario& c = m_panel.*(e.control);
        const QSignalBlocker bloqueo(e.boton);
        e.boton->setChecked(c.valor);
        e.boton->setEnabled(c.habilitado);
    }
    m_grupoModo->setExclusive(true);
    m_grupoCaso->setExclusive(true);
    // One Tab stop per group, on its selected option (or its first when none is); the arrow
    // keys move within the group.
    for (QButtonGroup* g : {m_grupoModo, m_grupoCaso}) {
        const QList<QAbstractButton*> opciones = g->buttons();
        QAbstractButton* parada = g->checkedButton() ? g->checkedButton() : opciones.value(0);
        for (QAbstractButton* o : opciones)
            o->setFocusPolicy(o == parada ? Qt::StrongFocus : Qt::ClickFocus);
    }
    {
        const QSignalBlocker bloqueo(cmbTipos);
        QStringList actuales;
        for (int i = 0; i < cmbTipos->count(); ++i)
            actuales << cmbTipos->itemText(i);
        if (actuales != m_panel.cmbTipos.elementos) {
            cmbTipos->clear();
            cmbTipos->addItems(m_panel.cmbTipos.elementos);
        }
        cmbTipos->setCurrentIndex(m_panel.cmbTipos.elegido);
        cmbTipos->setEnabled(m_panel.cmbTipos.habilitado);
    }
    Label4->setEnabled(m_panel.label4Habilitado);
    {
        const QSignalBlocker bloqueo(txtManual);
        txtManual->fijarTexto(m_panel.txtManual.texto);
    }
    txtManual->setEnabled(m_panel.txtManual.habilitado);
    actualizarBanco();
}

void frmQuertix::actualizarBanco() {
    if (!txtProbar)
        return;
    const ConjuntoAceptado conjunto = ConjuntoAceptado::DelEstado(m_estado, m_panel.modoManual());
    // The number checks as the handler would run them here: with this system's separator.
    ReglasNumero reglas;
    reglas.decimales = m_estado.iDecimales;
    reglas.separador = QLocale().decimalPoint().at(0);
    const bool conNumero = m_estado.bNumeroBienFormado && AdmiteNumeroBienFormado(conjunto);
    const ResultadoPrueba r = conNumero ? ProbarTeclas(conjunto, txtProbar->teclas(), reglas)
                                        : ProbarTeclas(conjunto, txtProbar->teclas());
    txtProbar->mostrar(r.aceptado);
    QStringList visibles;
    for (QChar c : r.rechazados)
        visibles << CaracterVisible(c);
    txtRechazados->setText(visibles.join(QLatin1Char(' ')));

    const RutasPrueba rutas =
        ProbarRutas(conjunto, txtProbar->teclas(), m_estado.bFiltrarPegado, conNumero ? &reglas : nullptr);
    txtConCtrlV->setText(rutas.ctrlV);
    txtSinTeclado->setText(rutas.sinTecla);
    // The advice goes in the tooltip: the column has room for two lines.
    const QString aviso = AvisoRutas(rutas);
    const QString consejo = ConsejoRutas(rutas, m_estado.bFiltrarPegado);
    lblRutas->setText(aviso);
    lblRutas->setToolTip(consejo);
    lblRutas->setAccessibleName(aviso);
    lblRutas->setAccessibleDescription(consejo);
}

void frmQuertix::despachar(QAction* b) {
    if (!b)
        return;
    const QString caption = b->text();
    // Exact, case-sensitive, first match wins; a caption that names nothing does nothing.
    if (caption == QLatin1String("Fuente"))
        ComandoFuente(*m_contexto);
    else if (caption == QLatin1String("Color  -  Fuente"))
        ComandoColorFuente(*m_contexto);
    else if (caption == QLatin1String("Color  -  Fondo"))
        ComandoColorFondo(*m_contexto);
    else if (caption == QLatin1String("Conf. Default"))
        ComandoConfDefault(*m_contexto);
    else if (caption == QLatin1String("Generar"))
        cmdGenerar_Click();
    else if (caption == QLatin1String("Limpiar"))
        ComandoLimpiar(*m_contexto);
    else if (caption == QLatin1String("Guardar .txt"))
        ComandoGuardarTxt(*m_contexto);
    else if (caption == QLatin1String("Guardar .frm"))
        ComandoGuardarFrm(*m_contexto);
    else if (caption == QLatin1String("Salir"))
        close();
    else if (caption == QLatin1String("Abrir .frm"))
        ComandoAbrirFormulario(*m_contexto);
    // A save changes what is unsaved without changing the pane.
    programarRecuperacion();
}

void frmQuertix::cmdGenerar_Click() {
    const qsizetype antes = m_estado.sCodigo.size();
    ComandoGenerar(*m_contexto, m_panel, *txtNombre, *txtEnter);
    sincronizarPanel();
    // Generated: the next TextBox's name is what comes next. A refusal has put the focus on
    // the field to mend already.
    if (m_estado.sCodigo.size() != antes)
        txtNombre->setFocus(Qt::OtherFocusReason);
    programarRecuperacion();
}

void frmQuertix::ordenarTabulacion() {
    // Tab follows the job: the name, how the characters are chosen, the number's form, Generate;
    // then what is optional, the test bench, the pane and the toolbar. Of the mode's and the
    // case's options only the selected one is a stop (sincronizarPanel); disabled controls are
    // passed over, so Auto goes from the presets to the number and Manual through its classes.
    // The name lists stand for their fields, which take the focus for them.
    QList<QWidget*> cadena = {cmbNombre,      optAuto,      optManual,       cmbTipos,
                              chkNumeros,     chkLetras,    optMayMin,       optMay,
                              optMin,         chkTilde,     chkEspacios,     txtManual,
                              chkOperadores,  chkLiterales, chkNumeroBienFormado, spnDecimales,
                              cmdGenerar,     chkCopyPaste, chkMensaje,      chkFiltrarPegado,
                              cmbEnter,       txtProbar,    txtResultado};
    for (QAction* a : m_botones) {
        if (QWidget* b = a->isSeparator() ? nullptr : TBTextBox->widgetForAction(a)) {
            // The toolbar is reached from the keyboard too, each button showing its focus.
            b->setFocusPolicy(Qt::TabFocus);
            cadena.append(b);
        }
    }
    for (qsizetype i = 1; i < cadena.size(); ++i)
        setTabOrder(cadena[i - 1], cadena[i]);
}

void frmQuertix::guardarAjustes() {
    GuardarAjustes(*m_contexto, *m_servicios.almacen, m_servicios.nombreAplicacion);
    MostrarAvisoAlmacen(statusBar(), *m_servicios.almacen);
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

void frmQuertix::cerrarPorSenal(int senal) {
    if (!cerrarEnOrden())
        return;
    // Every loop ends, a box's or a dialog's included; whatever they answer changes nothing now.
    QCoreApplication::exit(128 + senal);
}

void frmQuertix::txtResultado_Change() {
    const bool vacio = txtResultado->vacioSinEspacios();
    for (int i : {9, 11, 13})
        boton(i)->setEnabled(!vacio);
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
