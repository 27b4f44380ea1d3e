/*
 * Drives the main window's Generate command and checks where its result lands: the document text
 * in estado().sCodigo, the txtResultado pane, the dialogs recorded in v.dialogos and the focus.
 * The tests fill txtNombre and txtEnter, choose what the TextBox accepts through the panel, the
 * combo or manual mode, and then generate by method call, click, key or toolbar. A successful
 * generation clears the chosen kind, so a test that generates again has to choose again first.
 * Where a question is expected, its answer must be queued in v.dialogos->respuestas before the
 * command runs.
 */
#include "AyudantesVentana.h"

#include "ui/CajaManual.h"
#include "ui/CajaTextoRica.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace quertix;
using namespace quertix::pruebas;

// Generate: what it refuses and asks, what it writes into the pane, and what the options and the
// manual box make of the handler.
class TstVentanaGenerar : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with rechazosDeGenerar by the _data suffix and runs that test once
    // per row added here, so the two names must change together.
    void rechazosDeGenerar_data();
    void rechazosDeGenerar();
    void conjuntoVacioPregunta();
    void dosGeneraciones();
    void generarDesdeLaBarraEsElMismoComando();
    void sonidoDeGenerar();
    void cajaManual();
    void milManejadoresComoSiSeRehiciera();
    void mismoTextoManualDosVeces();
    void enterEnGenerar();
    void filtrarLoPegadoSeRecuerdaYGenera();
};

// Rows differ in more than the text: a clash between the two names keeps the typed name and sends
// the focus to txtEnter, while a missing or repeated name leaves txtNombre empty and focused.
void TstVentanaGenerar::rechazosDeGenerar_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("previo"); // a name generated before, or empty
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("icono");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("nombreDespues");
    QTest::newRow("sin nombre") << ""
                                << "cmdOk"
                                << ""
                                << "Ingrese el Nombre del TextBox." << int(Icono::Exclamacion) << kAtencion
                                << "txtNombre"
                                << "";
    const QString igual = T(u"El nombre del Control que recibir\u00e1 el foco al presionar Enter,") + "\r\n" +
                          "no puede llamarse igual que el TextBox validado.";
    QTest::newRow("enter igual al nombre") << "txtEdad"
                                           << "TXTEDAD"
                                           << "" << igual << int(Icono::Exclamacion) << kAtencion << "txtEnter"
                                           << "txtEdad";
    // The comparison has to fold case beyond ASCII: ñ and Ñ count as the same letter, so these two
    // spellings are one name.
    QTest::newRow("enter igual con enie") << T(u"txt\u00d1u") << T(u"TXT\u00f1U") << "" << igual
                                          << int(Icono::Exclamacion) << kAtencion << "txtEnter" << T(u"txt\u00d1u");
    // The earlier name is text1 and the new one Text1, so the search among generated names ignores
    // case. This refusal is also the one with the critical icon and the plain program title.
    QTest::newRow("nombre ya generado en otra caja")
        << "Text1"
        << ""
        << "text1" << T(u"Ya se ha hecho la validaci\u00f3n de un TextBox con ese nombre.") << int(Icono::Critico)
        << "Quertix"
        << "txtNombre"
        << "";
}

// A refusal must leave no trace: the test records the document and its saved flag, provokes the
// refusal and compares both again, along with the single message and the resulting focus.
void TstVentanaGenerar::rechazosDeGenerar() {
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
    if (!previo.isEmpty()) {
        txtNombre->setText(previo);
        v.w->cmdGenerar_Click();
        // The preparatory generation cleared the kind. Choosing it again puts the panel in the
        // same state for all rows, which the last check of this test relies on.
        v.w->panel().elegirTipo(2);
    }
    const QString codigo = v.w->estado().sCodigo;
    const bool guardado = v.w->estado().bGuardado;
    // Parks the focus on the button, so that finding it later in txtNombre or txtEnter proves the
    // refusal moved it.
    v.hijo<QWidget>("cmdGenerar")->setFocus();
    txtNombre->setText(nombre);
    txtEnter->setText(enter);
    // Drops whatever the preparatory generation recorded, so the count of one below belongs to the
    // refused call.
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
    QCOMPARE(v.w->estado().sTipoElegido, v.w->estado().sTipoEnteros); // the panel is untouched
}

// With no kind chosen the set of accepted characters is empty, and Generate asks before writing a
// handler that rejects input. The same fields go through both answers: No must leave them and the
// document as they were, which is what lets the second call run without refilling them.
void TstVentanaGenerar::conjuntoVacioPregunta() {
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    txtNombre->setText("txtTotal");
    v.hijo<QLineEdit>("txtEnter")->setText("cmdOk");
    v.dialogos->respuestas = {Respuesta::No};
    v.w->cmdGenerar_Click();
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    const Mensaje esperado{T(u"El TextBox ser\u00e1 de solo lectura, no acepta ning\u00fan caracter") + "\r\n" +
                               "Desea Continuar?",
                           Icono::Pregunta, Botones::SiNo, Respuesta::Si, "Quertix"};
    QVERIFY(v.dialogos->mensajes.first() == esperado);
    QVERIFY(v.w->estado().sCodigo.isEmpty());
    // An untouched empty document counts as saved; answering No must not mark it as changed.
    QVERIFY(v.w->estado().bGuardado);
    QCOMPARE(v.w->estado().cantidadNombres(), 0);
    QCOMPARE(txtNombre->text(), QString("txtTotal"));
    QCOMPARE(v.hijo<QLineEdit>("txtEnter")->text(), QString("cmdOk"));

    v.dialogos->respuestas = {Respuesta::Si};
    v.w->cmdGenerar_Click();
    // With nothing to accept there is no InStr test at all: the Else branch zeroes KeyAscii, which
    // in Visual Basic cancels the keystroke.
    QVERIFY(v.w->estado().sCodigo.contains("    Else\r\n        KeyAscii = 0\r\n    End If"));
    QVERIFY(!v.w->estado().sCodigo.contains("InStr"));
}

// Two generations in a row, the first from a predefined kind and the second in manual mode, to
// check what carries over between them: the Enter target becomes the next name, the choices are
// cleared, and the second handler is appended to the first.
void TstVentanaGenerar::dosGeneraciones() {
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    e.lColorFuente = ColorVB::rgb(0, 128, 0);

    v.hijo<QComboBox>("cmbTipos")->setCurrentIndex(2);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand to make the panel react.
    emit v.hijo<QComboBox>("cmbTipos")->activated(2);
    txtNombre->setText("txtCodigo");
    txtEnter->setText("txtPrecio");
    QTest::mouseClick(v.hijo<QWidget>("cmdGenerar"), Qt::LeftButton);
    const QString primero = e.sCodigo;
    QVERIFY(primero.startsWith("'///"));
    QVERIFY(primero.contains("InStr(\"1234567890-\", Chr(KeyAscii))"));
    QVERIFY(!e.bGuardado);
    // Looked up in lower case although txtCodigo was typed: the collection of names ignores case.
    QVERIFY(e.colNombres->contiene("txtcodigo"));
    QCOMPARE(txtNombre->text(), QString("txtPrecio"));
    QVERIFY(txtEnter->text().isEmpty());
    QCOMPARE(v.hijo<QComboBox>("cmbTipos")->currentIndex(), -1);
    QVERIFY(e.sTipoElegido.isEmpty());

    // Manual mode: digits and operators.
    Clic(v.hijo<QWidget>("optManual"));
    Clic(v.hijo<QWidget>("chkNumeros"));
    Clic(v.hijo<QWidget>("chkOperadores"));
    QTest::mouseClick(v.hijo<QWidget>("cmdGenerar"), Qt::LeftButton);
    // One CR LF separates the handlers. Together with the check below that no blank line appears,
    // this means the first handler does not itself end in a line break.
    QVERIFY(e.sCodigo.startsWith(primero + "\r\n'///"));
    // The ticked groups are joined into one literal, digits first and operators after.
    QVERIFY(e.sCodigo.contains("InStr(\"1234567890-+*/%#$\\^<>\", Chr(KeyAscii))"));
    QVERIFY(!e.sCodigo.contains("\r\n\r\n"));
    QVERIFY(!v.hijo<QAbstractButton>("chkNumeros")->isChecked());
    // The ticks are cleared but the mode is kept, so the next TextBox starts again in manual mode.
    QVERIFY(v.hijo<QAbstractButton>("optManual")->isChecked());
    QCOMPARE(pane->texto(), e.sCodigo);
    // Samples the colour at positions 0, 97, 194 and so on instead of at all of them. The bound
    // leaves out the document's closing paragraph separator, and separators met on the way are
    // skipped because they are not visible text.
    for (int i = 0; i < pane->document()->characterCount() - 1; i += 97)
        if (pane->document()->characterAt(i) != QChar::ParagraphSeparator)
            QCOMPARE(pane->colorEn(i), std::optional<ColorVB>(e.lColorFuente));
    QCOMPARE(pane->textCursor().position(), 0);
    QVERIFY(!pane->textCursor().hasSelection());
    QVERIFY(v.w->findChild<QAction*>("guardar")->isEnabled());
}

// With neither name nor kind given, the single message is the one about the name, so that check
// comes before the empty-set question. The toolbar action is exercised both through despachar and
// through its own trigger.
void TstVentanaGenerar::generarDesdeLaBarraEsElMismoComando() {
    VentanaPrueba v;
    v.w->despachar(v.w->boton(7));
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QCOMPARE(v.dialogos->mensajes.first().texto, QString("Ingrese el Nombre del TextBox."));
    v.hijo<QLineEdit>("txtNombre")->setText("a");
    v.w->panel().elegirTipo(0);
    v.w->boton(7)->trigger();
    QVERIFY(v.w->estado().sCodigo.contains("Quertix: a/"));
}

// The sound is optional: without Generar.wav in the program's folder the player is not called, and
// the code is generated either way.
void TstVentanaGenerar::sonidoDeGenerar() {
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

void TstVentanaGenerar::cajaManual() {
    VentanaPrueba v;
    Clic(v.hijo<QWidget>("optManual"));
    auto* m = v.hijo<CajaManual>("txtManual");
    QVERIFY(m->isEnabled());
    m->setFocus();
    Escribir(m, "a\"b");
    // Return moves on to txtEnter and must not end up in the accepted characters.
    Tecla(m, Qt::Key_Return, "\r");
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtEnter"));
    QCOMPARE(v.w->estado().sManual, QString("a\"b"));
    m->setFocus();
    Tecla(m, 0, T(u"\u4e2d"));
    QCOMPARE(v.w->estado().sManual, QString("a\"b"));
    // Pasted line breaks come in as CR LF and count as two characters.
    QApplication::clipboard()->setText(T(u"x\ny\u0100"));
    m->paste();
    // The line feed became CR LF and the U+0100 was dropped, so the paste adds four characters to
    // the three already there.
    QCOMPARE(v.w->estado().sManual, QString("a\"bx\r\ny"));
    m->clear();
    Escribir(m, QString(100, 'k'));
    QCOMPARE(v.w->estado().sManual.size(), 100);
    // The box is full at 100 characters, so this 101st is ignored.
    Tecla(m, Qt::Key_K, "k");
    QCOMPARE(v.w->estado().sManual.size(), 100);
    m->selectAll();
    Tecla(m, Qt::Key_J, "j"); // typing over a selection is still possible
    QCOMPARE(v.w->estado().sManual, QString("j"));

    // The generated literal is valid: the quote doubled, the tab as Chr(9).
    m->clear();
    QApplication::clipboard()->setText("\"\t");
    m->paste();
    v.hijo<QLineEdit>("txtNombre")->setText("txtX");
    v.w->cmdGenerar_Click();
    // In Visual Basic a quote inside a literal is written twice, so the four quotes are a string
    // holding one quote. The tab is joined on as Chr(9).
    QVERIFY(v.w->estado().sCodigo.contains("If InStr(\"\"\"\" & Chr(9), Chr(KeyAscii)) = 0"));
}

// Appending to a long document must give the same pane as rebuilding it: same text, one colour
// throughout and the cursor at the start. The names run from txt0 to txt999, so none is refused as
// a repeat, and i % 6 cycles through six kinds.
void TstVentanaGenerar::milManejadoresComoSiSeRehiciera() {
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
    // Position characterCount() - 1 is the closing paragraph separator, so the last visible
    // character is one before it.
    const int ultimo = pane->document()->characterCount() - 2;
    QCOMPARE(pane->colorEn(ultimo), std::optional<ColorVB>(colores::kFondoVentana));
    QCOMPARE(pane->colorEn(0), std::optional<ColorVB>(colores::kFondoVentana));
    QCOMPARE(pane->textCursor().position(), 0);

    // After a hand edit the pane is rebuilt from the document instead.
    pane->setFocus();
    // The cursor is at 0, so the z goes in front of the text and the pane no longer matches the
    // document. The next generation must discard it.
    Tecla(pane, Qt::Key_Z, "z");
    txtNombre->setText("txtFinal");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    QCOMPARE(pane->texto(), e.sCodigo);
    QVERIFY(!pane->texto().startsWith("z"));
}

// What the manual box shows is what the next handler accepts, also when it is the same text
// as the TextBox before had.
void TstVentanaGenerar::mismoTextoManualDosVeces() {
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtManual = v.hijo<CajaManual>("txtManual");
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    Clic(v.hijo<QWidget>("optManual"));
    for (const char* nombre : {"txtUno", "txtDos"}) {
        txtNombre->setText(nombre);
        txtManual->setFocus();
        Escribir(txtManual, ".");
        QCOMPARE(e.sManual, QString("."));
        // Remembers where the document ended, so the check below looks at the new handler alone.
        // Otherwise the second round would pass on the first round's code.
        const qsizetype antes = e.sCodigo.size();
        QTest::mouseClick(v.hijo<QWidget>("cmdGenerar"), Qt::LeftButton);
        QVERIFY2(e.sCodigo.mid(antes).contains("InStr(\".\", Chr(KeyAscii))"), nombre);
        QVERIFY(txtManual->texto().isEmpty());
    }
    // An empty-set question here would mean the typed character was shown but not taken into the
    // state.
    QVERIFY(v.dialogos->mensajes.isEmpty());
}

// Enter or Space on the focused Generate button generates; Enter in the Enter-target field
// only brings the focus there.
void TstVentanaGenerar::enterEnGenerar() {
    VentanaPrueba v;
    auto& e = v.w->estado();
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    auto* cmdGenerar = v.hijo<QPushButton>("cmdGenerar");
    v.w->panel().elegirTipo(2);
    txtNombre->setText("txtUno");
    txtEnter->setFocus();
    Escribir(txtEnter, "txtDos");
    Tecla(txtEnter, Qt::Key_Return, "\r");
    QCOMPARE(QApplication::focusWidget(), cmdGenerar);
    QVERIFY(e.sCodigo.isEmpty());
    Tecla(cmdGenerar, Qt::Key_Return, "\r");
    QVERIFY(e.sCodigo.contains("Private Sub txtUno_KeyPress"));
    QCOMPARE(txtNombre->text(), QString("txtDos"));

    // Without choosing the kind again, the key press would raise the empty-set question and the
    // final check for no messages would fail.
    v.w->panel().elegirTipo(2);
    cmdGenerar->setFocus();
    Tecla(cmdGenerar, Qt::Key_Space, " ");
    QVERIFY(e.sCodigo.contains("Private Sub txtDos_KeyPress"));
    v.w->panel().elegirTipo(2);
    txtNombre->setText("txtTres");
    cmdGenerar->setFocus();
    Tecla(cmdGenerar, Qt::Key_Enter, "\r");
    QVERIFY(e.sCodigo.contains("Private Sub txtTres_KeyPress"));
    QVERIFY(v.dialogos->mensajes.isEmpty());
}

// "Filtrar también lo pegado" survives the generations and the runs, and puts the Change
// backstop after the KeyPress handler; off, the handler is the one of always.
void TstVentanaGenerar::filtrarLoPegadoSeRecuerdaYGenera() {
    QString codigoSin;
    {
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
    // Control characters have codes up to 31. Ctrl+V reaches KeyPress as 22, so this condition is
    // false for it and the pasted text is left for the Change handler to filter.
    QVERIFY(codigo.contains("And KeyAscii > 31 Then"));
    QVERIFY(codigo.contains("Private Sub txtA_Change()"));
    QVERIFY(chk->isChecked()); // a preference, not one of the options a generation clears
    v.dialogos->respuestas = {Respuesta::No};
    // The document has unsaved code, so closing asks first; the queued No lets the window close
    // without saving. The preference is looked up in the store after that.
    QVERIFY(v.w->close());
    QCOMPARE(v.almacen->valores.value("quertix-prueba/Opciones/FiltrarPegado"), QString("Verdadero"));

    // The next start reads it back: the box is ticked and the next handler has its backstop.
    VentanaPrueba otra({}, {{"Opciones/FiltrarPegado", "Verdadero"}});
    // This window starts from a stored value given literally, not from the first window's store,
    // so reading the preference is checked apart from writing it.
    QVERIFY(otra.hijo<QAbstractButton>("chkFiltrarPegado")->isChecked());
    QVERIFY(otra.w->estado().bFiltrarPegado);
}

// Defines main() with the application object widgets need. The .moc file is included below because
// a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstVentanaGenerar)
#include "tst_ventana_generar.moc"
