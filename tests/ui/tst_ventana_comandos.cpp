/*
 * Runs the window's commands from toolbar positions, menu items, shortcuts and direct calls to
 * despachar, and checks what they do to the pane, the dialogs and the sounds. Toolbar buttons are
 * reached by a position that starts at 1, menu items by object name, and the enabled state of both
 * follows the text of the pane. Dialog answers are queued in v.dialogos before the command that
 * asks, with nullopt standing for a cancelled dialog, and the requests are recorded there for
 * counting.
 */
#include "AyudantesVentana.h"

#include "ui/CajaTextoRica.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace quertix;
using namespace quertix::pruebas;

// The commands: the toolbar, the menus, their shortcuts and the one dispatcher they all reach.
class TstVentanaComandos : public QObject {
    Q_OBJECT
private slots:
    void barra();
    void menus();
    void cambioDelPanel_data();
    void cambioDelPanel();
    void separadoresYMenusSinBoton();
    void cadaComandoDesdeElTeclado();
    void menusLlamanAlDespachador();
    void acercaDeConF1();
};

// Compares the bar with a table in which an empty caption marks a separator. The order is part of
// the contract, since other tests fetch buttons by number.
void TstVentanaComandos::barra() {
    VentanaPrueba v;
    auto* barra = v.hijo<QToolBar>("TBTextBox");
    QCOMPARE(v.w->toolBarArea(barra), Qt::BottomToolBarArea);
    QVERIFY(!barra->isMovable());
    QCOMPARE(barra->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(barra->iconSize(), QSize(32, 32));
    // Each tooltip names the command's key.
    const std::pair<QString, QString> esperados[19] = {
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
        {"", ""},
        {"Formulario", "Generar para todos los TextBoxes del formulario (Ctrl+Shift+A)"},
    };
    QCOMPARE(barra->actions().size(), 19);
    for (int i = 1; i <= 19; ++i) {
        QAction* a = v.w->boton(i);
        // The table and the action list start at 0 while boton() starts at 1, hence the i - 1.
        QCOMPARE(barra->actions().at(i - 1), a);
        const auto& [caption, tip] = esperados[i - 1];
        QCOMPARE(a->isSeparator(), caption.isEmpty());
        if (caption.isEmpty())
            continue;
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->toolTip(), tip);
        // Splits the tooltip at its last parenthesis: "Fuente (Ctrl+F)" gives "Ctrl+F" here and
        // "Fuente" below, so the accessible text must read "Fuente. Atajo de teclado: Ctrl+F".
        const QString atajo = tip.mid(tip.lastIndexOf('(') + 1).chopped(1);
        const QString queHace = tip.left(tip.lastIndexOf(" ("));
        QCOMPARE(barra->widgetForAction(a)->accessibleDescription(), queHace + ". Atajo de teclado: " + atajo);
        // The whole-form command waits for a form.
        QCOMPARE(a->isEnabled(), a != v.w->accion(Comando::GenerarFormulario));
        QVERIFY(!a->icon().isNull());
        // An icon made from a file that cannot be loaded may still not be null, so a pixmap is
        // requested at the size the bar uses.
        QVERIFY(!a->icon().pixmap(32, 32).isNull());
    }
    QVERIFY(!v.hijo<QPushButton>("cmdGenerar")->icon().isNull());
}

// Checks a window where nothing has been generated yet, which is why the save and clear items are
// expected to be disabled.
void TstVentanaComandos::menus() {
    VentanaPrueba v;
    const QList<QAction*> arriba = v.w->menuBar()->actions();
    QCOMPARE(arriba.size(), 2);
    QCOMPARE(arriba.at(0)->text(), QString("&Archivo"));
    QCOMPARE(arriba.at(1)->text(), QString("A&cerca..."));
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
        // Stops with the name of the missing item before the pointer is used.
        QVERIFY2(a, i.nombre);
        QCOMPARE(a->text(), i.texto);
        QCOMPARE(a->shortcut(), i.atajo);
        QCOMPARE(a->isEnabled(), i.habilitado);
    }
    // Opening a form comes first, apart from the rest.
    const QList<QAction*> archivo = arriba.at(0)->menu()->actions();
    QCOMPARE(archivo.size(), 7);
    QCOMPARE(archivo.at(0)->objectName(), QString("abrirFormulario"));
    QCOMPARE(archivo.at(0)->text(), QString("A&brir formulario..."));
    QCOMPARE(archivo.at(0)->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(archivo.at(1)->objectName(), QString("generarFormulario"));
    QCOMPARE(archivo.at(1)->text(), QString("Generar para el &formulario..."));
    QCOMPARE(archivo.at(1)->shortcut(), QKeySequence("Ctrl+Shift+A"));
    QVERIFY(archivo.at(2)->isSeparator());
    // Index 2 ends the pair of form commands, and index 5 sets the last entry apart from the two
    // before it.
    QVERIFY(archivo.at(5)->isSeparator());
}

// Spaces alone count as an empty pane but a line break counts as content, so trimming all white
// space would break the third row.
void TstVentanaComandos::cambioDelPanel_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("habilitados");
    QTest::newRow("codigo") << "End Sub" << true;
    QTest::newRow("solo espacios") << "   " << false;
    QTest::newRow("un salto de linea") << "\r\n" << true;
    QTest::newRow("vacio") << "" << false;
}

void TstVentanaComandos::cambioDelPanel() {
    QFETCH(QString, texto);
    QFETCH(bool, habilitados);
    VentanaPrueba v;
    // Right after start the toolbar is enabled while the menu items are not.
    QVERIFY(v.w->boton(9)->isEnabled());
    QVERIFY(!v.w->findChild<QAction*>("limpiar")->isEnabled());
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    v.hijo<QLineEdit>("txtFont")->setText("Liberation Mono");
    // The pane starts empty, so this first text makes sure that the row's own text is a real
    // change, even when it is the empty string.
    pane->fijarTexto("x");
    pane->fijarTexto(texto);
    // In the table of barra() these are the clear, save as text and save to form buttons, the ones
    // that need code in the pane.
    for (int i : {9, 11, 13})
        QCOMPARE(v.w->boton(i)->isEnabled(), habilitados);
    QCOMPARE(v.w->findChild<QAction*>("guardar")->isEnabled(), habilitados);
    QCOMPARE(v.w->findChild<QAction*>("limpiar")->isEnabled(), habilitados);
    // Checked after both text changes, so replacing the text must not undo the font chosen by
    // name.
    QCOMPARE(pane->font().family(), QString("Liberation Mono"));
    QVERIFY(pane->font().bold()); // only the name follows txtFont
}

// These positions are separators, so despachar receives actions that have no command behind them
// and must neither ask anything nor close the window.
void TstVentanaComandos::separadoresYMenusSinBoton() {
    VentanaPrueba v;
    for (int i : {4, 6, 8, 10, 12, 14})
        v.w->despachar(v.w->boton(i));
    QVERIFY(v.dialogos->mensajes.isEmpty());
    QVERIFY(v.w->isVisible());
}

// The commands only the toolbar had run from the keyboard too, wherever the focus is; Ctrl+Q
// quits through the same close, its question included.
void TstVentanaComandos::cadaComandoDesdeElTeclado() {
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    txtNombre->setFocus();
    // The cancelled dialog changes nothing, but its request is recorded, which is enough to prove
    // that the shortcut reached the command.
    v.dialogos->fuentes = {std::nullopt};
    QTest::keyClick(txtNombre, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(v.dialogos->pedidosFuente.size(), 1);
    // One answer for each of the two colour shortcuts that follow.
    v.dialogos->colores = {std::nullopt, std::nullopt};
    QTest::keyClick(txtNombre, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(txtNombre, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(v.dialogos->pedidosColor.size(), 2);
    // This command opens no dialog, so its effect is read from the background of the pane.
    QTest::keyClick(txtNombre, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pane->colorFondo(), colores::kAzulOscuro);

    // Generated code is needed twice: the save to form button is disabled while the pane is empty,
    // and Ctrl+Q asks only when something is unsaved.
    txtNombre->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    v.dialogos->respuestas = {Respuesta::No};
    // From here the keys go to the pane instead of the name field, to show that the shortcuts do
    // not depend on which widget has the focus.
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
    // Checked last, once each answer queued above should have been used.
    QVERIFY(v.dialogos->agotado());
}

// Follows the menu shortcuts through an empty pane, a cancelled save and a clear, each step
// relying on the state the one before it left.
void TstVentanaComandos::menusLlamanAlDespachador() {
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
    // The cue of the save command is Fuente.wav, taken from the GenerarWav folder inside the
    // test's own folder.
    QCOMPARE(v.sonido->llamadas.last(), v.carpeta.filePath("GenerarWav/Fuente.wav"));
    // A cancelled save must leave the result unsaved; the question that Ctrl+L asks below depends
    // on it.
    QVERIFY(!v.w->estado().bGuardado);
    // Ctrl+L: unsaved, so it asks; No clears.
    v.dialogos->respuestas = {Respuesta::No};
    QTest::keyClick(v.w.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(v.dialogos->mensajes.last().texto, QString("Realiz\u00f3 cambios y no ha guardado.\r\nDesea guardar?"));
    QVERIFY(pane->texto().isEmpty());
    // The answer was No, yet the state counts as saved, because an emptied pane has nothing left
    // to lose.
    QVERIFY(v.w->estado().bGuardado);
    QVERIFY(!v.w->findChild<QAction*>("limpiar")->isEnabled());
    QVERIFY(!v.w->boton(9)->isEnabled());
}

// Opens the window twice, to show that closing it once does not keep F1 from working again. The F1
// press does not return while the modal window is open, so a timer has to close it from inside
// that nested event loop.
void TstVentanaComandos::acercaDeConF1() {
    VentanaPrueba v({"About.wav"});
    QStringList abiertas;
    for (int vez = 0; vez < 2; ++vez) {
        // The cue's yield runs pending events before the window exists: wait for it.
        QTimer espera;
        espera.setInterval(10);
        connect(&espera, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopping before the Escape key keeps a later tick from recording the same window
                // again.
                espera.stop();
                abiertas << modal->windowTitle();
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        espera.start();
        v.w->activateWindow();
        // The shortcut needs an active window, and in the second round the activation has to come
        // back from the window just closed.
        QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
        QTest::keyClick(v.w.get(), Qt::Key_F1);
    }
    // One title per round; a round in which no window appeared would leave the list short.
    QCOMPARE(abiertas.size(), 2);
    QVERIFY(abiertas.first().startsWith("Acerca de Quertix"));
    QCOMPARE(v.sonido->llamadas,
             (QStringList{v.carpeta.filePath("GenerarWav/About.wav"), v.carpeta.filePath("GenerarWav/About.wav")}));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TstVentanaComandos)
#include "tst_ventana_comandos.moc"
