/*
 * Checks the main window against literal tables of captions, fonts, sizes and Tab order. Each test
 * builds its own VentanaPrueba, finds controls by object name and compares what they report, so no
 * state passes from one test to the next. Two tests are driven by tables: Qt Test runs the slot
 * ending in _data first, then calls its partner once per row. The others depend on the order of
 * their steps, because generating code, switching to manual mode or pressing an arrow key changes
 * what the later checks should find. Renaming a control, rewording a caption or moving a Tab stop
 * means changing the lists here too.
 */
#include "AyudantesVentana.h"

#include "ui/CajaTextoRica.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

using namespace quertix;
using namespace quertix::pruebas;

// The window as it is laid out: its controls and their captions, its size, its fonts, and what a
// screen reader and the keyboard find in it.
class TstVentanaDisposicion : public QObject {
    Q_OBJECT
private slots:
    void controles_data();
    void controles();
    void ventana();
    void fuentes_data();
    void fuentes();
    void accesibilidad();
    void opcionesParaLectorYTeclado();
};

void TstVentanaDisposicion::controles_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");
    // The second member is a QString, not a char pointer, so that accented captions built with T()
    // and plain literals fit in one table. An empty caption still earns its row: for Frame8 and
    // Frame1 the test also proves that the control exists and shows.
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
    // The object name doubles as the row's tag, so a failure report names the control at once.
    for (const auto& [n, t] : filas)
        QTest::newRow(n) << QString(n) << t;
}

void TstVentanaDisposicion::controles() {
    QFETCH(QString, nombre);
    QFETCH(QString, texto);
    VentanaPrueba v;
    QWidget* w = v.w->findChild<QWidget*>(nombre);
    // QVERIFY2 returns from the test on failure, so the lines below never use a null pointer.
    QVERIFY2(w, qPrintable(nombre));
    QCOMPARE(TextoDe(w), texto);
    // isVisible() is true only while all the ancestors are shown too, so a control inside a hidden
    // frame would fail here.
    QVERIFY(w->isVisible());
}

void TstVentanaDisposicion::ventana() {
    VentanaPrueba v;
    QCOMPARE(v.w->windowTitle(), QString("Quertix"));
    QCOMPARE(v.w->width(), 792);
    // The 516 is what remains under the menu and above the status line. Those two bars are
    // subtracted because their heights follow the style and the font, which would make a fixed
    // total differ between systems.
    QCOMPARE(v.w->height() - v.w->menuBar()->height() - v.w->statusBar()->height(), 516);
    QVERIFY(!(v.w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(v.w->font().family(), QString("Arial"));
    QVERIFY(v.w->font().bold());
    // Exact comparison of doubles holds here: 8.25, 9 and 12 have exact binary forms.
    QCOMPARE(v.hijo<QWidget>("chkNumeros")->font().pointSizeF(), 8.25);
    // This hidden field carries the name of the pane's font, the one the settings store keeps as
    // txtResultado/Font, so it must exist without being seen.
    QVERIFY(!v.hijo<QWidget>("txtFont")->isVisible());
    for (const char* campo : {"txtNombre", "txtEnter"}) {
        // 34 characters at most: a 35th is refused, wherever it is typed.
        auto* f = v.hijo<QLineEdit>(campo);
        // The field is filled to its limit and the 'b' is typed at position 3, in the middle. Text
        // that still reads as 34 times 'a' shows that the key was refused, and that it did not
        // push the last character out. Setting the cursor also drops any selection, which typing
        // would otherwise replace.
        f->setText(QString(34, 'a'));
        f->setFocus();
        f->setCursorPosition(3);
        Escribir(f, "b");
        QCOMPARE(f->text(), QString(34, 'a'));
        f->clear();
    }
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    QCOMPARE(pane->font().family(), QString("Arial"));
    QCOMPARE(pane->font().pointSizeF(), 9.0);
    QVERIFY(pane->font().bold());
    QCOMPARE(pane->colorFondo(), colores::kFondoVentana);
    // Every toolbar button shows at the window's own width: none waits behind the toolbar's
    // "more" arrow, where a user would not look for it.
    v.w->show();
    // Button positions mean little until the window is exposed and its layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    auto* barra = v.hijo<QToolBar>("TBTextBox");
    // Gives the text of the first action whose button is missing, hidden or partly outside the
    // bar, and an empty string when there is none. A failed comparison thus prints the button at
    // fault. Separators are passed over.
    const auto todosALaVista = [&] {
        for (QAction* a : barra->actions()) {
            QWidget* boton = barra->widgetForAction(a);
            // A child's geometry() is in its parent's coordinates, so it can be held against the
            // bar's own rect() without mapping.
            if (!a->isSeparator() && !(boton && boton->isVisible() && barra->rect().contains(boton->geometry())))
                return a->text();
        }
        return QString();
    };
    QCOMPARE(todosALaVista(), QString());
    // Also after a change of style, which gives the toolbar the style's spacing again.
    QStyle* otro = QStyleFactory::create("Fusion");
    barra->setStyle(otro);
    // The change of style leaves layout requests in the event queue. They are delivered and the
    // layout is activated at once, so that the next check measures the new spacing and not the old
    // positions.
    QCoreApplication::sendPostedEvents();
    barra->layout()->activate();
    QCOMPARE(todosALaVista(), QString());
    // setStyle() does not take ownership. The bar goes back to the application's style before the
    // delete, or it would keep a dangling pointer.
    barra->setStyle(nullptr);
    delete otro;
    // Extra room goes to the result pane.
    const int antes = pane->height();
    // The height goes from 516 plus the two bars to 800, a gain of 284 less the bars. The pane
    // must take more than 200 of it.
    v.w->resize(1000, 800);
    QTest::qWait(20);
    QVERIFY(pane->height() > antes + 200);
}

void TstVentanaDisposicion::fuentes_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("familia");
    QTest::addColumn<double>("puntos");
    QTest::addColumn<bool>("negrita");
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

void TstVentanaDisposicion::fuentes() {
    QFETCH(QString, nombre);
    QFETCH(QString, familia);
    QFETCH(double, puntos);
    QFETCH(bool, negrita);
    VentanaPrueba v;
    QWidget* w = v.w->findChild<QWidget*>(nombre);
    QVERIFY2(w, qPrintable(nombre));
    // QFont::family() gives the family that was asked for, not the one the system put in its
    // place, so this holds on a machine without Arial or MS Sans Serif.
    QCOMPARE(w->font().family(), familia);
    QCOMPARE(w->font().pointSizeF(), puntos);
    QCOMPARE(w->font().bold(), negrita);
    // The list of presets opens in the font of its box.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->showPopup();
        QCOMPARE(combo->view()->font(), combo->font());
        combo->hidePopup();
    }
}

void TstVentanaDisposicion::accesibilidad() {
    VentanaPrueba v;
    for (const char* n :
         {"txtNombre", "txtEnter", "cmbTipos", "txtManual", "txtResultado", "cmdGenerar", "chkLetras", "optAuto"}) {
        QWidget* w = v.hijo<QWidget>(n);
        QVERIFY2(!w->accessibleName().isEmpty(), n);
    }
    // Tab follows the job: the name, the mode (one stop: its selected option), the presets, the
    // number's form, Generate; then the optional data, the test bench, the pane, the toolbar.
    // Every stop shows that it has the focus.
    QStringList sinFocoVisible;
    // Walks the Tab chain from txtNombre until it comes round again and returns the names of the
    // stops. On the way it notes in sinFocoVisible the stops that look the same with and without
    // the focus.
    const auto recorrido = [&v, &sinFocoVisible] {
        QWidget* inicio = v.hijo<QWidget>("txtNombre");
        inicio->setFocus(Qt::TabFocusReason);
        QStringList paradas;
        // The limit of 60 ends the walk if Tab never returns to the start; the full round in
        // automatic mode has 22 stops.
        for (QWidget* w = inicio; paradas.size() < 60;) {
            const auto* boton = qobject_cast<QToolButton*>(w);
            // A toolbar button is listed under the name of its action, such as TBTextBox_1.
            paradas << (boton && boton->defaultAction() ? boton->defaultAction()->objectName() : w->objectName());
            // Three extra pixels on each side catch a focus mark drawn just outside the control.
            const QRect zona = QRect(w->mapTo(v.w.get(), QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3);
            const QImage conFoco = v.w->grab(zona).toImage();
            // The focus is lent to the menu bar for the second picture and then given back,
            // because the Tab key must leave from this stop.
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
    const QStringList barra = {"TBTextBox_1", "TBTextBox_2",  "TBTextBox_3",  "TBTextBox_5",  "TBTextBox_7",
                               "TBTextBox_9", "TBTextBox_11", "TBTextBox_13", "TBTextBox_15", "TBTextBox_17"};
    // The pane's commands wait for code in it.
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    // Generating leaves the focus on the name, where the walk begins.
    QCOMPARE(QApplication::focusWidget(), v.hijo<QWidget>("txtNombre"));
    const QStringList automatico = recorrido();
    QCOMPARE(automatico,
             QStringList({"txtNombre", "optAuto", "cmbTipos", "chkNumeroBienFormado", "spnDecimales", "cmdGenerar",
                          "chkCopyPaste", "chkMensaje", "chkFiltrarPegado", "txtEnter", "txtProbar", "txtResultado"}) +
                 barra);
    Clic(v.hijo<QWidget>("optManual"));
    Clic(v.hijo<QWidget>("chkLetras"));
    const QStringList manual = recorrido();
    // In manual mode cmbTipos drops out of the chain and the character boxes come right after the
    // selected option.
    QCOMPARE(manual.mid(0, 4), (QStringList{"txtNombre", "optManual", "chkNumeros", "chkLetras"}));
    QVERIFY(manual.indexOf("txtManual") < manual.indexOf("chkNumeroBienFormado"));
    QCOMPARE(manual.mid(manual.indexOf("chkNumeroBienFormado"), 4),
             (QStringList{"chkNumeroBienFormado", "spnDecimales", "cmdGenerar", "chkCopyPaste"}));
    // Both walks add to the same list, so this covers the stops of the two modes.
    QCOMPARE(sinFocoVisible, QStringList());
}

// The five options reach a screen reader as option buttons, and each group is one Tab stop
// whose arrow keys move and select.
void TstVentanaDisposicion::opcionesParaLectorYTeclado() {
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
    // The group's single Tab stop moves with the selection: the option left behind loses
    // Qt::TabFocus and the new one gains it.
    QVERIFY(!(optAuto->focusPolicy() & Qt::TabFocus));
    QVERIFY(optManual->focusPolicy() & Qt::TabFocus);

    // The case group: letters on selects both cases; Down goes to capitals only.
    Clic(v.hijo<QWidget>("chkLetras"));
    auto* optMayMin = v.hijo<QAbstractButton>("optMayMin");
    // One Tab enters the group at its selected option and the next leaves it for chkTilde, passing
    // over optMay and optMin.
    QCOMPARE(SiguienteTab(v.hijo<QWidget>("chkLetras")), optMayMin);
    QCOMPARE(SiguienteTab(optMayMin)->objectName(), QString("chkTilde"));
    optMayMin->setFocus();
    QTest::keyClick(optMayMin, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("optMay"));
    // The arrow must change the accepted letters as well as the mark on the button: vLetras takes
    // the capitals' list here, and the list with both cases after the Up below.
    QCOMPARE(v.w->estado().vLetras, v.w->estado().sLetrasTildeMay);
    QVERIFY(!optMayMin->isChecked());
    // A click on the selected option leaves it selected.
    Clic(v.hijo<QWidget>("optMay"));
    QVERIFY(v.hijo<QAbstractButton>("optMay")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(optMayMin->isChecked());
    QCOMPARE(v.w->estado().vLetras, v.w->estado().sLetrasTildeMayMin);
}

// Provides main() with a QApplication, which widgets need. The moc include has to follow the
// class, since Q_OBJECT is used in a .cpp.
QTEST_MAIN(TstVentanaDisposicion)
#include "tst_ventana_disposicion.moc"
