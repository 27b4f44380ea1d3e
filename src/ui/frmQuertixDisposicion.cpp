#include "ui/frmQuertix.h"

#include "ui/CajaManual.h"
#include "ui/CajaNombre.h"
#include "ui/CajaPrueba.h"
#include "ui/CajaTextoRica.h"
#include "ui/Controles.h"
#include "ui/Iconos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// The window's layout: its controls, where they stand and the order Tab takes them in.
namespace quertix {

using namespace controles;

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
    chkNumeros = Casilla(
        "chkNumeros", T(u"Aceptar datos Num\u00E9ricos (1234567890). No incluye el signo de negativo ('-')."), frame1);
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
    txtManual = Control(new CajaManual(frame3), "txtManual", QStringLiteral("Ingreso manual de caracteres aceptados"));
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

void frmQuertix::ordenarTabulacion() {
    // Tab follows the job: the name, how the characters are chosen, the number's form, Generate;
    // then what is optional, the test bench, the pane and the toolbar. Of the mode's and the
    // case's options only the selected one is a stop (sincronizarPanel); disabled controls are
    // passed over, so Auto goes from the presets to the number and Manual through its classes.
    // The name lists stand for their fields, which take the focus for them.
    QList<QWidget*> cadena = {cmbNombre,    optAuto,    optManual,     cmbTipos,     chkNumeros,
                              chkLetras,    optMayMin,  optMay,        optMin,       chkTilde,
                              chkEspacios,  txtManual,  chkOperadores, chkLiterales, chkNumeroBienFormado,
                              spnDecimales, cmdGenerar, chkCopyPaste,  chkMensaje,   chkFiltrarPegado,
                              cmbEnter,     txtProbar,  txtResultado};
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

} // namespace quertix
