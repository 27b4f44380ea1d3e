/*
 * Pins the fixed character classes to their exact text, order and length. One table, built from a
 * state filled by GuardarClasesFijas, serves two tests: one compares every class with its expected
 * string, the other checks the trailing space of the letter classes. The remaining tests cover
 * relations between classes: two that must be equal, the differing place of accented letters in
 * each case, and the absence of quotes.
 */
#include "app/Arranque.h"
#include "core/ClasesFijas.h"

#include <QTest>

using namespace quertix;

class TstClasesFijas : public QObject {
    Q_OBJECT
private slots:
    void cadenas_data();
    void cadenas();
    // Qt Test looks for a data slot named after the test, so this forwards to the shared table
    // instead of repeating it.
    void recortarQuitaSoloElEspacioFinal_data() { cadenas_data(); }
    void recortarQuitaSoloElEspacioFinal();
    void literalEsLetrasConTildes();
    void ordenDeLasTildesDifiereEntreCasos();
    void ningunaClaseTieneComillas();
};

// Every expected text is spelled with escapes, code point by code point.
void TstClasesFijas::cadenas_data() {
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<int>("longitud");
    // Marks the classes that end in a space, and is read by the trimming test alone. A new letter
    // class needs true here, or that test skips it.
    QTest::addColumn<bool>("esLetras");
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    // 26 letters plus seven accented ones make 33. The accented forms of u come before it here but
    // after it in the capitals below, so one string cannot be made from the other by changing
    // case.
    const QString minT = QString::fromUtf16(u"a\u00e1bcde\u00e9fghi\u00edjklmn\u00f1o\u00f3pqrst\u00fa\u00fcuvwxyz");
    const QString mayT = QString::fromUtf16(u"A\u00c1BCDE\u00c9FGHI\u00cdJKLMN\u00d1O\u00d3PQRSTU\u00da\u00dcVWXYZ");
    const QString min = QString::fromUtf16(u"abcdefghijklmn\u00f1opqrstuvwxyz");
    const QString may = QString::fromUtf16(u"ABCDEFGHIJKLMN\u00d1OPQRSTUVWXYZ");
    // 33 lowercase, 33 uppercase and one shared space at the end make 67; the halves carry no
    // space of their own.
    QTest::newRow("sLetrasTildeMayMin") << e.sLetrasTildeMayMin << minT + mayT + " " << 67 << true;
    QTest::newRow("sLetrasTildeMin") << e.sLetrasTildeMin << minT + " " << 34 << true;
    QTest::newRow("sLetrasTildeMay") << e.sLetrasTildeMay << mayT + " " << 34 << true;
    QTest::newRow("sLetrasMayMin") << e.sLetrasMayMin << min + may + " " << 55 << true;
    QTest::newRow("sLetrasMin") << e.sLetrasMin << min + " " << 28 << true;
    QTest::newRow("sLetrasMay") << e.sLetrasMay << may + " " << 28 << true;
    QTest::newRow("sNumeros") << e.sNumeros << QString("1234567890") << 10 << false;
    QTest::newRow("sOperadores") << e.sOperadores << QString("-+*/%#$\\^<>") << 11 << false;
    // The space comes first here, so this is not one of the classes with a trailing space, and
    // trimming it would lose an accepted character.
    QTest::newRow("sSignos") << e.sSignos << QString::fromUtf16(u" ,.;:_()\u00bf?\u00a1!&@{}[]\u00ba\u00aa|") << 21
                             << false;
    QTest::newRow("sTipoEmail") << e.sTipoEmail << QString("abcdefghijklmnopqrstuvwxyz1234567890@._-+") << 41 << false;
    // The signs are spelled without their leading space because the letters already bring one: 66
    // letters, 1 space, 11 operators and 20 signs make 98.
    QTest::newRow("sTipoLiteralSimbolos")
        << e.sTipoLiteralSimbolos
        << minT + mayT + " " + "-+*/%#$\\^<>" + QString::fromUtf16(u",.;:_()\u00bf?\u00a1!&@{}[]\u00ba\u00aa|") << 98
        << false;
    QTest::newRow("sTipoLiteral") << e.sTipoLiteral << minT + mayT + " " << 67 << true;
    QTest::newRow("sTipoDecimales") << e.sTipoDecimales << QString("1234567890,-") << 12 << false;
    QTest::newRow("sTipoEnteros") << e.sTipoEnteros << QString("1234567890-") << 11 << false;
    QTest::newRow("sTipoPassword") << e.sTipoPassword
                                   << QString("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_1234567890") << 63
                                   << false;
}

void TstClasesFijas::cadenas() {
    QFETCH(QString, real);
    QFETCH(QString, esperada);
    QFETCH(int, longitud);
    QCOMPARE(real, esperada);
    // The length is typed by hand in the table, so a slip in the pieces that build the expected
    // string still shows up.
    QCOMPARE(real.size(), longitud);
}

void TstClasesFijas::recortarQuitaSoloElEspacioFinal() {
    QFETCH(QString, real);
    QFETCH(bool, esLetras);
    if (!esLetras)
        QSKIP("solo las clases de letras terminan en el espacio");
    // Exactly one space, and at the end: together these ensure that trimming removes one
    // character. The last check confirms that it equals the text without its final character.
    QCOMPARE(real.count(QLatin1Char(' ')), 1);
    QVERIFY(real.endsWith(QLatin1Char(' ')));
    QCOMPARE(real.trimmed(), real.chopped(1));
}

void TstClasesFijas::literalEsLetrasConTildes() {
    QCOMPARE(fijas::tipoLiteral(), fijas::letrasTildeMayMin());
}

void TstClasesFijas::ordenDeLasTildesDifiereEntreCasos() {
    const QString min = fijas::letrasTildeMin();
    const QString may = fijas::letrasTildeMay();
    // The order matters because the classes are compared as whole strings, so moving a letter
    // changes the class even if it accepts the same characters.
    QVERIFY(min.indexOf(QChar(0xFA)) < min.indexOf(QLatin1Char('u'))); // ú before u
    QVERIFY(min.indexOf(QChar(0xFC)) < min.indexOf(QLatin1Char('u'))); // ü before u
    QVERIFY(may.indexOf(QLatin1Char('U')) < may.indexOf(QChar(0xDA))); // U before Ú
    QVERIFY(may.indexOf(QLatin1Char('U')) < may.indexOf(QChar(0xDC))); // U before Ü
}

void TstClasesFijas::ningunaClaseTieneComillas() {
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    // In Visual Basic a double quote ends a string literal and an apostrophe starts a comment, so
    // neither may slip into these sets unnoticed.
    for (const QString& s : {e.sLetrasTildeMayMin, e.sSignos, e.sOperadores, e.sTipoLiteralSimbolos, e.sTipoPassword}) {
        QVERIFY(!s.contains(QLatin1Char('"')));
        QVERIFY(!s.contains(QLatin1Char('\'')));
    }
}

QTEST_APPLESS_MAIN(TstClasesFijas)
#include "tst_clases_fijas.moc"
