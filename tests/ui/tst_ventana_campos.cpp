/*
 * Drives the window's two name fields through typed keys, paste routes, input method commits,
 * right clicks and setText, then checks the text that stays, where the focus ends and which
 * messages were shown. The table-driven tests run once per row and build a new window each time,
 * so no generated name carries over between rows. Answers for message boxes are queued in
 * v.dialogos before the action that asks, and the messages shown are read back from the same
 * object. The clipboard belongs to the whole process, so the tests that expect pasted text fill it
 * themselves first.
 */
#include "AyudantesVentana.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace quertix;
using namespace quertix::pruebas;

// The two name fields: the keys, pastes and names they take, and the names they refuse.
class TstVentanaCampos : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    // QFETCH looks columns up by name and type, so a renamed or retyped column must change in both
    // functions.
    void teclasEnLosNombres_data();
    void teclasEnLosNombres();
    void rutasDePegado();
    void bloqueoConBotonDerecho();
    void duplicadoAlSalirDelNombre();
    void nombresQueVisualBasicAcepta_data();
    void nombresQueVisualBasicAcepta();
    void palabraReservada_data();
    void palabraReservada();
};

// Twelve rows for each of the two fields. A key code of 0 means that only the text of the event
// identifies the character.
void TstVentanaCampos::teclasEnLosNombres_data() {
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
        // Both cases of this letter stay, while the accented vowel two rows below is dropped, so a
        // plain "is it a letter" test would not satisfy the table.
        QTest::addRow("%s enie", campo) << c << 0 << T(u"\u00f1") << 0 << T(u"ab\u00f1") << c;
        QTest::addRow("%s ENIE", campo) << c << 0 << T(u"\u00d1") << 0 << T(u"ab\u00d1") << c;
        QTest::addRow("%s o con tilde", campo) << c << 0 << T(u"\u00f3") << 0 << "ab" << c;
        QTest::addRow("%s guion", campo) << c << int(Qt::Key_Minus) << "-" << 0 << "ab" << c;
        QTest::addRow("%s punto", campo) << c << int(Qt::Key_Period) << "." << 0 << "ab" << c;
        // The underscore stays because "ab" is already in front of it; as a first character it is
        // refused, as nombresQueVisualBasicAcepta checks.
        QTest::addRow("%s guion bajo y cifra", campo) << c << 0 << "_" << 0 << "ab_" << c;
        QTest::addRow("%s fuera de la pagina", campo) << c << 0 << T(u"\u4e2d") << 0 << "ab" << c;
        // Backspace arrives with a control character as its text, so the filter has to let it
        // through for "ab" to become "a".
        QTest::addRow("%s retroceso", campo) << c << int(Qt::Key_Backspace) << "\b" << 0 << "a" << c;
        QTest::addRow("%s Ctrl+V", campo) << c << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << "ab" << c;
        // Enter never changes the text, but it moves the focus from txtEnter to the Generate
        // button and leaves it in txtNombre.
        QTest::addRow("%s Enter", campo) << c << int(Qt::Key_Return) << "\r" << 0 << "ab"
                                         << (c == "txtEnter" ? "cmdGenerar" : "txtNombre");
    }
}

void TstVentanaCampos::teclasEnLosNombres() {
    QFETCH(QString, campo);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(int, modificadores);
    QFETCH(QString, esperado);
    QFETCH(QString, foco);
    VentanaPrueba v;
    auto* f = v.w->findChild<QLineEdit*>(campo);
    f->setFocus();
    // The last check compares the focus after the key, which means little unless the field really
    // had it before.
    QCOMPARE(QApplication::focusWidget(), f);
    Escribir(f, "ab");
    Tecla(f, tecla, texto, Qt::KeyboardModifiers(modificadores));
    QCOMPARE(f->text(), esperado);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
}

// Sends unclean text by each route and expects the same cleaning, whether or not a key event comes
// with it.
void TstVentanaCampos::rutasDePegado() {
    VentanaPrueba v;
    auto* f = v.hijo<QLineEdit>("txtEnter");
    f->setFocus();
    // The space, the accented vowel and the hyphen are lost, so fifteen characters shrink to the
    // eleven expected below.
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
    // An input method delivers its text without a key press, so filtering keys alone would let the
    // space and the accent in; "na mé" must leave "nam".
    ime.setCommitString(T(u"na m\u00e9"));
    QApplication::sendEvent(f, &ime);
    QCOMPARE(f->text(), QString("nam"));
    QApplication::clipboard()->setText(QString(60, 'z'));
    f->clear();
    f->paste();
    // Sixty characters go in and 34 stay, which is the length limit of the field.
    QCOMPARE(f->text(), QString(34, 'z'));
    // Ctrl+C still copies.
    f->setText("copiame");
    f->selectAll();
    // The sixty letters pasted above are still on the clipboard; clearing it makes the comparison
    // depend on this copy alone.
    QApplication::clipboard()->clear();
    Tecla(f, Qt::Key_C, "\x03", Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("copiame"));
}

// A right click turns the field read-only, and the next key press lifts that again.
void TstVentanaCampos::bloqueoConBotonDerecho() {
    VentanaPrueba v;
    for (const char* nombre : {"txtNombre", "txtEnter"}) {
        auto* f = v.hijo<QLineEdit>(nombre);
        QTest::mousePress(f, Qt::RightButton);
        QTest::mouseRelease(f, Qt::RightButton);
        QVERIFY(f->isReadOnly());
        f->setFocus();
        // The hyphen is refused as text but still unlocks the field, so unlocking cannot depend on
        // the character being accepted. The "q" that follows shows that typing works again.
        Tecla(f, 0, "-");
        QVERIFY(!f->isReadOnly());
        QVERIFY(f->text().isEmpty());
        Tecla(f, Qt::Key_Q, "q");
        QCOMPARE(f->text(), QString("q"));
    }
}

// Follows one name through generation and then through two ways of leaving the field with a
// duplicate. Events are processed after each focus change so that posted work has run before the
// messages are counted.
void TstVentanaCampos::duplicadoAlSalirDelNombre() {
    VentanaPrueba v;
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* cmd = v.hijo<QWidget>("cmdGenerar");
    // Before anything was generated, and with an empty field, leaving says nothing.
    txtNombre->setFocus();
    txtNombre->setText("txtEdad");
    cmd->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(v.dialogos->mensajes.isEmpty());
    // The field still holds "txtEdad" here, so this run is what makes the name a used one for the
    // rest of the test.
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    txtNombre->setFocus();
    txtNombre->clear();
    cmd->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(v.dialogos->mensajes.isEmpty());

    txtNombre->setFocus();
    // Differs from the generated "txtEdad" only in case and must still count as the same name.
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
    // The click can take the focus from the field and also fires the button, so the leave check
    // and Generate could both report the name. The count of one shows that only one of them does.
    QTest::mouseClick(cmd, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QVERIFY(txtNombre->text().isEmpty());
    // A message appearing between press and release could leave the button stuck down.
    QVERIFY(!v.hijo<QPushButton>("cmdGenerar")->isDown());
}

// The rule behind the rows: a name starts with a letter, continues with letters, digits or
// underscores, and has at most 34 characters, whichever way the text arrives.
void TstVentanaCampos::nombresQueVisualBasicAcepta_data() {
    QTest::addColumn<QString>("inicial"); // the field's text before
    QTest::addColumn<int>("cursor");      // where the caret is
    QTest::addColumn<QString>("via");     // "tecla", "pegar", "borrar" (Backspace) or "fijar"
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cifra tecleada al principio") << "" << 0 << "tecla"
                                                 << "1"
                                                 << "";
    QTest::newRow("guion bajo tecleado al principio") << "" << 0 << "tecla"
                                                      << "_"
                                                      << "";
    // At position 0 the digit would give "2txt", so the caret matters and not only the character.
    QTest::newRow("cifra delante de un nombre") << "txt" << 0 << "tecla"
                                                << "2"
                                                << "txt";
    QTest::newRow("cifra despues de una letra") << "t" << 1 << "tecla"
                                                << "1"
                                                << "t1";
    // Everything before the first letter goes, so "12_" is removed and "txtA" stays.
    QTest::newRow("pegado que empieza con cifras") << "" << 0 << "pegar"
                                                   << "12_txtA"
                                                   << "txtA";
    QTest::newRow("pegado en medio conserva sus cifras") << "ab" << 1 << "pegar"
                                                         << "9_"
                                                         << "a9_b";
    // Cleaning must come before cutting: the 80 characters clean to 40 letters and are cut to 34.
    // Cutting first would leave only 17.
    QTest::newRow("pegado que se limpia y luego se corta")
        << "" << 0 << "pegar" << QString("a-").repeated(40) << QString(34, 'a');
    // Thirty characters leave room for four, and the paste cleans to "abcdef", so "abcd" fits.
    // Cutting before cleaning would add just "ab".
    QTest::newRow("pegado que se corta a lo que cabe") << QString(30, 'x') << 30 << "pegar"
                                                       << "a-b-c-d-e-f" << QString(30, 'x') + "abcd";
    // Deleting the "t" would leave "1", which cannot start a name, so the deletion itself is
    // refused.
    QTest::newRow("borrar la letra ante una cifra se rechaza") << "t1" << 1 << "borrar"
                                                               << ""
                                                               << "t1";
    QTest::newRow("texto fijado por el programa") << "" << 0 << "fijar"
                                                  << "_1txt-B"
                                                  << "txtB";
}

void TstVentanaCampos::nombresQueVisualBasicAcepta() {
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
        // setText moves the caret to the end, so the position has to be set after it.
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

void TstVentanaCampos::palabraReservada_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("campo"); // the field that gets the focus back
    QTest::newRow("If como TextBox") << "If"
                                     << ""
                                     << "txtNombre";
    QTest::newRow("sin distinguir mayusculas") << "eNd"
                                               << "txtB"
                                               << "txtNombre";
    QTest::newRow("Dim como destino de Enter") << "txtA"
                                               << "dim"
                                               << "txtEnter";
    QTest::newRow("Not") << "Not"
                         << ""
                         << "txtNombre";
    QTest::newRow("Sub") << "SUB"
                         << ""
                         << "txtNombre";
}

// A reserved word stops Generate before it writes anything: one message, the focus on the
// offending field and the typed names left for correction.
void TstVentanaCampos::palabraReservada() {
    QFETCH(QString, nombre);
    QFETCH(QString, enter);
    QFETCH(QString, campo);
    VentanaPrueba v;
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText(nombre);
    v.hijo<QLineEdit>("txtEnter")->setText(enter);
    // The field that gets the focus back is the one with the bad name. In the "Dim" row that is
    // txtEnter, so the message must quote "dim" as typed and not "txtA".
    const QString malo = campo == "txtNombre" ? nombre : enter;
    v.dialogos->respuestas = {Respuesta::Aceptar};
    v.w->cmdGenerar_Click();
    QCOMPARE(v.dialogos->mensajes,
             (QList<Mensaje>{{"El nombre " + malo + " es una palabra reservada de Visual Basic.", Icono::Exclamacion,
                              Botones::Aceptar, Respuesta::Aceptar, kAtencion}}));
    QCOMPARE(QApplication::focusWidget()->objectName(), campo);
    QVERIFY(v.w->estado().sCodigo.isEmpty());
    // The valid name of a refused pair must not be registered either; otherwise "txtA" would count
    // as a duplicate on the next try.
    QCOMPARE(v.w->estado().cantidadNombres(), 0);
    QCOMPARE(v.hijo<QLineEdit>("txtNombre")->text(), nombre);
}

QTEST_MAIN(TstVentanaCampos)
#include "tst_ventana_campos.moc"
