/*
 * Drives the application's main window through its widgets, shortcuts and toolbar commands, and
 * checks the generated Visual Basic code, the messages, the focus and what is written to disk.
 * Each test builds its own VentanaPrueba, queues the answers its dialogs will give, performs user
 * actions, and then reads the window's state and the requests the doubles recorded. Answers must
 * be queued before the action that needs them, because the dialogs are answered while that action
 * runs. Tests with a _data partner run once per table row, each time with a new window. The
 * clipboard and the default locale belong to the whole process, so tests that depend on them set
 * them first.
 */
#include "VentanaPrueba.h"

#include "files/FallosProgramados.h"
#include "platform/CajaTextoRica.h"
#include "ui/CajaManual.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QStandardItemModel>
#include <QAccessible>
#include <QCompleter>
#include <QToolButton>
#include <QTreeView>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QStatusBar>
#include <QToolBar>

using namespace quertix;
using namespace quertix::pruebas;

namespace {
// Reads up to the terminating zero, because no length is passed. UTF-16 literals keep the accented
// texts independent of how narrow strings are decoded.
QString T(const char16_t* s) { return QString::fromUtf16(s); }
// Title shared by the warnings about names and forms. It is built during static initialisation,
// which is fine for a QString because it needs no application object.
const QString kAtencion = T(u"Atenci\u00f3n");

// A click where a check box or option reacts: on its indicator, not in the middle of a wide row.
void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

// The next control that Tab reaches.
QWidget* SiguienteTab(QWidget* w) {
    // The editor inside a spin box is the box's own stop, not one of its own.
    do {
        // The focus chain is circular, so the walk needs at least one reachable stop to end, and
        // returns the starting widget when that is the sole one. Testing for TabFocus matters in
        // option groups: the options that are not selected give that policy up, and are skipped
        // here just as the Tab key skips them.
        w = w->nextInFocusChain();
    } while (!((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) ||
             qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
    return w;
}

// Reads the caption by widget class, since QWidget has no common text property. Any other class
// gives an empty string, so a row that expects "" accepts an untitled group box and a plain
// container alike.
QString TextoDe(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return QString();
}
} // namespace

// Qt Test runs the private slots in declaration order. A slot whose name ends in _data is not a
// test: it is called first to fill the table for the slot of the same name without the suffix.
// There is no init or cleanup slot, so whatever a test needs is set up inside it.
class TstVentana : public QObject {
    Q_OBJECT
private slots:
    void controles_data();
    void controles();
    void ventana();
    void fuentes_data();
    void fuentes();
    void barra();
    void menus();
    void rechazosDeGenerar_data();
    void rechazosDeGenerar();
    void conjuntoVacioPregunta();
    void dosGeneraciones();
    void generarDesdeLaBarraEsElMismoComando();
    void sonidoDeGenerar();
    void teclasEnLosNombres_data();
    void teclasEnLosNombres();
    void rutasDePegado();
    void bloqueoConBotonDerecho();
    void duplicadoAlSalirDelNombre();
    void cajaManual();
    void cambioDelPanel_data();
    void cambioDelPanel();
    void separadoresYMenusSinBoton();
    void ctrlSCierra();
    void cadaComandoDesdeElTeclado();
    void milManejadoresComoSiSeRehiciera();
    void accesibilidad();
    void menusLlamanAlDespachador();
    void ordenDeCierre();
    void discoQueNoConfirmaDejaSinGuardar();
    void acercaDeConF1();
    void bancoDePrueba();
    void opcionesParaLectorYTeclado();
    void mismoTextoManualDosVeces();
    void enterEnGenerar();
    void nombresQueVisualBasicAcepta_data();
    void nombresQueVisualBasicAcepta();
    void palabraReservada_data();
    void palabraReservada();
    void fuenteGuardadaSinCambiosSeConserva();
    void formularioAbiertoOfreceSusControles();
    void filtrarLoPegadoSeRecuerdaYGenera();
    void bancoPorRuta();
    void numeroBienFormadoEnLaVentana();
    void generarContraElFormulario_data();
    void generarContraElFormulario();
    void siguienteNombreConFormulario_data();
    void siguienteNombreConFormulario();
    void guardarFrmNoRepiteProcedimientos();
};

// Builds one row per control, with the object name serving as row name too, so a failure names the
// control at once. An ampersand in a caption, as in "&Generar", is part of the expected text
// because it sets the Alt key.
void TstVentana::controles_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");
    const std::pair<const char*, QString> filas[] = {
        {"Frame7", "Dato Obligatorio"},
        {"Label1", "Nombre del TextBox:"},
        {"Label2", "*"},
        {"Frame6", "Datos Opcionales"},
        {"chkCopyPaste", "No Permitir Copiar y Pegar mediante el PopUpMenu."},
        {"chkMensaje", "Incluir un mensaje al digitar un caracter no aceptado"},
        {"chkFiltrarPegado", T(u"Filtrar tambi\u00e9n lo pegado")},
        {"Label3", T(u"Control que recibir\u00e1 el foco al precionar Enter:")},
        {"Frame8", ""},
        {"optAuto", T(u"Autom\u00e1tico")},
        {"Label4", "TextBox Prede.:"},
        {"Frame1", ""},
        {"optManual", "Manual"},
        {"chkNumeros", T(u"Aceptar datos Num\u00e9ricos (1234567890). No incluye el signo de negativo ('-').")},
        {"chkLetras", "Aceptar datos Literales (a,b,c,d,...)"},
        {"Frame4", T(u"May\u00fasculas - Min\u00fasculas")},
        {"optMayMin", T(u"May\u00fasculas y Min\u00fasculas")},
        {"optMay", T(u"Solo May\u00fasculas")},
        {"optMin", T(u"Solo Min\u00fasculas")},
        {"chkTilde", T(u"Aceptar el tilde. (\u00e1,\u00c1,\u00fa,\u00fc,...)")},
        {"chkEspacios", "Aceptar espacios."},
        {"Frame3", "Ingreso manual de caracteres aceptados"},
        {"Frame2", "Signos"},
        {"chkOperadores", "Aceptar Operadores (+,-,/,*,<,>,%,...)"},
        {"chkLiterales", T(u"Aceptar Signos Literales (\u00bf,?,\u00a1,!,(,),...)")},
        {"cmdGenerar", "&Generar"},
        {"Frame5", T(u"C\u00f3digo Resultante")},
    };
    // The object name is wrapped in QString because the type streamed into a row must match the
    // declared column type exactly; a bare const char* would not match.
    for (const auto& [n, t] : filas)
        QTest::newRow(n) << QString(n) << t;
}

// Looks the control up by object name, so renaming a widget breaks this test even when its caption
// stays the same. The pointer is checked before anything reads through it. Visibility also
// requires every ancestor to be shown, so a control on a hidden container fails here.
void TstVentana::controles() {
    QFETCH(QString, nombre);
    QFETCH(QString, texto);
    VentanaPrueba v;
    QWidget* w = v.w->findChild<QWidget*>(nombre);
    QVERIFY2(w, qPrintable(nombre));
    QCOMPARE(TextoDe(w), texto);
    QVERIFY(w->isVisible());
}

void TstVentana::ventana() {
    VentanaPrueba v;
    QCOMPARE(v.w->windowTitle(), QString("Quertix"));
    QCOMPARE(v.w->width(), 792);
    // The height is measured without the menu bar and status bar, whose size depends on the style.
    // The toolbar at the bottom is not subtracted, so it counts towards the 516.
    QCOMPARE(v.w->height() - v.w->menuBar()->height() - v.w->statusBar()->height(), 516);
    QVERIFY(!(v.w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(v.w->font().family(), QString("Arial"));
    QVERIFY(v.w->font().bold());
    QCOMPARE(v.hijo<QWidget>("chkNumeros")->font().pointSizeF(), 8.25);
    // txtFont exists but stays hidden: its text supplies the font name for the result pane, as
    // cambioDelPanel shows.
    QVERIFY(!v.hijo<QWidget>("txtFont")->isVisible());
    for (const char* campo : {"txtNombre", "txtEnter"}) {
        // 34 characters at most: a 35th is refused, wherever it is typed.
        auto* f = v.hijo<QLineEdit>(campo);
        // Fills the field exactly to its limit, then puts the caret at 3. A field that made room
        // by cutting its tail would show the "b" at index 3, so comparing with 34 letters "a"
        // proves the key was refused and not just that the length held.
        f->setText(QString(34, 'a'));
        f->setFocus();
        f->setCursorPosition(3);
        Escribir(f, "b");
        QCOMPARE(f->text(), QString(34, 'a'));
        f->clear();
    }
    // The pane has its own font, 9 points and bold, so its values are checked apart from the 8.25
    // points used by the small controls.
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    QCOMPARE(pane->font().family(), QString("Arial"));
    QCOMPARE(pane->font().pointSizeF(), 9.0);
    QVERIFY(pane->font().bold());
    QCOMPARE(pane->colorFondo(), colores::kFondoVentana);
    // Extra room goes to the result pane.
    const int antes = pane->height();
    // At 800 high the window gains 284 pixels less the heights of the menu bar and the status bar.
    // Asking for more than 200 in the pane therefore leaves little that the other rows could have
    // taken.
    v.w->resize(1000, 800);
    // Lets pending layout events run before the pane's new height is read.
    QTest::qWait(20);
    QVERIFY(pane->height() > antes + 200);
}

// One row per control with the family, size and weight it must report. The window's own font is
// bold, so the rows with false also prove that those controls do not simply inherit it.
void TstVentana::fuentes_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("familia");
    QTest::addColumn<double>("puntos");
    QTest::addColumn<bool>("negrita");
    // Four entries are bold: the two mode options, the Generate button and the result pane. Three
    // use MS Sans Serif: Label2, Frame4 and txtManual. A style change applied to the whole window
    // would break these exceptions first.
    const struct {
        const char* nombre;
        const char* familia;
        double puntos;
        bool negrita;
    } filas[] = {
        {"Frame7", "Arial", 8.25, false},        {"Label1", "Arial", 8.25, false},
        {"txtNombre", "Arial", 8.25, false},     {"Label2", "MS Sans Serif", 12, false},
        {"Frame6", "Arial", 8.25, false},        {"chkCopyPaste", "Arial", 8.25, false},
        {"Label3", "Arial", 8.25, false},        {"txtEnter", "Arial", 8.25, false},
        {"FramePrueba", "Arial", 8.25, false},   {"txtProbar", "Arial", 8.25, false},
        {"txtRechazados", "Arial", 8.25, false}, {"Frame8", "Arial", 8.25, false},
        {"optAuto", "Arial", 8.25, true},        {"Label4", "Arial", 8.25, false},
        {"cmbTipos", "Arial", 8.25, false},      {"cmdGenerar", "Arial", 9, true},
        {"Frame1", "Arial", 8.25, false},        {"optManual", "Arial", 8.25, true},
        {"chkNumeros", "Arial", 8.25, false},    {"Frame4", "MS Sans Serif", 8.25, false},
        {"optMayMin", "Arial", 8.25, false},     {"chkEspacios", "Arial", 8.25, false},
        {"Frame3", "Arial", 8.25, false},        {"txtManual", "MS Sans Serif", 8.25, false},
        {"Frame2", "Arial", 8.25, false},        {"chkLiterales", "Arial", 8.25, false},
        {"Frame5", "Arial", 8.25, false},        {"txtResultado", "Arial", 9, true},
        {"TBTextBox", "Arial", 8.25, false},
    };
    for (const auto& f : filas)
        QTest::newRow(f.nombre) << QString(f.nombre) << QString(f.familia) << f.puntos << f.negrita;
}

// QFont::family() returns the family that was requested, not the one the system substituted, so
// the comparison holds on machines where Arial or MS Sans Serif is not installed.
void TstVentana::fuentes() {
    QFETCH(QString, nombre);
    QFETCH(QString, familia);
    QFETCH(double, puntos);
    QFETCH(bool, negrita);
    VentanaPrueba v;
    QWidget* w = v.w->findChild<QWidget*>(nombre);
    QVERIFY2(w, qPrintable(nombre));
    QCOMPARE(w->font().family(), familia);
    QCOMPARE(w->font().pointSizeF(), puntos);
    QCOMPARE(w->font().bold(), negrita);
    // The list of presets opens in the font of its box.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The list is opened before its view is compared, so the font checked is the one in use
        // while it shows. It is closed again so that no popup is left when the window is
        // destroyed.
        combo->showPopup();
        QCOMPARE(combo->view()->font(), combo->font());
        combo->hidePopup();
    }
}

// Checks the toolbar's place, style and order, then each button against a table. An empty caption
// in the table marks a separator, and the other entries pair the caption under the icon with the
// tooltip.
void TstVentana::barra() {
    VentanaPrueba v;
    auto* barra = v.hijo<QToolBar>("TBTextBox");
    QCOMPARE(v.w->toolBarArea(barra), Qt::BottomToolBarArea);
    QVERIFY(!barra->isMovable());
    QCOMPARE(barra->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(barra->iconSize(), QSize(32, 32));
    // Each tooltip names the command's key.
    const std::pair<QString, QString> esperados[17] = {
        {"Fuente", "Fuente (Ctrl+F)"},
        {"Color  -  Fuente", "Color de la Fuente (Ctrl+Shift+F)"},
        {"Color  -  Fondo", "Color de Fondo (Ctrl+Shift+O)"},
        {"", ""},
        {"Conf. Default", T(u"Configuraci\u00f3n Predeterminada (Ctrl+Shift+D)")},
        {"", ""},
        {"Generar", "Generar (Alt+G)"},
        {"", ""},
        {"Limpiar", T(u"Limpiar el C\u00f3digo Resultante (Ctrl+L)")},
        {"", ""},
        {"Guardar .txt", "Guardar Cambios (Ctrl+G)"},
        {"", ""},
        {"Guardar .frm", T(u"Adiciona el C\u00f3digo a un Formulario (Ctrl+Shift+G)")},
        {"", ""},
        {"Salir", "Salir a Windows (Ctrl+S)"},
        {"", ""},
        {"Abrir .frm", "Abrir un Formulario (Ctrl+O)"},
    };
    QCOMPARE(barra->actions().size(), 17);
    // Toolbar positions count from 1, so position i sits at index i - 1 in both the action list
    // and the table. Separators take numbers too: Generate is 7, clear 9, save as text 11, save
    // into a form 13, quit 15 and open 17. Other tests dispatch by these numbers, so inserting a
    // button shifts them all.
    for (int i = 1; i <= 17; ++i) {
        QAction* a = v.w->boton(i);
        QCOMPARE(barra->actions().at(i - 1), a);
        const auto& [caption, tip] = esperados[i - 1];
        QCOMPARE(a->isSeparator(), caption.isEmpty());
        if (caption.isEmpty())
            continue;
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->toolTip(), tip);
        // Splits the tooltip into its two halves. For "Fuente (Ctrl+F)" the text after the last
        // parenthesis is "Ctrl+F)", which loses its final character and gives "Ctrl+F"; the part
        // before " (" is "Fuente".
        const QString atajo = tip.mid(tip.lastIndexOf('(') + 1).chopped(1);
        const QString queHace = tip.left(tip.lastIndexOf(" ("));
        // The description belongs to the tool button that the toolbar creates for the action, so
        // it is read from that widget. For the first button the full text is "Fuente. Atajo de
        // teclado: Ctrl+F".
        QCOMPARE(barra->widgetForAction(a)->accessibleDescription(), queHace + ". Atajo de teclado: " + atajo);
        QVERIFY(a->isEnabled());
        QVERIFY(!a->icon().isNull());
        // A QIcon made from a file name is not null even if the file cannot be loaded. Asking for
        // the 32 by 32 pixmap proves there is an image behind it.
        QVERIFY(!a->icon().pixmap(32, 32).isNull());
    }
    QVERIFY(!v.hijo<QPushButton>("cmdGenerar")->icon().isNull());
}

// Checks the two top-level entries, then the commands by object name with their text, shortcut and
// starting state.
void TstVentana::menus() {
    VentanaPrueba v;
    const QList<QAction*> arriba = v.w->menuBar()->actions();
    QCOMPARE(arriba.size(), 2);
    QCOMPARE(arriba.at(0)->text(), QString("&Archivo"));
    QCOMPARE(arriba.at(1)->text(), QString("A&cerca..."));
    // Save and clear start disabled because the pane is still empty, while quit and about work
    // from the start. Ctrl+S quits and Ctrl+G saves, so the usual meaning of Ctrl+S must not be
    // assumed.
    const struct {
        const char* nombre;
        QString texto;
        QKeySequence atajo;
        bool habilitado;
    } items[] = {{"guardar", "&Guardar", QKeySequence("Ctrl+G"), false},
                 {"limpiar", "&Limpiar", QKeySequence("Ctrl+L"), false},
                 {"salir", "&Salir", QKeySequence("Ctrl+S"), true},
                 {"acercaQuertix", "Acerca de Quertix", QKeySequence("F1"), true}};
    for (const auto& i : items) {
        auto* a = v.w->findChild<QAction*>(i.nombre);
        QVERIFY2(a, i.nombre);
        QCOMPARE(a->text(), i.texto);
        QCOMPARE(a->shortcut(), i.atajo);
        QCOMPARE(a->isEnabled(), i.habilitado);
    }
    // Opening a form comes first, apart from the rest.
    const QList<QAction*> archivo = arriba.at(0)->menu()->actions();
    // Six entries with separators at 1 and 4: opening a form stands alone, two commands follow,
    // and one closes the menu.
    QCOMPARE(archivo.size(), 6);
    QCOMPARE(archivo.at(0)->objectName(), QString("abrirFormulario"));
    QCOMPARE(archivo.at(0)->text(), QString("A&brir formulario..."));
    QCOMPARE(archivo.at(0)->shortcut(), QKeySequence("Ctrl+O"));
    QVERIFY(archivo.at(1)->isSeparator());
    QVERIFY(archivo.at(4)->isSeparator());
}

// Each row is a Generate request that must be refused, with the message, the field that gets the
// focus and what is left in the name field. The icon travels as an int, so the table needs no
// registered enum type.
void TstVentana::rechazosDeGenerar_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("previo"); // a name generated before, or empty
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("icono");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("nombreDespues");
    QTest::newRow("sin nombre") << "" << "cmdOk" << "" << "Ingrese el Nombre del TextBox." << int(Icono::Exclamacion)
                                << kAtencion << "txtNombre" << "";
    const QString igual = T(u"El nombre del Control que recibir\u00e1 el foco al presionar Enter,") + "\r\n" +
                          "no puede llamarse igual que el TextBox validado.";
    // The two names differ only in case, so the comparison must ignore it, as Visual Basic does
    // with identifiers. The name field keeps its text because the focus goes to the Enter target
    // instead.
    QTest::newRow("enter igual al nombre") << "txtEdad" << "TXTEDAD" << "" << igual << int(Icono::Exclamacion)
                                           << kAtencion << "txtEnter" << "txtEdad";
    QTest::newRow("enter igual con enie") << T(u"txt\u00d1u") << T(u"TXT\u00f1U") << "" << igual
                                          << int(Icono::Exclamacion) << kAtencion << "txtEnter" << T(u"txt\u00d1u");
    // Here a first generation for "text1" must have registered the name, and "Text1" is then
    // refused as the same one. Unlike the rows before it, this refusal empties the name field.
    QTest::newRow("nombre ya generado en otra caja") << "Text1" << "" << "text1"
                                                     << T(u"Ya se ha hecho la validaci\u00f3n de un TextBox con ese nombre.")
                                                     << int(Icono::Critico) << "Quertix" << "txtNombre" << "";
}

void TstVentana::rechazosDeGenerar() {
    QFETCH(QString, nombre);
    QFETCH(QString, enter);
    QFETCH(QString, previo);
    QFETCH(QString, mensaje);
    QFETCH(int, icono);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    QFETCH(QString, nombreDespues);
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    v.w->panel().elegirTipo(2);
    // Generating clears the chosen preset, so it is picked again for the request under test.
    // Without that the second request would have an empty character set instead of the fault this
    // row is about.
    if (!previo.isEmpty()) {
        txtNombre->setText(previo);
        v.w->cmdGenerar_Click();
        v.w->panel().elegirTipo(2);
    }
    // Taken after the optional first generation, so the later comparison proves that the refusal
    // itself added no code and did not change the saved flag.
    const QString codigo = v.w->estado().sCodigo;
    const bool guardado = v.w->estado().bGuardado;
    // The focus starts on the button, so finding it in a text field afterwards means the refusal
    // moved it. It is also set before the name is filled in, which keeps the check made on leaving
    // the name field out of this test.
    v.hijo<QWidget>("cmdGenerar")->setFocus();
    txtNombre->setText(nombre);
    txtEnter->setText(enter);
    v.dialogos->mensajes.clear();
    v.w->cmdGenerar_Click();
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    const Mensaje m = v.dialogos->mensajes.first();
    QCOMPARE(m.texto, mensaje);
    QCOMPARE(int(m.icono), icono);
    QCOMPARE(m.botones, Botones::Aceptar);
    QCOMPARE(m.titulo, titulo);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(txtNombre->text(), nombreDespues);
    QCOMPARE(v.w->estado().sCodigo, codigo);
    QCOMPARE(bool(v.w->estado().bGuardado), guardado);
    // The preset chosen before the refusal is still selected, so the user can correct the name and
    // press Generate again without redoing the panel.
    QCOMPARE(v.w->estado().sTipoElegido, v.w->estado().sTipoEnteros); // the panel is untouched
}

// Nothing is chosen in the panel, so no character would be accepted and Generate has to ask. No
// must leave the code, the saved flag, the list of names and both fields as they were; Yes must go
// ahead.
void TstVentana::conjuntoVacioPregunta() {
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    txtNombre->setText("txtTotal");
    v.hijo<QLineEdit>("txtEnter")->setText("cmdOk");
    v.dialogos->respuestas = {Respuesta::No};
    v.w->cmdGenerar_Click();
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    // The fields are text, icon, buttons, default answer and title. The default here is Yes,
    // unlike the questions about an open form, which default to No.
    const Mensaje esperado{T(u"El TextBox ser\u00e1 de solo lectura, no acepta ning\u00fan caracter") + "\r\n" +
                               "Desea Continuar?",
                           Icono::Pregunta, Botones::SiNo, Respuesta::Si, "Quertix"};
    QVERIFY(v.dialogos->mensajes.first() == esperado);
    QVERIFY(v.w->estado().sCodigo.isEmpty());
    QVERIFY(v.w->estado().bGuardado);
    QCOMPARE(v.w->estado().cantidadNombres(), 0);
    QCOMPARE(txtNombre->text(), QString("txtTotal"));
    QCOMPARE(v.hijo<QLineEdit>("txtEnter")->text(), QString("cmdOk"));

    v.dialogos->respuestas = {Respuesta::Si};
    v.w->cmdGenerar_Click();
    // With no accepted characters there is no set to search, so the handler has no InStr test and
    // its Else branch cancels every other key with KeyAscii = 0.
    QVERIFY(v.w->estado().sCodigo.contains("    Else\r\n        KeyAscii = 0\r\n    End If"));
    QVERIFY(!v.w->estado().sCodigo.contains("InStr"));
}

// Generates twice in a row, first from a preset and then from manual options, to check what one
// generation leaves for the next: the appended text, the cleared options, the name carried over
// and the colour of the pane.
void TstVentana::dosGeneraciones() {
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    e.lColorFuente = ColorVB::rgb(0, 128, 0);

    v.hijo<QComboBox>("cmbTipos")->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is emitted by hand after the index is set.
    emit v.hijo<QComboBox>("cmbTipos")->activated(2);
    txtNombre->setText("txtCodigo");
    txtEnter->setText("txtPrecio");
    QTest::mouseClick(v.hijo<QWidget>("cmdGenerar"), Qt::LeftButton);
    // A copy and not a reference, because e.sCodigo grows with the second generation and this
    // value is needed to show that the first block was left intact.
    const QString primero = e.sCodigo;
    QVERIFY(primero.startsWith("'///"));
    QVERIFY(primero.contains("InStr(\"1234567890-\", Chr(KeyAscii))"));
    QVERIFY(!e.bGuardado);
    // The name was entered as "txtCodigo" and is looked up in lower case, so the collection must
    // find names whatever their case.
    QVERIFY(e.colNombres->contiene("txtcodigo"));
    // The Enter target moves into the name field and its own field is emptied, which lets a user
    // work through a form in tab order. The preset is deselected at the same time, so the next
    // TextBox starts without one.
    QCOMPARE(txtNombre->text(), QString("txtPrecio"));
    QVERIFY(txtEnter->text().isEmpty());
    QCOMPARE(v.hijo<QComboBox>("cmbTipos")->currentIndex(), -1);
    QVERIFY(e.sTipoElegido.isEmpty());

    // Manual mode: digits and operators.
    Clic(v.hijo<QWidget>("optManual"));
    Clic(v.hijo<QWidget>("chkNumeros"));
    Clic(v.hijo<QWidget>("chkOperadores"));
    QTest::mouseClick(v.hijo<QWidget>("cmdGenerar"), Qt::LeftButton);
    // The second block follows the first after exactly one CR LF. Together with the check for a
    // double CR LF below, this pins both ends of the join: no missing line break and no blank
    // line.
    QVERIFY(e.sCodigo.startsWith(primero + "\r\n'///"));
    QVERIFY(e.sCodigo.contains("InStr(\"1234567890-+*/%#$\\^<>\", Chr(KeyAscii))"));
    QVERIFY(!e.sCodigo.contains("\r\n\r\n"));
    // Generating unticks the character options but keeps the manual mode selected.
    QVERIFY(!v.hijo<QAbstractButton>("chkNumeros")->isChecked());
    QVERIFY(v.hijo<QAbstractButton>("optManual")->isChecked());
    QCOMPARE(pane->texto(), e.sCodigo);
    // Samples every 97th position, 0, 97, 194 and so on, instead of reading the whole document.
    // The last position is excluded because characterCount includes the final paragraph separator,
    // and separators inside the text are skipped because they are not visible characters.
    for (int i = 0; i < pane->document()->characterCount() - 1; i += 97)
        if (pane->document()->characterAt(i) != QChar::ParagraphSeparator)
            QCOMPARE(pane->colorEn(i), std::optional<ColorVB>(e.lColorFuente));
    QCOMPARE(pane->textCursor().position(), 0);
    QVERIFY(!pane->textCursor().hasSelection());
    QVERIFY(v.w->findChild<QAction*>("guardar")->isEnabled());
}

void TstVentana::generarDesdeLaBarraEsElMismoComando() {
    VentanaPrueba v;
    // Sends the toolbar's Generate action straight to the dispatcher, then later triggers the same
    // action as a click would. Both must end in the same command: first the refusal for a missing
    // name, then a generated handler.
    v.w->despachar(v.w->boton(7));
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QCOMPARE(v.dialogos->mensajes.first().texto, QString("Ingrese el Nombre del TextBox."));
    v.hijo<QLineEdit>("txtNombre")->setText("a");
    v.w->panel().elegirTipo(0);
    v.w->boton(7)->trigger();
    QVERIFY(v.w->estado().sCodigo.contains("Quertix: a/"));
}

// Runs once without and once with Generar.wav in the GenerarWav folder. A missing sound must not
// stop the command: the code is generated in both cases, and the player is called just when the
// file is there.
void TstVentana::sonidoDeGenerar() {
    for (bool conArchivo : {false, true}) {
        VentanaPrueba v(conArchivo ? QStringList{"Generar.wav"} : QStringList{});
        v.hijo<QLineEdit>("txtNombre")->setText("txtA");
        v.w->panel().elegirTipo(0);
        v.w->cmdGenerar_Click();
        QVERIFY(!v.w->estado().sCodigo.isEmpty());
        if (conArchivo)
            QCOMPARE(v.sonido->llamadas, QStringList{v.carpeta.filePath("GenerarWav/Generar.wav")});
        else
            QVERIFY(v.sonido->llamadas.isEmpty());
    }
}

// Each row sends one key after "ab" was typed, and gives the resulting text and focus. A key code
// of 0 stands for input that is known by its text alone. The field name goes into the row name,
// which keeps the rows of the two fields apart.
void TstVentana::teclasEnLosNombres_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<QString>("esperado"); // after "ab" was typed first
    QTest::addColumn<QString>("foco");
    for (const char* campo : {"txtNombre", "txtEnter"}) {
        const QString c(campo);
        QTest::addRow("%s letra", campo) << c << int(Qt::Key_X) << "x" << 0 << "abx" << c;
        QTest::addRow("%s espacio", campo) << c << int(Qt::Key_Space) << " " << 0 << "ab" << c;
        QTest::addRow("%s enie", campo) << c << 0 << T(u"\u00f1") << 0 << T(u"ab\u00f1") << c;
        QTest::addRow("%s ENIE", campo) << c << 0 << T(u"\u00d1") << 0 << T(u"ab\u00d1") << c;
        QTest::addRow("%s o con tilde", campo) << c << 0 << T(u"\u00f3") << 0 << "ab" << c;
        QTest::addRow("%s guion", campo) << c << int(Qt::Key_Minus) << "-" << 0 << "ab" << c;
        QTest::addRow("%s punto", campo) << c << int(Qt::Key_Period) << "." << 0 << "ab" << c;
        QTest::addRow("%s guion bajo y cifra", campo) << c << 0 << "_" << 0 << "ab_" << c;
        QTest::addRow("%s fuera de la pagina", campo) << c << 0 << T(u"\u4e2d") << 0 << "ab" << c;
        QTest::addRow("%s retroceso", campo) << c << int(Qt::Key_Backspace) << "\b" << 0 << "a" << c;
        // Ctrl+V reaches the field as the control character 0x16 and is refused like any other
        // character outside the set, so nothing is pasted. rutasDePegado covers the routes that do
        // paste.
        QTest::addRow("%s Ctrl+V", campo) << c << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << "ab" << c;
        // Enter in txtEnter moves on to the Generate button, while in txtNombre it leaves the
        // focus where it is. In neither case does a character reach the field.
        QTest::addRow("%s Enter", campo) << c << int(Qt::Key_Return) << "\r" << 0 << "ab"
                                         << (c == "txtEnter" ? "cmdGenerar" : "txtNombre");
    }
}

void TstVentana::teclasEnLosNombres() {
    QFETCH(QString, campo);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(int, modificadores);
    QFETCH(QString, esperado);
    QFETCH(QString, foco);
    VentanaPrueba v;
    auto* f = v.w->findChild<QLineEdit*>(campo);
    f->setFocus();
    // Confirms that the field really has the focus before any key is sent; otherwise the focus
    // comparison at the end would say nothing about the key.
    QCOMPARE(QApplication::focusWidget(), f);
    Escribir(f, "ab");
    Tecla(f, tecla, texto, Qt::KeyboardModifiers(modificadores));
    QCOMPARE(f->text(), esperado);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
}

// Covers the ways text can enter a name field without being typed. Each must pass the same
// character filter and the same limit of 34, or an invalid name could reach the generated code.
void TstVentana::rutasDePegado() {
    VentanaPrueba v;
    auto* f = v.hijo<QLineEdit>("txtEnter");
    f->setFocus();
    QApplication::clipboard()->setText(T(u"cmd Acept\u00e1r-1\u00f1"));
    Tecla(f, Qt::Key_V, "\x16", Qt::ControlModifier);
    QVERIFY(f->text().isEmpty()); // the code of Ctrl+V is dropped
    Tecla(f, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    QCOMPARE(f->text(), T(u"cmdAceptr1\u00f1"));
    f->clear();
    f->paste(); // what the context menu and the middle button do
    QCOMPARE(f->text(), T(u"cmdAceptr1\u00f1"));
    f->clear();
    QInputMethodEvent ime(QString(), {});
    ime.setCommitString(T(u"na m\u00e9"));
    QApplication::sendEvent(f, &ime);
    QCOMPARE(f->text(), QString("nam"));
    QApplication::clipboard()->setText(QString(60, 'z'));
    f->clear();
    f->paste();
    QCOMPARE(f->text(), QString(34, 'z'));
    // Ctrl+C still copies.
    f->setText("copiame");
    f->selectAll();
    // Empties the clipboard first, so that finding "copiame" there afterwards can come only from
    // this Ctrl+C.
    QApplication::clipboard()->clear();
    Tecla(f, Qt::Key_C, "\x03", Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("copiame"));
}

// A right click leaves the field read-only, even after the button is released, until the next key
// arrives. The hyphen shows that a rejected character ends the lock as well: it adds nothing, but
// the "q" that follows goes in normally.
void TstVentana::bloqueoConBotonDerecho() {
    VentanaPrueba v;
    for (const char* nombre : {"txtNombre", "txtEnter"}) {
        auto* f = v.hijo<QLineEdit>(nombre);
        QTest::mousePress(f, Qt::RightButton);
        QTest::mouseRelease(f, Qt::RightButton);
        QVERIFY(f->isReadOnly());
        f->setFocus();
        Tecla(f, 0, "-");
        QVERIFY(!f->isReadOnly());
        QVERIFY(f->text().isEmpty());
        Tecla(f, Qt::Key_Q, "q");
        QCOMPARE(f->text(), QString("q"));
    }
}

// Leaving the name field checks it against the names already generated. The steps go from the
// silent cases, nothing generated yet and an empty field, to the two that must report a duplicate.
void TstVentana::duplicadoAlSalirDelNombre() {
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* cmd = v.hijo<QWidget>("cmdGenerar");
    // Before anything was generated, and with an empty field, leaving says nothing.
    txtNombre->setFocus();
    txtNombre->setText("txtEdad");
    cmd->setFocus(Qt::TabFocusReason);
    // Lets anything posted by the focus change run before the messages are counted; a message
    // shown later would otherwise be missed.
    QCoreApplication::processEvents();
    QVERIFY(v.dialogos->mensajes.isEmpty());
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    txtNombre->setFocus();
    txtNombre->clear();
    cmd->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(v.dialogos->mensajes.isEmpty());

    txtNombre->setFocus();
    // Typed in different case from the registered "txtEdad", so it must still count as the same
    // name. After the message the field is empty and has the focus again, ready for another name.
    Escribir(txtNombre, "TXTedad");
    cmd->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QVERIFY(v.dialogos->mensajes.first() ==
            (Mensaje{T(u"Ya se ha hecho la validaci\u00f3n de un TextBox con ese nombre."), Icono::Critico,
                     Botones::Aceptar, Respuesta::Aceptar, "Quertix"}));
    QVERIFY(txtNombre->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), txtNombre);

    // Leaving with a click on Generate: one message, from Generate, and the field emptied.
    v.dialogos->mensajes.clear();
    Escribir(txtNombre, "txtEdad");
    QTest::mouseClick(cmd, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The click both takes the focus from the name field and asks to generate, and each of these
    // could report the duplicate. The user must see a single message.
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QVERIFY(txtNombre->text().isEmpty());
    // The button must not stay drawn as pressed after the message box interrupted the click.
    QVERIFY(!v.hijo<QPushButton>("cmdGenerar")->isDown());
}

// Follows the manual character box from typing to the generated literal, including the characters
// it refuses, its limit of 100 and the two that need special treatment in a Visual Basic string.
void TstVentana::cajaManual() {
    VentanaPrueba v;
    Clic(v.hijo<QWidget>("optManual"));
    auto* m = v.hijo<CajaManual>("txtManual");
    QVERIFY(m->isEnabled());
    m->setFocus();
    Escribir(m, "a\"b");
    // Enter is not taken as an accepted character: it moves to the Enter target field and leaves
    // the text as it was.
    Tecla(m, Qt::Key_Return, "\r");
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtEnter"));
    QCOMPARE(v.w->estado().sManual, QString("a\"b"));
    m->setFocus();
    Tecla(m, 0, T(u"\u4e2d"));
    QCOMPARE(v.w->estado().sManual, QString("a\"b"));
    // Pasted line breaks come in as CR LF and count as two characters.
    QApplication::clipboard()->setText(T(u"x\ny\u0100"));
    m->paste();
    QCOMPARE(v.w->estado().sManual, QString("a\"bx\r\ny"));
    m->clear();
    Escribir(m, QString(100, 'k'));
    QCOMPARE(v.w->estado().sManual.size(), 100);
    Tecla(m, Qt::Key_K, "k");
    QCOMPARE(v.w->estado().sManual.size(), 100);
    // With 100 characters in the box there is no room left, yet replacing a selection shortens the
    // text. The limit must therefore be measured after the selected part is taken out.
    m->selectAll();
    Tecla(m, Qt::Key_J, "j"); // typing over a selection is still possible
    QCOMPARE(v.w->estado().sManual, QString("j"));

    // The generated literal is valid: the quote doubled, the tab as Chr(9).
    m->clear();
    QApplication::clipboard()->setText("\"\t");
    m->paste();
    v.hijo<QLineEdit>("txtNombre")->setText("txtX");
    v.w->cmdGenerar_Click();
    // The box holds a quote and a tab. Inside a Visual Basic literal the quote is doubled, which
    // gives four quotes in a row, and the tab is joined on as Chr(9) because it is written outside
    // the literal.
    QVERIFY(v.w->estado().sCodigo.contains("If InStr(\"\"\"\" & Chr(9), Chr(KeyAscii)) = 0"));
}

// The commands follow whether the pane holds something worth saving. Spaces alone count as
// nothing, while a single line break counts as content, so the test cannot be a plain trim of all
// white space.
void TstVentana::cambioDelPanel_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("habilitados");
    QTest::newRow("codigo") << "End Sub" << true;
    QTest::newRow("solo espacios") << "   " << false;
    QTest::newRow("un salto de linea") << "\r\n" << true;
    QTest::newRow("vacio") << "" << false;
}

void TstVentana::cambioDelPanel() {
    QFETCH(QString, texto);
    QFETCH(bool, habilitados);
    VentanaPrueba v;
    // Right after start the toolbar is enabled while the menu items are not.
    QVERIFY(v.w->boton(9)->isEnabled());
    QVERIFY(!v.w->findChild<QAction*>("limpiar")->isEnabled());
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    v.hijo<QLineEdit>("txtFont")->setText("Liberation Mono");
    // Puts a text in first so that the next call is a real change. A pane that is empty from the
    // start would have no change to react to in the row with the empty text.
    pane->fijarTexto("x");
    pane->fijarTexto(texto);
    for (int i : {9, 11, 13})
        QCOMPARE(v.w->boton(i)->isEnabled(), habilitados);
    QCOMPARE(v.w->findChild<QAction*>("guardar")->isEnabled(), habilitados);
    QCOMPARE(v.w->findChild<QAction*>("limpiar")->isEnabled(), habilitados);
    // The font name in the hidden txtFont is applied when the pane's text changes, not when the
    // field is edited.
    QCOMPARE(pane->font().family(), QString("Liberation Mono"));
    QVERIFY(pane->font().bold()); // only the name follows txtFont
}

// The dispatcher receives positions that hold separators. They must fall through without running a
// neighbouring command, so no message appears and the window stays open.
void TstVentana::separadoresYMenusSinBoton() {
    VentanaPrueba v;
    for (int i : {4, 6, 8, 10, 12, 14})
        v.w->despachar(v.w->boton(i));
    QVERIFY(v.dialogos->mensajes.isEmpty());
    QVERIFY(v.w->isVisible());
}

// Nothing has been generated, so the result counts as saved and the window closes without a
// question. Closing also releases the collection of names, which is why it tests false afterwards.
void TstVentana::ctrlSCierra() {
    VentanaPrueba v;
    QTest::keyClick(v.w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!v.w->isVisible());
    QVERIFY(!v.w->estado().colNombres);
}

// The commands only the toolbar had run from the keyboard too, wherever the focus is; Ctrl+Q
// quits through the same close, its question included.
void TstVentana::cadaComandoDesdeElTeclado() {
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    txtNombre->setFocus();
    // An empty optional stands for a dialog that the user cancels. The request is still recorded,
    // which is enough to prove that the shortcut reached the command.
    v.dialogos->fuentes = {std::nullopt};
    QTest::keyClick(txtNombre, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(v.dialogos->pedidosFuente.size(), 1);
    // Two answers are queued because two shortcuts follow, one for the text colour and one for the
    // background.
    v.dialogos->colores = {std::nullopt, std::nullopt};
    QTest::keyClick(txtNombre, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(txtNombre, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(v.dialogos->pedidosColor.size(), 2);
    QTest::keyClick(txtNombre, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pane->colorFondo(), colores::kAzulOscuro);

    txtNombre->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    // Saving into a form asks first, and No ends the command there. That is why no file answer is
    // queued.
    v.dialogos->respuestas = {Respuesta::No};
    QTest::keyClick(pane, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QCOMPARE(v.dialogos->mensajes.last().titulo, QString("Quertix"));

    // Unsaved: Ctrl+Q asks, and Cancel keeps the window.
    v.dialogos->respuestas = {Respuesta::Cancelar};
    QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(v.dialogos->mensajes.size(), 2);
    QVERIFY(v.w->isVisible());
    v.dialogos->respuestas = {Respuesta::No};
    QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!v.w->isVisible());
    // Every queued answer was used, so none of the commands skipped a dialog that it should have
    // opened.
    QVERIFY(v.dialogos->agotado());
}

// Generates a thousand handlers in turn through the six presets and checks that the pane, in text
// and colour, ends up as if it had been rebuilt from the whole document. This guards any shortcut
// that adds just the new block to the pane.
void TstVentana::milManejadoresComoSiSeRehiciera() {
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    e.lColorFuente = colores::kFondoVentana;
    for (int i = 0; i < 1000; ++i) {
        txtNombre->setText(QStringLiteral("txt%1").arg(i));
        v.w->panel().elegirTipo(i % 6);
        v.w->cmdGenerar_Click();
    }
    QCOMPARE(e.cantidadNombres(), 1000);
    QCOMPARE(pane->texto(), e.sCodigo);
    QCOMPARE(pane->colorUniforme(), std::optional<ColorVB>(colores::kFondoVentana));
    // Document positions start at 0 and the last one, characterCount - 1, is the closing paragraph
    // separator, so the last real character is at characterCount - 2.
    const int ultimo = pane->document()->characterCount() - 2;
    QCOMPARE(pane->colorEn(ultimo), std::optional<ColorVB>(colores::kFondoVentana));
    QCOMPARE(pane->colorEn(0), std::optional<ColorVB>(colores::kFondoVentana));
    QCOMPARE(pane->textCursor().position(), 0);

    // After a hand edit the pane is rebuilt from the document instead.
    pane->setFocus();
    // The caret is at 0 after a generation, so the "z" lands before the first line and the pane no
    // longer matches the stored code. The next generation must discard it and show the stored code
    // with the new block.
    Tecla(pane, Qt::Key_Z, "z");
    txtNombre->setText("txtFinal");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    QCOMPARE(pane->texto(), e.sCodigo);
    QVERIFY(!pane->texto().startsWith("z"));
}

// Checks the accessible names, then walks the window with real Tab presses in both modes and
// compares the stops with the expected order. The walk also compares pictures of each stop with
// and without the focus.
void TstVentana::accesibilidad() {
    VentanaPrueba v;
    for (const char* n : {"txtNombre", "txtEnter", "cmbTipos", "txtManual", "txtResultado", "cmdGenerar", "chkLetras",
                          "optAuto"}) {
        QWidget* w = v.hijo<QWidget>(n);
        QVERIFY2(!w->accessibleName().isEmpty(), n);
    }
    // Tab follows the job: the name, the mode (one stop: its selected option), the presets, the
    // number's form, Generate; then the optional data, the test bench, the pane, the toolbar.
    // Every stop shows that it has the focus.
    QStringList sinFocoVisible;
    const auto recorrido = [&v, &sinFocoVisible] {
        QWidget* inicio = v.hijo<QWidget>("txtNombre");
        inicio->setFocus(Qt::TabFocusReason);
        QStringList paradas;
        // Stops after 60 entries even if Tab never gets back to the name field, so a broken chain
        // fails on the comparison instead of hanging the test.
        for (QWidget* w = inicio; paradas.size() < 60;) {
            const auto* boton = qobject_cast<QToolButton*>(w);
            // A toolbar button is identified through its action, whose object name carries the
            // position, such as TBTextBox_1. Other widgets have object names of their own.
            paradas << (boton && boton->defaultAction() ? boton->defaultAction()->objectName() : w->objectName());
            // The area is given in window coordinates and widened by 3 pixels on each side, so a
            // focus frame drawn just outside the control is in the picture.
            const QRect zona = QRect(w->mapTo(v.w.get(), QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3);
            const QImage conFoco = v.w->grab(zona).toImage();
            // The focus is parked on the menu bar for the second picture and then given back. It
            // has to be back on the control before Tab is sent, or the walk would go on from the
            // wrong place.
            v.w->menuBar()->setFocus(Qt::OtherFocusReason);
            const QImage sinFoco = v.w->grab(zona).toImage();
            w->setFocus(Qt::TabFocusReason);
            if (conFoco == sinFoco)
                sinFocoVisible << paradas.last();
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == inicio)
                break;
        }
        return paradas;
    };
    // The numbers missing from the list are the separators, which take a toolbar position but
    // cannot have the focus.
    const QStringList barra = {"TBTextBox_1", "TBTextBox_2", "TBTextBox_3", "TBTextBox_5", "TBTextBox_7",
                               "TBTextBox_9", "TBTextBox_11", "TBTextBox_13", "TBTextBox_15", "TBTextBox_17"};
    // The pane's commands wait for code in it.
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    QCOMPARE(QApplication::focusWidget(), v.hijo<QWidget>("txtNombre"));
    const QStringList automatico = recorrido();
    // In automatic mode the manual options and the manual box are not among the stops, and the
    // mode group counts once, through its selected option.
    QCOMPARE(automatico, QStringList({"txtNombre", "optAuto", "cmbTipos", "chkNumeroBienFormado", "spnDecimales",
                                       "cmdGenerar", "chkCopyPaste", "chkMensaje", "chkFiltrarPegado", "txtEnter",
                                       "txtProbar", "txtResultado"}) +
                                   barra);
    Clic(v.hijo<QWidget>("optManual"));
    Clic(v.hijo<QWidget>("chkLetras"));
    const QStringList manual = recorrido();
    QCOMPARE(manual.mid(0, 4), (QStringList{"txtNombre", "optManual", "chkNumeros", "chkLetras"}));
    QVERIFY(manual.indexOf("txtManual") < manual.indexOf("chkNumeroBienFormado"));
    QCOMPARE(manual.mid(manual.indexOf("chkNumeroBienFormado"), 4),
             (QStringList{"chkNumeroBienFormado", "spnDecimales", "cmdGenerar", "chkCopyPaste"}));
    // Compares with an empty list instead of testing a flag, so a failure prints the names of the
    // stops that look the same with and without the focus.
    QCOMPARE(sinFocoVisible, QStringList());
}

// Shows that the menu entries and their shortcuts run the same commands as the toolbar, but depend
// on their own enabled state. The order matters: empty pane first, then a cancelled save, then
// clearing.
void TstVentana::menusLlamanAlDespachador() {
    VentanaPrueba v({"Fuente.wav", "Limpiar.wav"});
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    // Ctrl+G and Ctrl+L do nothing while the pane is empty.
    QTest::keyClick(v.w.get(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(v.w.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(v.dialogos->pedidosArchivo.isEmpty());
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    // The menu item runs the command even while its toolbar button is disabled.
    v.w->boton(11)->setEnabled(false);
    v.dialogos->archivos = {std::nullopt};
    QTest::keyClick(v.w.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(v.dialogos->pedidosArchivo.size(), 1);
    QCOMPARE(v.dialogos->pedidosArchivo.first().filtro, QString("Archivo de Texto (*.txt)| *.txt"));
    QCOMPARE(v.dialogos->pedidosArchivo.first().carpeta, v.carpeta.path());
    // With the two sound files given to the fixture, the save command is expected to play
    // Fuente.wav.
    QCOMPARE(v.sonido->llamadas.last(), v.carpeta.filePath("GenerarWav/Fuente.wav"));
    QVERIFY(!v.w->estado().bGuardado);
    // Ctrl+L: unsaved, so it asks; No clears.
    v.dialogos->respuestas = {Respuesta::No};
    QTest::keyClick(v.w.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(v.dialogos->mensajes.last().texto, QString("Realiz\u00f3 cambios y no ha guardado.\r\nDesea guardar?"));
    QVERIFY(pane->texto().isEmpty());
    QVERIFY(v.w->estado().bGuardado);
    QVERIFY(!v.w->findChild<QAction*>("limpiar")->isEnabled());
    QVERIFY(!v.w->boton(9)->isEnabled());
}

// The save reached its place but the disk refused the bytes when they were flushed: the user
// is told afterwards, and the result counts as unsaved again, so closing asks once more.
void TstVentana::discoQueNoConfirmaDejaSinGuardar() {
    VentanaPrueba v;
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    // The canonical form resolves symbolic links in the temporary folder, so the path compared
    // below has the same spelling as the one shown in the message.
    const QString ruta = QDir(v.carpeta.path()).canonicalPath() + "/Resultado.txt";
    {
        // The inner block closes the file at its end, so the old content is on disk before the
        // save begins.
        QFile viejo(ruta);
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("lo de antes\r\n");
    }
    // The disk refuses the flush, which comes before the rename: the old file stays, and the
    // command itself says so.
    v.dialogos->archivos = {ruta};
    {
        FallosProgramados programa({{PasoArchivo::Confirmar, 1, EIO}});
        v.w->despachar(v.w->boton(11));
        QVERIFY(programa.todosAlcanzados());
    }
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QCOMPARE(v.dialogos->mensajes.at(0).texto,
             "No se pudo guardar el archivo.\r\n" + ruta + T(u"\r\nel disco no confirm\u00f3 lo escrito: ") +
                 "error de lectura o escritura en el disco");
    QVERIFY(!v.w->estado().bGuardado);
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QCOMPARE(archivo.readAll(), QByteArray("lo de antes\r\n"));
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up here.
    QCOMPARE(QDir(v.carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Resultado.txt"});
}

// Closes the window three times: cancelled at the question, cancelled in the save dialog, and
// finally without saving. Each attempt stores the preferences and asks again, and the names are
// released just when the window really closes.
void TstVentana::ordenDeCierre() {
    VentanaPrueba v;
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    v.dialogos->respuestas = {Respuesta::Cancelar};
    // The preferences are written even though this close is cancelled, so they are stored whatever
    // the answer to the question is. The sequence in the recorded list is part of what is checked.
    v.w->close();
    QVERIFY(v.w->isVisible());
    // The pane's six keys, then the generator's preference in its own section.
    QCOMPARE(v.almacen->escrituras,
             (QStringList{"Font", "FontBold", "FontItalic", "FontSize", "FontColor", "BackColor", "FiltrarPegado"}));
    QVERIFY(v.w->estado().colNombres);
    // Yes, then the save dialog cancelled: still open, asked again next time.
    v.dialogos->respuestas = {Respuesta::Si};
    v.dialogos->archivos = {std::nullopt};
    QTest::keyClick(v.w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(v.w->isVisible());
    // Seven keys from the cancelled close and seven more from this attempt.
    QCOMPARE(v.almacen->escrituras.size(), 14);
    v.dialogos->respuestas = {Respuesta::No};
    v.w->despachar(v.w->boton(15));
    QVERIFY(!v.w->isVisible());
    QVERIFY(!v.w->estado().colNombres);
    QCOMPARE(v.dialogos->mensajes.size(), 3);
}

// The about dialog is modal, so the F1 key press does not return until it closes. A timer started
// beforehand has to find and close it from inside that nested event loop. Doing this twice shows
// that the dialog can be opened again.
void TstVentana::acercaDeConF1() {
    VentanaPrueba v({"About.wav"});
    QStringList abiertas;
    for (int vez = 0; vez < 2; ++vez) {
        // The cue's yield runs pending events before the window exists: wait for it.
        QTimer espera;
        espera.setInterval(10);
        connect(&espera, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stops the timer before sending Escape, so one dialog cannot be counted twice
                // while it is closing.
                espera.stop();
                abiertas << modal->windowTitle();
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        espera.start();
        // Shortcuts are delivered to the active window, so the main window must be active again
        // before F1 is pressed, above all in the second round, after the dialog took that role.
        v.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
        QTest::keyClick(v.w.get(), Qt::Key_F1);
    }
    QCOMPARE(abiertas.size(), 2);
    QVERIFY(abiertas.first().startsWith("Acerca de Quertix"));
    QCOMPARE(v.sonido->llamadas, (QStringList{v.carpeta.filePath("GenerarWav/About.wav"),
                                              v.carpeta.filePath("GenerarWav/About.wav")}));
    QVERIFY(!QApplication::activeModalWidget());
}

// The bench remembers every character it was sent and decides them all again when the options
// change. The checks follow one sequence of keys through several character sets.
void TstVentana::bancoDePrueba() {
    VentanaPrueba v;
    auto* probar = v.hijo<QLineEdit>("txtProbar");
    auto* rechazados = v.hijo<QLineEdit>("txtRechazados");
    QVERIFY(rechazados->isReadOnly());
    v.hijo<QComboBox>("cmbTipos")->setCurrentIndex(2);
    emit v.hijo<QComboBox>("cmbTipos")->activated(2); // Enteros
    probar->setFocus();
    Escribir(probar, "1a2");
    QCOMPARE(probar->text(), QString("12"));
    QCOMPARE(rechazados->text(), QString("a"));
    // Ctrl+V works here, unlike in the name fields, and each pasted character is judged singly:
    // the "x" is rejected while "-" and "3" are kept, which gives "12-3".
    QApplication::clipboard()->setText("x-3");
    Tecla(probar, Qt::Key_V, "\x16", Qt::ControlModifier);
    QCOMPARE(probar->text(), QString("12-3"));
    QCOMPARE(rechazados->text(), QString("a x"));
    // Another preset: the same keys decided again.
    emit v.hijo<QComboBox>("cmbTipos")->activated(0); // Literal
    QCOMPARE(probar->text(), QString("ax"));
    QCOMPARE(rechazados->text(), QString("1 2 - 3"));
    // Manual mode with nothing ticked: read-only, nothing kept.
    Clic(v.hijo<QWidget>("optManual"));
    QVERIFY(probar->text().isEmpty());
    // Ticking digits decides the same characters once more and brings back "123", although the box
    // was empty a moment earlier. Clearing the view must therefore not clear the remembered keys;
    // Escape below does clear both boxes.
    Clic(v.hijo<QWidget>("chkNumeros"));
    QCOMPARE(probar->text(), QString("123"));
    Tecla(probar, Qt::Key_Escape, "\x1b");
    QVERIFY(probar->text().isEmpty());
    QVERIFY(rechazados->text().isEmpty());
    QVERIFY(!probar->accessibleName().isEmpty());
}

// The five options reach a screen reader as option buttons, and each group is one Tab stop
// whose arrow keys move and select.
void TstVentana::opcionesParaLectorYTeclado() {
    // Checks the role reported for each option, then moves through both groups with the arrow
    // keys. Moving the focus selects the option and takes the Tab stop along with it.
    VentanaPrueba v;
    for (const char* n : {"optAuto", "optManual", "optMayMin", "optMay", "optMin"}) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(v.hijo<QWidget>(n));
        QVERIFY2(i && i->role() == QAccessible::RadioButton, n);
    }
    auto* optAuto = v.hijo<QAbstractButton>("optAuto");
    auto* optManual = v.hijo<QAbstractButton>("optManual");
    optAuto->setFocus();
    QTest::keyClick(optAuto, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), optManual);
    QVERIFY(v.w->panel().modoManual());
    QVERIFY(optManual->isChecked() && !optAuto->isChecked());
    // The option that lost the selection no longer accepts Tab and the selected one does. This
    // exchange is what makes the group a single stop.
    QVERIFY(!(optAuto->focusPolicy() & Qt::TabFocus));
    QVERIFY(optManual->focusPolicy() & Qt::TabFocus);

    // The case group: letters on selects both cases; Down goes to capitals only.
    Clic(v.hijo<QWidget>("chkLetras"));
    auto* optMayMin = v.hijo<QAbstractButton>("optMayMin");
    // From the letters box the next stop is the selected case option, and the one after that is
    // chkTilde, so the other two case options are passed over.
    QCOMPARE(SiguienteTab(v.hijo<QWidget>("chkLetras")), optMayMin);
    QCOMPARE(SiguienteTab(optMayMin)->objectName(), QString("chkTilde"));
    optMayMin->setFocus();
    QTest::keyClick(optMayMin, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("optMay"));
    // The accepted letters change together with the selected option, so moving with the arrows has
    // the same effect on the generated set as a click.
    QCOMPARE(v.w->estado().vLetras, v.w->estado().sLetrasTildeMay);
    QVERIFY(!optMayMin->isChecked());
    // A click on the selected option leaves it selected.
    Clic(v.hijo<QWidget>("optMay"));
    QVERIFY(v.hijo<QAbstractButton>("optMay")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(optMayMin->isChecked());
    QCOMPARE(v.w->estado().vLetras, v.w->estado().sLetrasTildeMayMin);
}

// What the manual box shows is what the next handler accepts, also when it is the same text
// as the TextBox before had.
void TstVentana::mismoTextoManualDosVeces() {
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtManual = v.hijo<CajaManual>("txtManual");
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    Clic(v.hijo<QWidget>("optManual"));
    // Both rounds enter the same character. The first generation empties the box, so the second
    // entry has to reach the stored set again even though it equals the previous one.
    for (const char* nombre : {"txtUno", "txtDos"}) {
        txtNombre->setText(nombre);
        txtManual->setFocus();
        Escribir(txtManual, ".");
        QCOMPARE(e.sManual, QString("."));
        // Marks where the new block starts. Searching the whole code in the second round would
        // also find the InStr of the first handler and prove nothing.
        const qsizetype antes = e.sCodigo.size();
        QTest::mouseClick(v.hijo<QWidget>("cmdGenerar"), Qt::LeftButton);
        QVERIFY2(e.sCodigo.mid(antes).contains("InStr(\".\", Chr(KeyAscii))"), nombre);
        QVERIFY(txtManual->texto().isEmpty());
    }
    QVERIFY(v.dialogos->mensajes.isEmpty());
}

// Enter or Space on the focused Generate button generates; Enter in the Enter-target field
// only brings the focus there.
void TstVentana::enterEnGenerar() {
    // Tests the three keys that can press the button, each with its own TextBox name, so that the
    // handler found in the code can only come from that key.
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    auto* cmdGenerar = v.hijo<QPushButton>("cmdGenerar");
    // The preset is chosen again before each of the three generations, because each one deselects
    // it. Without it, Generate would ask about an empty set.
    v.w->panel().elegirTipo(2);
    txtNombre->setText("txtUno");
    txtEnter->setFocus();
    Escribir(txtEnter, "txtDos");
    Tecla(txtEnter, Qt::Key_Return, "\r");
    QCOMPARE(QApplication::focusWidget(), cmdGenerar);
    // Enter in the target field must do no more than move the focus; code appearing here would
    // mean that the same key press also reached the button.
    QVERIFY(e.sCodigo.isEmpty());
    Tecla(cmdGenerar, Qt::Key_Return, "\r");
    QVERIFY(e.sCodigo.contains("Private Sub txtUno_KeyPress"));
    QCOMPARE(txtNombre->text(), QString("txtDos"));

    v.w->panel().elegirTipo(2);
    cmdGenerar->setFocus();
    Tecla(cmdGenerar, Qt::Key_Space, " ");
    QVERIFY(e.sCodigo.contains("Private Sub txtDos_KeyPress"));
    v.w->panel().elegirTipo(2);
    txtNombre->setText("txtTres");
    cmdGenerar->setFocus();
    // Key_Enter is the one on the numeric keypad, a different code from Key_Return, so it needs
    // its own check.
    Tecla(cmdGenerar, Qt::Key_Enter, "\r");
    QVERIFY(e.sCodigo.contains("Private Sub txtTres_KeyPress"));
    QVERIFY(v.dialogos->mensajes.isEmpty());
}

// The rows describe the rule for names: they begin with a letter, go on with letters, digits or
// underscores, and hold 34 characters at most. The same rule is tried through typing, pasting,
// deleting and text set by the program.
void TstVentana::nombresQueVisualBasicAcepta_data() {
    QTest::addColumn<QString>("inicial"); // the field's text before
    QTest::addColumn<int>("cursor");      // where the caret is
    QTest::addColumn<QString>("via");     // "tecla", "pegar", "borrar" (Backspace) or "fijar"
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cifra tecleada al principio") << "" << 0 << "tecla" << "1" << "";
    QTest::newRow("guion bajo tecleado al principio") << "" << 0 << "tecla" << "_" << "";
    // A digit is valid inside a name but not at its start, so the caret position decides: the "2"
    // is refused at 0, while the next row accepts a "1" after the "t".
    QTest::newRow("cifra delante de un nombre") << "txt" << 0 << "tecla" << "2" << "txt";
    QTest::newRow("cifra despues de una letra") << "t" << 1 << "tecla" << "1" << "t1";
    // The digits and the underscore before the first letter are all removed, which leaves "txtA".
    // In the next row similar characters stay, because they go in after a letter.
    QTest::newRow("pegado que empieza con cifras") << "" << 0 << "pegar" << "12_txtA" << "txtA";
    QTest::newRow("pegado en medio conserva sus cifras") << "ab" << 1 << "pegar" << "9_" << "a9_b";
    // The 80 pasted characters hold 40 letters "a", so filtering first leaves enough to fill the
    // field with 34. Cutting first would keep 34 characters and then drop the hyphens, leaving
    // just 17.
    QTest::newRow("pegado que se limpia y luego se corta")
        << "" << 0 << "pegar" << QString("a-").repeated(40) << QString(34, 'a');
    // Thirty characters leave room for four. The pasted text is reduced to "abcdef" and then cut
    // to "abcd", with the existing text untouched.
    QTest::newRow("pegado que se corta a lo que cabe") << QString(30, 'x') << 30 << "pegar" << "a-b-c-d-e-f"
                                                       << QString(30, 'x') + "abcd";
    // Backspace would leave "1", which is not a valid name, so the deletion is refused and the
    // text stays.
    QTest::newRow("borrar la letra ante una cifra se rechaza") << "t1" << 1 << "borrar" << "" << "t1";
    QTest::newRow("texto fijado por el programa") << "" << 0 << "fijar" << "_1txt-B" << "txtB";
}

void TstVentana::nombresQueVisualBasicAcepta() {
    QFETCH(QString, inicial);
    QFETCH(int, cursor);
    QFETCH(QString, via);
    QFETCH(QString, entrada);
    QFETCH(QString, esperado);
    VentanaPrueba v;
    for (const char* campo : {"txtNombre", "txtEnter"}) {
        auto* f = v.hijo<QLineEdit>(campo);
        f->setText(inicial);
        f->setFocus();
        // The caret is placed after the text and the focus are set, since several rows depend on
        // exactly where the entry goes in.
        f->setCursorPosition(cursor);
        if (via == "tecla") {
            Escribir(f, entrada);
        } else if (via == "pegar") {
            QApplication::clipboard()->setText(entrada);
            Tecla(f, Qt::Key_Insert, QString(), Qt::ShiftModifier);
        } else if (via == "borrar") {
            Tecla(f, Qt::Key_Backspace, "\b");
        } else {
            f->setText(entrada);
        }
        QCOMPARE(f->text(), esperado);
        f->clear();
    }
}

// Covers reserved words in both fields and in mixed case. The third column names the field at
// fault, which must get the focus back for correction.
void TstVentana::palabraReservada_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("campo"); // the field that gets the focus back
    QTest::newRow("If como TextBox") << "If" << "" << "txtNombre";
    QTest::newRow("sin distinguir mayusculas") << "eNd" << "txtB" << "txtNombre";
    QTest::newRow("Dim como destino de Enter") << "txtA" << "dim" << "txtEnter";
    QTest::newRow("Not") << "Not" << "" << "txtNombre";
    QTest::newRow("Sub") << "SUB" << "" << "txtNombre";
}

void TstVentana::palabraReservada() {
    QFETCH(QString, nombre);
    QFETCH(QString, enter);
    QFETCH(QString, campo);
    VentanaPrueba v;
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText(nombre);
    v.hijo<QLineEdit>("txtEnter")->setText(enter);
    // The message quotes the word as the user typed it, for example "eNd", although the comparison
    // ignores case.
    const QString malo = campo == "txtNombre" ? nombre : enter;
    v.dialogos->respuestas = {Respuesta::Aceptar};
    v.w->cmdGenerar_Click();
    QCOMPARE(v.dialogos->mensajes,
             (QList<Mensaje>{{"El nombre " + malo + " es una palabra reservada de Visual Basic.", Icono::Exclamacion,
                              Botones::Aceptar, Respuesta::Aceptar, kAtencion}}));
    QCOMPARE(QApplication::focusWidget()->objectName(), campo);
    // The refusal leaves no code and registers no name, and the typed text stays in its field so
    // that it can be edited.
    QVERIFY(v.w->estado().sCodigo.isEmpty());
    QCOMPARE(v.w->estado().cantidadNombres(), 0);
    QCOMPARE(v.hijo<QLineEdit>("txtNombre")->text(), nombre);
}

// A run that never changes the pane keeps the font the user had stored.
void TstVentana::fuenteGuardadaSinCambiosSeConserva() {
    // The stored font is a different one from the pane's starting font. Closing must not replace
    // the stored name with Arial just because the pane was showing Arial.
    VentanaPrueba v({}, {{"Font", "DejaVu Serif"}});
    QCOMPARE(v.hijo<CajaTextoRica>("txtResultado")->font().family(), QString("Arial"));
    QVERIFY(v.w->close());
    QCOMPARE(v.almacen->valores.value("quertix-prueba/txtResultado/Font"), QString("DejaVu Serif"));
}

namespace {
// A small form of our own: a TextBox and a control array inside a frame, a button, a label,
// and a KeyPress the form already has.
const QByteArray kFormularioDatos = "VERSION 5.00\r\n"
                                    "Begin VB.Form frmDatos\r\n"
                                    "   Caption         =   \"Datos\"\r\n"
                                    "   Begin VB.Frame Frame1\r\n"
                                    "      Begin VB.TextBox txtEdad\r\n"
                                    "         Height          =   285\r\n"
                                    "      End\r\n"
                                    "      Begin VB.TextBox txtDato\r\n"
                                    "         Index           =   0\r\n"
                                    "      End\r\n"
                                    "      Begin VB.TextBox txtDato\r\n"
                                    "         Index           =   1\r\n"
                                    "      End\r\n"
                                    "   End\r\n"
                                    "   Begin VB.CommandButton cmdAceptar\r\n"
                                    "      Caption         =   \"Aceptar\"\r\n"
                                    "   End\r\n"
                                    "   Begin VB.Label lblNombre\r\n"
                                    "   End\r\n"
                                    "End\r\n"
                                    "Attribute VB_Name = \"frmDatos\"\r\n"
                                    "Private Sub txtEdad_KeyPress(KeyAscii As Integer)\r\n"
                                    "End Sub\r\n";

// Opened without text mode, so the CR LF pairs reach the disk unchanged and later comparisons can
// be made byte by byte. On a failed open or a short write it returns an empty path.
QString EscribirFormulario(const QTemporaryDir& dir, const QByteArray& bytes = kFormularioDatos) {
    const QString ruta = QDir(dir.path()).filePath("frmDatos.frm");
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return ruta;
}

// Queues the path before triggering the action, because the file dialog is answered during the
// trigger.
void AbrirDesdeMenu(VentanaPrueba& v, const QString& ruta) {
    v.dialogos->archivos = {ruta};
    v.w->findChild<QAction*>("abrirFormulario")->trigger();
}

// Reads the suggestions straight from the completer's model, without opening the popup. Column 0
// holds the name and column 1 the description. A field without a completer gives an empty list,
// since the loop condition tests the model first.
QStringList Ofrecidos(QLineEdit* campo, int rol, int columna = 0) {
    QStringList r;
    QAbstractItemModel* m = campo->completer() ? campo->completer()->model() : nullptr;
    for (int i = 0; m && i < m->rowCount(); ++i)
        r << m->index(i, columna).data(rol).toString();
    return r;
}

// Every text of the window's accessible tree, as an assistive technology walks it from the
// window down (a popup window of its own is not in it).
void TextosAccesibles(QAccessibleInterface* i, QStringList& textos, int profundidad = 0) {
    // The depth limit keeps the recursion finite even if the accessible tree were to lead back
    // into itself.
    if (!i || profundidad > 40)
        return;
    textos << i->text(QAccessible::Name);
    for (int n = 0; n < i->childCount(); ++n)
        TextosAccesibles(i->child(n), textos, profundidad + 1);
}
} // namespace

// Opening a form shows it in the status bar and offers its controls, with their classes, in
// the two name fields; the field still takes any name typed.
void TstVentana::formularioAbiertoOfreceSusControles() {
    VentanaPrueba v;
    QTemporaryDir dir;
    const QString ruta = EscribirFormulario(dir);
    const QByteArray antes = kFormularioDatos;
    auto* estado = v.hijo<QLabel>("lblFormulario");
    QCOMPARE(estado->text(), QString("Sin formulario abierto"));
    AbrirDesdeMenu(v, ruta);
    QCOMPARE(v.dialogos->pedidosArchivo.last().filtro,
             QString("Formularios y controles de usuario (*.frm *.ctl)| *.frm;*.ctl"));
    // The form declares three TextBoxes, but the two named txtDato are members of one control
    // array and count once, which gives 2.
    QCOMPARE(estado->text(), QString("Formulario: frmDatos.frm (2 TextBoxes)"));
    QCOMPARE(estado->accessibleName(), estado->text());
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    QCOMPARE(Ofrecidos(txtNombre, Qt::UserRole), (QStringList{"txtEdad", "txtDato"}));
    QCOMPARE(Ofrecidos(txtNombre, Qt::DisplayRole), (QStringList{"txtEdad", "txtDato"}));
    // Each entry says what the control is and which handlers the form has for it already.
    QCOMPARE(Ofrecidos(txtNombre, Qt::DisplayRole, 1),
             (QStringList{"VB.TextBox, ya tiene KeyPress", "VB.TextBox, arreglo de controles"}));
    // The Enter target can be any control able to take the focus, so the button is offered here
    // too. The label and the frame are not.
    QCOMPARE(Ofrecidos(txtEnter, Qt::UserRole), (QStringList{"txtEdad", "txtDato", "cmdAceptar"}));
    QCOMPARE(Ofrecidos(txtEnter, Qt::DisplayRole, 1),
             (QStringList{"VB.TextBox, ya tiene KeyPress", "VB.TextBox, arreglo de controles", "VB.CommandButton"}));
    // A screen reader finds the suggestions in the window's tree, each as one entry.
    QStringList textos;
    TextosAccesibles(QAccessible::queryAccessibleInterface(v.w.get()), textos);
    QVERIFY2(textos.contains("txtEdad, VB.TextBox, ya tiene KeyPress"), qPrintable(textos.join(" | ")));
    QVERIFY(textos.contains("cmdAceptar, VB.CommandButton"));
    // The suggestions are wide enough for their two columns, whatever the field's width.
    for (QLineEdit* campo : {txtNombre, txtEnter}) {
        QAbstractItemView* vista = campo->completer()->popup();
        QVERIFY(qobject_cast<QTreeView*>(vista));
        QVERIFY(vista->minimumWidth() >= vista->sizeHintForColumn(0) + vista->sizeHintForColumn(1));
    }
    // Choosing from the list puts the bare name in the field.
    txtNombre->setFocus();
    // The prefix "eda" matches in the middle of "txtEdad" and ignores case, so a user can find a
    // control without typing its usual prefix.
    txtNombre->completer()->setCompletionPrefix("eda");
    QCOMPARE(txtNombre->completer()->currentCompletion(), QString("txtEdad"));
    Escribir(txtNombre, "txtOtro");
    QCOMPARE(txtNombre->text(), QString("txtOtro"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Opening a form only reads it: the file must keep the same bytes.
    QCOMPARE(f.readAll(), antes);

    // A form that cannot be read says why and where, and the one open stays.
    const QString roto = QDir(dir.path()).filePath("roto.frm");
    QFile r(roto);
    QVERIFY(r.open(QIODevice::WriteOnly));
    // The text ends without the End lines that close the TextBox and the form, so it cannot be
    // read as a complete form.
    r.write("VERSION 5.00\r\nBegin VB.Form frmRoto\r\n   Begin VB.TextBox txtA\r\n");
    r.close();
    AbrirDesdeMenu(v, roto);
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QVERIFY(v.dialogos->mensajes.last().texto.startsWith("No se pudo leer el formulario.\r\n" + roto + "\r\n"));
    QCOMPARE(v.dialogos->mensajes.last().titulo, kAtencion);
    QCOMPARE(estado->text(), QString("Formulario: frmDatos.frm (2 TextBoxes)"));

    // Another form, and the first one again, in the same window: the lists follow, and what
    // the user typed stays in the field.
    const QString otro = QDir(dir.path()).filePath("otro.frm");
    QFile o(otro);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.write("VERSION 5.00\r\nBegin VB.Form frmOtro\r\n   Begin VB.TextBox txtUno\r\n   End\r\nEnd\r\n");
    o.close();
    txtNombre->setText("txtEscrito");
    // Goes back and forth several times, because the lists and completers are replaced each time
    // while the fields that use them remain.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        AbrirDesdeMenu(v, otro);
        QCOMPARE(Ofrecidos(txtNombre, Qt::UserRole), QStringList{"txtUno"});
        AbrirDesdeMenu(v, ruta);
        QCOMPARE(Ofrecidos(txtNombre, Qt::UserRole), (QStringList{"txtEdad", "txtDato"}));
    }
    QCOMPARE(txtNombre->text(), QString("txtEscrito"));
}

// Each row pairs a TextBox name with the question it must raise against the sample form, or none,
// and with the header expected when the code is written.
void TstVentana::generarContraElFormulario_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("bloqueo");
    QTest::addColumn<QString>("pregunta"); // empty: none
    QTest::addColumn<QString>("cabecera"); // the handler's first Sub line when generated
    // txtDato is a control array in the form, so its handlers need the Index parameter before the
    // usual ones. The option ticked in this row adds a MouseDown handler, which must have it too.
    QTest::newRow("un TextBox del formulario: sin preguntas")
        << "txtDato" << true << ""
        << "Private Sub txtDato_KeyPress(Index As Integer, KeyAscii As Integer)";
    QTest::newRow("un nombre que el formulario no tiene")
        << "txtEdda" << false << T(u"El formulario frmDatos.frm no tiene ningún control llamado txtEdda.")
        << "Private Sub txtEdda_KeyPress(KeyAscii As Integer)";
    QTest::newRow("un control que no es un TextBox")
        << "lblNombre" << false << T(u"En el formulario frmDatos.frm, lblNombre es un VB.Label, no un TextBox.")
        << "Private Sub lblNombre_KeyPress(KeyAscii As Integer)";
    // The name is typed in capitals and still clashes with the form's handler. The question quotes
    // the procedure as the form spells it, whereas the generated header keeps what the user typed.
    QTest::newRow("un KeyPress que el formulario ya tiene")
        << "TXTEDAD" << false
        << T(u"El formulario frmDatos.frm ya tiene el procedimiento txtEdad_KeyPress.\r\nVisual Basic rechazará el "
             u"formulario con «Ambiguous name detected».")
        << "Private Sub TXTEDAD_KeyPress(KeyAscii As Integer)";
}

// With a form open, Generate asks before code that could not work there: No writes nothing,
// Yes writes it. A control array's member gets the Index signatures.
void TstVentana::generarContraElFormulario() {
    QFETCH(QString, nombre);
    QFETCH(bool, bloqueo);
    QFETCH(QString, pregunta);
    QFETCH(QString, cabecera);
    // Each answer gets a new window and a new copy of the form, so the code generated after Yes
    // cannot be confused with anything from the No round.
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
        VentanaPrueba v;
        QTemporaryDir dir;
        AbrirDesdeMenu(v, EscribirFormulario(dir));
        v.w->panel().elegirTipo(2);
        v.hijo<QLineEdit>("txtNombre")->setText(nombre);
        if (bloqueo)
            Clic(v.hijo<QWidget>("chkCopyPaste"));
        if (!pregunta.isEmpty())
            v.dialogos->respuestas = {respuesta};
        v.w->cmdGenerar_Click();
        if (pregunta.isEmpty()) {
            QVERIFY(v.dialogos->mensajes.isEmpty());
        } else {
            QCOMPARE(v.dialogos->mensajes,
                     (QList<Mensaje>{{pregunta + T(u"\r\n¿Desea generar el código de todos modos?"), Icono::Pregunta,
                                      Botones::SiNo, Respuesta::No, kAtencion}}));
        }
        // Code is expected when there was nothing to ask or when the answer was Yes. The same
        // comparison then covers its presence and its absence.
        const bool generado = pregunta.isEmpty() || respuesta == Respuesta::Si;
        QCOMPARE(v.w->estado().sCodigo.contains(cabecera), generado);
        if (generado && bloqueo)
            QVERIFY(v.w->estado().sCodigo.contains("Private Sub txtDato_MouseDown(Index As Integer, Button As Integer"));
        // Without a question the answer makes no difference, so a second round would repeat the
        // first.
        if (pregunta.isEmpty())
            break;
    }
}

// The last column is what the name field must hold after generating. An empty value means that the
// Enter target is not a TextBox still waiting for its handler.
void TstVentana::siguienteNombreConFormulario_data() {
    QTest::addColumn<bool>("conFormulario");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("siguiente");
    QTest::newRow("un TextBox sin KeyPress") << true << "txtNuevo" << "txtDato" << "txtDato";
    QTest::newRow("un boton") << true << "txtDato" << "cmdAceptar" << "";
    QTest::newRow("un TextBox que ya tiene KeyPress") << true << "txtDato" << "txtEdad" << "";
    QTest::newRow("un nombre que el formulario no tiene") << true << "txtDato" << "txtFalta" << "";
    // Uses the same fields as the first row but expects the opposite: the test generates txtDato
    // beforehand, so it no longer needs a handler and is not proposed.
    QTest::newRow("un TextBox ya generado") << true << "txtNuevo" << "txtDato" << "";
    // Without an open form there is nothing to check the target against, so it moves into the name
    // field even though it is a button.
    QTest::newRow("sin formulario, el destino de Enter") << false << "txtDato" << "cmdAceptar" << "cmdAceptar";
}

// After Generate the name field holds the next TextBox to validate: with a form open, the
// Enter target only when it is one of its TextBoxes still without a handler.
void TstVentana::siguienteNombreConFormulario() {
    QFETCH(bool, conFormulario);
    QFETCH(QString, nombre);
    QFETCH(QString, enter);
    QFETCH(QString, siguiente);
    VentanaPrueba v;
    QTemporaryDir dir;
    if (conFormulario)
        AbrirDesdeMenu(v, EscribirFormulario(dir));
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    v.w->panel().elegirTipo(2);
    // The tag is a C string, so the comparison goes through QByteArray to compare the characters
    // instead of the addresses.
    if (QTest::currentDataTag() == QByteArray("un TextBox ya generado")) {
        txtNombre->setText("txtDato");
        v.w->cmdGenerar_Click();
        QCOMPARE(v.w->estado().cantidadNombres(), 1);
        v.w->panel().elegirTipo(2);
    }
    txtNombre->setText(nombre);
    txtEnter->setText(enter);
    // A name the form does not have is asked about; yes.
    v.dialogos->respuestas = {Respuesta::Si};
    v.w->cmdGenerar_Click();
    QVERIFY(v.w->estado().sCodigo.contains("Private Sub " + nombre + "_KeyPress"));
    QCOMPARE(txtNombre->text(), siguiente);
    QCOMPARE(txtEnter->text(), QString());
}

// Guardar .frm into a form that declares a procedure of the pane changes nothing and says
// which; into one that does not, it appends, and the form becomes the open one.
void TstVentana::guardarFrmNoRepiteProcedimientos() {
    // The first half saves a clashing procedure and must leave the form alone; the second saves
    // one that fits. The form is never opened from the menu, so a form known to the window at the
    // end comes from the save itself.
    VentanaPrueba v;
    QTemporaryDir dir;
    const QString ruta = EscribirFormulario(dir);
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtEdad");
    v.w->cmdGenerar_Click(); // no form open: no question
    // Yes goes to the question asked before saving, and the path answers the file dialog. The
    // refusal is then the second message.
    v.dialogos->respuestas = {Respuesta::Si};
    v.dialogos->archivos = {ruta};
    v.w->despachar(v.w->boton(13));
    QCOMPARE(v.dialogos->mensajes.size(), 2);
    QCOMPARE(v.dialogos->mensajes.last(),
             (Mensaje{T(u"El formulario frmDatos.frm ya tiene el procedimiento:\r\ntxtEdad_KeyPress\r\nVisual Basic "
                        u"lo rechazaría con «Ambiguous name detected». No se modificó el formulario."),
                      Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, kAtencion}));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kFormularioDatos);
    f.close();
    // A refused save must not mark the code as saved, or closing the window would lose it without
    // asking. The folder listing below shows that nothing else was written next to the form.
    QVERIFY(!v.w->estado().bGuardado);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"frmDatos.frm"});

    // A pane without a clash goes in, and then the form knows its new procedure.
    v.dialogos->respuestas = {Respuesta::No};
    v.w->despachar(v.w->boton(9)); // Limpiar, without saving
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtDato");
    v.w->cmdGenerar_Click();
    // Two answers this time: Yes to go ahead, and accept for the notice that follows a successful
    // save.
    v.dialogos->respuestas = {Respuesta::Si, Respuesta::Aceptar};
    v.dialogos->archivos = {ruta};
    v.w->despachar(v.w->boton(13));
    QVERIFY(v.w->estado().bGuardado);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray despues = f.readAll();
    // The old content must still be there byte for byte at the start, with the new code at the
    // very end, so the save appends and does not rewrite the form. The code is compared as Latin-1
    // bytes, the form it has in the file.
    QVERIFY(despues.startsWith(kFormularioDatos));
    QVERIFY(despues.endsWith(v.w->estado().sCodigo.toLatin1()));
    QVERIFY(despues.contains("Private Sub txtDato_KeyPress("));
    QCOMPARE(v.hijo<QLabel>("lblFormulario")->text(), QString("Formulario: frmDatos.frm (2 TextBoxes)"));
    // The open form now declares txtDato_KeyPress: the next Generate for it asks.
    v.w->despachar(v.w->boton(9));
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtDato");
    v.dialogos->respuestas = {Respuesta::No};
    v.w->cmdGenerar_Click();
    QVERIFY(v.dialogos->mensajes.last().texto.contains("ya tiene el procedimiento txtDato_KeyPress."));
    QVERIFY(v.w->estado().sCodigo.isEmpty());
    QVERIFY(v.dialogos->agotado());
}

// "Filtrar también lo pegado" survives the generations and the runs, and puts the Change
// backstop after the KeyPress handler; off, the handler is the one of always.
void TstVentana::filtrarLoPegadoSeRecuerdaYGenera() {
    QString codigoSin;
    {
        // The first window generates with the option off and shows that no Change handler appears.
        // It lives in its own block, so it is gone before the window with the option on is built.
        VentanaPrueba v;
        v.w->panel().elegirTipo(2);
        v.hijo<QLineEdit>("txtNombre")->setText("txtA");
        v.w->cmdGenerar_Click();
        codigoSin = v.w->estado().sCodigo;
        QVERIFY(!codigoSin.contains("_Change("));
    }
    VentanaPrueba v;
    auto* chk = v.hijo<QAbstractButton>("chkFiltrarPegado");
    QVERIFY(!chk->isChecked());
    Clic(chk);
    QVERIFY(v.w->estado().bFiltrarPegado);
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->cmdGenerar_Click();
    const QString& codigo = v.w->estado().sCodigo;
    // With the option on, the handler's condition gains a limit that lets control codes up to 31
    // pass, so keys such as Backspace, code 8, are not treated as rejected characters.
    QVERIFY(codigo.contains("And KeyAscii > 31 Then"));
    QVERIFY(codigo.contains("Private Sub txtA_Change()"));
    QVERIFY(chk->isChecked()); // a preference, not one of the options a generation clears
    // There is unsaved code, so closing asks. No discards it, but the preference is stored all the
    // same.
    v.dialogos->respuestas = {Respuesta::No};
    QVERIFY(v.w->close());
    QCOMPARE(v.almacen->valores.value("quertix-prueba/Opciones/FiltrarPegado"), QString("Verdadero"));

    // The next start reads it back: the box is ticked and the next handler has its backstop.
    VentanaPrueba otra({}, {{"Opciones/FiltrarPegado", "Verdadero"}});
    QVERIFY(otra.hijo<QAbstractButton>("chkFiltrarPegado")->isChecked());
    QVERIFY(otra.w->estado().bFiltrarPegado);
}

// The bench shows what each route leaves and says plainly which let rejected characters in;
// ticking the backstop closes them, live.
void TstVentana::bancoPorRuta() {
    // The same input is shown as it would end up by typing, by Ctrl+V and by the routes without a
    // keyboard. The warning depends on whether any of them lets a rejected character through.
    VentanaPrueba v;
    v.w->panel().elegirTipo(2); // Enteros
    auto* txtProbar = v.hijo<QLineEdit>("txtProbar");
    txtProbar->setFocus();
    Escribir(txtProbar, "12a3");
    QCOMPARE(txtProbar->text(), QString("123"));
    // Without the option Ctrl+V leaves nothing, because the generated handler cancels its control
    // code. The routes that send no key press skip the handler, so "12a3" stays whole there.
    QCOMPARE(v.hijo<QLineEdit>("txtConCtrlV")->text(), QString());
    QCOMPARE(v.hijo<QLineEdit>("txtSinTeclado")->text(), QString("12a3"));
    QCOMPARE(v.hijo<QLineEdit>("txtSinTeclado")->accessibleName(), QString("Sin teclado"));
    auto* aviso = v.hijo<QLabel>("lblRutas");
    QCOMPARE(aviso->text(), T(u"Lo rechazado entra con Mayús+Insert, el menú o arrastrando."));
    QCOMPARE(aviso->toolTip(), T(u"Marque «Filtrar también lo pegado» para limpiarlo."));
    QCOMPARE(aviso->accessibleDescription(), aviso->toolTip());
    // Ticking the option evaluates the same input again without retyping it. All the routes then
    // agree on "123", and the warning has nothing left to report.
    Clic(v.hijo<QWidget>("chkFiltrarPegado"));
    QCOMPARE(v.hijo<QLineEdit>("txtConCtrlV")->text(), QString("123"));
    QCOMPARE(v.hijo<QLineEdit>("txtSinTeclado")->text(), QString("123"));
    QVERIFY(aviso->text().isEmpty());
}

// With "Número bien formado" the bench and the handler keep the shape of a number; for a set
// without a separator or a minus the option writes nothing.
void TstVentana::numeroBienFormadoEnLaVentana() {
    // The separator of the default locale decides what counts as a decimal mark, so it is set
    // before the window is built. It applies to the whole process, which is why the last line puts
    // the C locale back.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    VentanaPrueba v;
    v.w->panel().elegirTipo(3); // Decimales
    Clic(v.hijo<QWidget>("chkNumeroBienFormado"));
    auto* spnDecimales = v.hijo<QSpinBox>("spnDecimales");
    QCOMPARE(spnDecimales->text(), QString("decimales: todos"));
    spnDecimales->setValue(2);
    QCOMPARE(spnDecimales->text(), QString("2 decimales"));
    spnDecimales->setValue(1);
    QCOMPARE(spnDecimales->text(), QString("1 decimal"));
    auto* txtProbar = v.hijo<QLineEdit>("txtProbar");
    txtProbar->setFocus();
    Escribir(txtProbar, "--12.3,45");
    // With one decimal allowed, the second minus is refused, the point is taken as the Spanish
    // comma, and the 3 fills the single decimal place. The real comma is then a second separator
    // and the 4 and 5 are too many decimals, so "-12,3" remains.
    QCOMPARE(txtProbar->text(), QString("-12,3"));
    v.hijo<QLineEdit>("txtNombre")->setText("txtImporte");
    v.w->cmdGenerar_Click();
    // The generated code finds the separator when it runs: CStr(0.5) gives "0,5" or "0.5"
    // according to the system settings, and the second character is the one needed. The handler is
    // therefore not tied to the locale in which it was generated.
    QVERIFY(v.w->estado().sCodigo.contains("sSeparador = Mid$(CStr(0.5), 2, 1)"));
    QVERIFY(v.w->estado().sCodigo.contains(">= 1 Then"));
    // A preference: still on for the next TextBox, which takes letters only.
    QVERIFY(v.hijo<QAbstractButton>("chkNumeroBienFormado")->isChecked());
    v.w->panel().elegirTipo(0); // Literal
    v.hijo<QLineEdit>("txtNombre")->setText("txtNombreCliente");
    // Limits the search to the second handler, since the first one in the same code does contain
    // sSeparador.
    const qsizetype antes = v.w->estado().sCodigo.size();
    v.w->cmdGenerar_Click();
    QVERIFY(!v.w->estado().sCodigo.mid(antes).contains("sSeparador"));
    QLocale::setDefault(QLocale::c());
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstVentana)
#include "tst_ventana.moc"
