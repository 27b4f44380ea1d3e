/*
 * Checks the character set behind a text filter and the rules for control names. Expected values
 * sit in tables of rows: a function ending in _data builds the table, and the test of the same
 * stem runs once per row and reads the columns by name. One group turns characters into a Visual
 * Basic string expression and asks which key codes pass. Another sends single keys, whole edits
 * and finished strings through the name rules, which share one alphabet, a limit of 34 characters
 * and the need for a letter first. The tests keep no state between them, so their order does not
 * matter.
 */
#include "app/Arranque.h"
#include "core/CamposNombre.h"
#include "core/ConjuntoAceptado.h"

#include <QTest>

using namespace quertix;

// QTest runs the private slots as tests and pairs literal with literal_data by name alone.
// Renaming one of a pair without the other leaves QFETCH with no data to fetch.
class TstConjuntoAceptado : public QObject {
    Q_OBJECT
private slots:
    void literal_data();
    void literal();
    void manualConNumerosYOperadores();
    void admite();
    void teclasDeNombre_data();
    void teclasDeNombre();
    void edicionesDeNombre_data();
    void edicionesDeNombre();
    void saneado();
    void reservadas();
};

// The second column is Visual Basic source, so C++ escapes lie on top of its own quoting.
// Printable runs go between quotes, and control characters go outside them as Chr(n), joined with
// an ampersand.
void TstConjuntoAceptado::literal_data() {
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<QString>("literal");
    QTest::newRow("vacio") << QString() << "\"\"";
    QTest::newRow("simple") << "1234567890-"
                            << "\"1234567890-\"";
    QTest::newRow("comilla doblada") << "a\"b"
                                     << "\"a\"\"b\"";
    // Four quotes: the opening one, the character doubled, and the closing one.
    QTest::newRow("solo comilla") << "\""
                                  << "\"\"\"\"";
    QTest::newRow("tabulador en medio") << "ab\tc"
                                        << "\"ab\" & Chr(9) & \"c\"";
    // Neighbouring control characters are joined directly, with no empty "" between the two Chr
    // calls.
    QTest::newRow("salto de linea pegado") << "x\r\ny"
                                           << "\"x\" & Chr(13) & Chr(10) & \"y\"";
    QTest::newRow("solo control") << "\t"
                                  << "Chr(9)";
    // 127 counts as a control character although it lies above 31, and nothing is appended after a
    // closing Chr.
    QTest::newRow("control al final") << "a\x7f"
                                      << "\"a\" & Chr(127)";
    QTest::newRow("fuera de la pagina de codigos") << QString::fromUtf16(u"a\u0100\u4e2db") << "\"ab\"";
    // A set whose characters are all dropped must be indistinguishable from one that was empty to
    // begin with.
    QTest::newRow("solo fuera de la pagina") << QString::fromUtf16(u"\u0100") << "\"\"";
    QTest::newRow("euro y acentos") << QString::fromUtf16(u"\u20ac\u00f1") << QString::fromUtf16(u"\"\u20ac\u00f1\"");
    QTest::newRow("espacios") << "  "
                              << "\"  \"";
}

void TstConjuntoAceptado::literal() {
    QFETCH(QString, caracteres);
    QFETCH(QString, literal);
    const ConjuntoAceptado c(caracteres);
    QCOMPARE(c.literal(), literal);
    // Emptiness is derived from the expected literal. A set holding just a quote gives four
    // quotes, so it cannot be mistaken for the empty one.
    QCOMPARE(c.vacio(), literal == "\"\"");
}

void TstConjuntoAceptado::manualConNumerosYOperadores() {
    EstadoPrincipal e;
    // Has to come before the copies below, which take the digits and operators from the fixed
    // classes it stores in the state.
    GuardarClasesFijas(e);
    e.vNumeros = e.sNumeros;
    e.vOperadores = e.sOperadores;
    const QString lit = ConjuntoAceptado::DelEstado(e, true).literal();
    QCOMPARE(lit, QString("\"1234567890-+*/%#$\\^<>\""));
    // 10 digits and 11 operators make 21 characters, plus the two enclosing quotes. The backslash
    // counts once, since its doubling above is C++ escaping.
    QCOMPARE(lit.size(), 23);
    // Automatic mode looks at the preset alone.
    QVERIFY(ConjuntoAceptado::DelEstado(e, false).vacio());
}

void TstConjuntoAceptado::admite() {
    const ConjuntoAceptado c(QString::fromUtf16(u"a\u00f1\t"));
    // Neither 8 nor 1 is in the set: codes up to 8 pass whenever the set is not empty, the same
    // bound as "KeyAscii > 8" in the generated filter. From 9 on a code must be a member, so Tab
    // passes here and 13 does not.
    QVERIFY(c.admite(8));
    QVERIFY(c.admite(1));
    QVERIFY(c.admite('a'));
    QVERIFY(c.admite(0xF1));
    QVERIFY(c.admite(9));
    QVERIFY(!c.admite('b'));
    QVERIFY(!c.admite(13));
    const ConjuntoAceptado vacio;
    QVERIFY(!vacio.admite(8)); // read-only drops Backspace too
    QVERIFY(!vacio.admite('a'));
}

// A result of 0 means the key is dropped; any other expected result is the key unchanged.
void TstConjuntoAceptado::teclasDeNombre_data() {
    QTest::addColumn<int>("campo");
    QTest::addColumn<int>("keyAscii");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<bool>("aGenerar");
    QTest::addColumn<int>("rechazo"); // why a dropped key is dropped, for the status line
    // The columns are declared int and QFETCH insists on the declared type, so the enums are cast
    // here and cast back in the test.
    const int ninguno = int(RechazoNombre::Ninguno);
    const int alfabeto = int(RechazoNombre::Alfabeto);
    // Both fields go through the same 13 keys, giving 26 rows. The field's name goes into the
    // row's tag so that a failure tells which one it was.
    for (int campo : {int(CampoNombre::Nombre), int(CampoNombre::Enter)}) {
        const char* n = campo == int(CampoNombre::Nombre) ? "nombre" : "enter";
        QTest::addRow("%s: letra", n) << campo << int('a') << int('a') << false << ninguno;
        QTest::addRow("%s: enie", n) << campo << 0xF1 << 0xF1 << false << ninguno;
        QTest::addRow("%s: ENIE", n) << campo << 0xD1 << 0xD1 << false << ninguno;
        // Of the Spanish letters beyond ASCII the alphabet takes the two forms of ñ, but no
        // accented vowel.
        QTest::addRow("%s: o con tilde", n) << campo << 0xF3 << 0 << false << alfabeto;
        QTest::addRow("%s: espacio", n) << campo << int(' ') << 0 << false << alfabeto;
        QTest::addRow("%s: guion", n) << campo << int('-') << 0 << false << alfabeto;
        // -1 is below 32 like the control keys, yet it must be reported as a character outside the
        // alphabet instead of being dropped in silence.
        QTest::addRow("%s: fuera de la pagina de codigos", n) << campo << -1 << 0 << false << alfabeto;
        QTest::addRow("%s: retroceso", n) << campo << 8 << 8 << false << ninguno;
        QTest::addRow("%s: Ctrl+C", n) << campo << 3 << 3 << false << ninguno;
        // Control keys are dropped without a word: they bring no character to explain.
        QTest::addRow("%s: Ctrl+V", n) << campo << 22 << 0 << false << ninguno;
        QTest::addRow("%s: Ctrl+X", n) << campo << 24 << 0 << false << ninguno;
        QTest::addRow("%s: Escape", n) << campo << 27 << 0 << false << ninguno;
        // Enter never reaches the text of either field. It asks for the focus to move to Generar
        // just in the Enter field.
        QTest::addRow("%s: Enter", n) << campo << 13 << 0 << (campo == int(CampoNombre::Enter)) << ninguno;
    }
}

void TstConjuntoAceptado::teclasDeNombre() {
    QFETCH(int, campo);
    QFETCH(int, keyAscii);
    QFETCH(int, resultado);
    QFETCH(bool, aGenerar);
    QFETCH(int, rechazo);
    const DecisionTecla d = FiltrarTeclaNombre(CampoNombre(campo), keyAscii);
    QCOMPARE(d.keyAscii, resultado);
    QCOMPARE(d.enfocarGenerar, aGenerar);
    QCOMPARE(int(d.rechazo), rechazo);
}

// Each row gives the whole text before and after an edit, so typing, deleting and pasting are
// judged alike, by what changed between the two.
void TstConjuntoAceptado::edicionesDeNombre_data() {
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("nuevo"); // the field's text after the edit, before the rules
    QTest::addColumn<QString>("queda");
    QTest::addColumn<int>("posicion");
    QTest::addColumn<int>("rechazo");
    const int ninguno = int(RechazoNombre::Ninguno);
    const int inicial = int(RechazoNombre::LetraInicial);
    const int alfabeto = int(RechazoNombre::Alfabeto);
    const int vacio = int(RechazoNombre::PegadoVacio);
    const int largo = int(RechazoNombre::Largo);
    // With a limit of 34, a30 leaves room for four more characters and a34 for none.
    const QString a30(30, 'a');
    const QString a34(34, 'a');
    QTest::newRow("letra tecleada") << "ab"
                                    << "abc"
                                    << "abc" << 3 << ninguno;
    QTest::newRow("cifra al comienzo") << ""
                                       << "1"
                                       << "" << 0 << inicial;
    QTest::newRow("guion bajo delante de lo escrito") << "ab"
                                                      << "_ab"
                                                      << "ab" << 0 << inicial;
    // Deleting can break the first-letter rule too: removing the a would leave "1b", so the old
    // text stays and the caret goes to where the deletion was.
    QTest::newRow("borrar deja una cifra delante") << "a1b"
                                                   << "1b"
                                                   << "a1b" << 0 << inicial;
    QTest::newRow("borrar todo") << "a1b"
                                 << ""
                                 << "" << 0 << ninguno;
    QTest::newRow("guion tecleado") << "ab"
                                    << "ab-"
                                    << "ab" << 2 << alfabeto;
    // One space that comes in alone is told as a wrong character, while the three spaces of a
    // later row count as a paste with nothing usable in it.
    QTest::newRow("un espacio solo") << "ab"
                                     << "ab "
                                     << "ab" << 2 << alfabeto;
    QTest::newRow("pegado con espacios alrededor") << ""
                                                   << "  txtCliente "
                                                   << "txtCliente" << 10 << ninguno;
    QTest::newRow("pegado con tabulador y salto de linea") << ""
                                                           << "\ttxtCliente\r\n"
                                                           << "txtCliente" << 10 << ninguno;
    // The inserted piece is " Clien ": its outer spaces go without a reason given, and the caret
    // lands after what was kept, 3 + 5 = 8.
    QTest::newRow("pegado en medio con espacios alrededor") << "txtte"
                                                            << "txt Clien te"
                                                            << "txtCliente" << 8 << ninguno;
    QTest::newRow("pegado con un espacio dentro") << ""
                                                  << "txt Cliente"
                                                  << "txtCliente" << 10 << alfabeto;
    QTest::newRow("pegado con cifras delante") << ""
                                               << "12txtA"
                                               << "txtA" << 4 << inicial;
    // Nothing remains here either, but the digits belong to the alphabet, so the reason is the
    // missing first letter and not an empty paste.
    QTest::newRow("pegado de cifras solas") << ""
                                            << "123"
                                            << "" << 0 << inicial;
    QTest::newRow("pegado sin nada de un nombre") << "ab" << QString::fromUtf16(u"ab-\u00e9 .") << "ab" << 2 << vacio;
    QTest::newRow("pegado de espacios") << "ab"
                                        << "ab   "
                                        << "ab" << 2 << vacio;
    QTest::newRow("el caracter 35") << a34 << a34 + "a" << a34 << 34 << largo;
    // Six letters arrive and four fit: 30 + 4 = 34.
    QTest::newRow("pegado que no cabe") << a30 << a30 + "bcdefg" << a30 + "bcde" << 34 << largo;
    // A cut weighs more than the characters left out on the way: it takes letters the user wanted.
    QTest::newRow("pegado cortado con un guion") << a30 << a30 + "b-cdefg" << a30 + "bcde" << 34 << largo;
    // The outer spaces go before the length is measured. Counted with them the text would have 36
    // characters and be reported as cut.
    QTest::newRow("pegado que cabe justo con espacios") << a30 << a30 + " bcde " << a30 + "bcde" << 34 << ninguno;
}

// What an edit leaves, where the caret goes and the reason told for what did not come in.
void TstConjuntoAceptado::edicionesDeNombre() {
    QFETCH(QString, anterior);
    QFETCH(QString, nuevo);
    QFETCH(QString, queda);
    QFETCH(int, posicion);
    QFETCH(int, rechazo);
    // No row expects -1, so a caret that is left unset fails the comparison.
    int caret = -1;
    RechazoNombre motivo = RechazoNombre::Ninguno;
    QCOMPARE(EdicionNombre(anterior, nuevo, caret, &motivo), queda);
    QCOMPARE(int(motivo), rechazo);
    QCOMPARE(caret, posicion);
    // A reason without a text, or a text without a reason, fails here.
    QCOMPARE(TextoRechazo(motivo).isEmpty(), motivo == RechazoNombre::Ninguno);
}

void TstConjuntoAceptado::saneado() {
    // 52 ASCII letters, 10 digits, the underscore, and ñ in both cases.
    QCOMPARE(AlfabetoIdentificador().size(), 65);
    QCOMPARE(SaneadoNombre(QString::fromUtf16(u"txt N\u00f3mbre-1\u00f1")), QString::fromUtf16(u"txtNmbre1\u00f1"));
    QCOMPARE(SaneadoNombre(QString(50, 'a')).size(), 34);
    // A name starts with a letter; cleaned first, then cut.
    QCOMPARE(SaneadoNombre("12_-txt_1"), QString("txt_1"));
    // 80 characters clean down to 40 letters, which are then cut to 34. Cutting first would leave
    // just 17.
    QCOMPARE(SaneadoNombre(QString("b.").repeated(40)), QString(34, 'b'));
    // Once the digit is gone, ñ is good as a first letter; the ú at the end is dropped.
    QCOMPARE(SaneadoNombre(QString::fromUtf16(u"9ñandú")), QString::fromUtf16(u"ñand"));
}

void TstConjuntoAceptado::reservadas() {
    // The mixed spellings show that case is ignored, as Visual Basic ignores it.
    for (const char* p : {"If", "if", "END", "Sub", "Dim", "Not", "Me", "Date", "String", "Rem", "Nothing", "Attribute",
                          "WithEvents", "ParamArray", "CVErr", "VB_Name", "Decimal"})
        QVERIFY2(EsPalabraReservada(p), p);
    // Words of the language that are no keyword, and names that only hold one.
    for (const char* p :
         {"", "txtIf", "Iff", "Text", "Caption", "Name", "Form1", "Mid", "Left", "Property", "LongLong", "Ende"})
        QVERIFY2(!EsPalabraReservada(p), p);
}

// Builds a main without an application object, as no test here needs one. The .moc include after
// it must stay because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TstConjuntoAceptado)
#include "tst_conjunto_aceptado.moc"
