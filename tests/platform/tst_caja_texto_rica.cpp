#include "platform/CajaTextoRica.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

using namespace quertix;

class TstCajaTextoRica : public QObject {
    Q_OBJECT
private slots:
    void textoConCrLf();
    void textoComoLoDevuelveElDocumento_data();
    void textoComoLoDevuelveElDocumento();
    void cambioSoloCuandoCambiaElTexto();
    void anexarDejaTodoDelMismoColor();
    void vacioSinEspacios_data();
    void vacioSinEspacios();
    void edicionAManoSeNota();
    void colorDeSistemaSobreFondoPropio();
};

void TstCajaTextoRica::textoConCrLf() {
    CajaTextoRica c;
    const QString t = "linea 1\r\n    linea 2\r\n\r\nEnd Sub";
    c.fijarTexto(t);
    QCOMPARE(c.texto(), t);
    QCOMPARE(c.longitud(), t.size());
    c.fijarTexto(QString::fromUtf16(u"a\u00a0b")); // a no-break space stays what it is
    QCOMPARE(c.texto(), QString::fromUtf16(u"a\u00a0b"));
}

// The pane answers from its own copy of what the program gave it; whatever the document makes
// of a break (a lone CR or LF, the Unicode separators, a CR LF split between two appends),
// the text read back is the document's, as a save would write it.
void TstCajaTextoRica::textoComoLoDevuelveElDocumento_data() {
    QTest::addColumn<QString>("fijado");
    QTest::addColumn<QString>("anexado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("LF solo") << "a\nb" << QString() << "a\r\nb";
    QTest::newRow("CR solo") << "a\rb" << QString() << "a\r\nb";
    QTest::newRow("CR al final") << "a\r" << QString() << "a\r\n";
    QTest::newRow("separador de linea") << QString::fromUtf16(u"a\u2028b") << QString() << "a\r\nb";
    QTest::newRow("separador de parrafo") << QString::fromUtf16(u"a\u2029b") << QString() << "a\r\nb";
    QTest::newRow("CR LF partido entre dos agregados") << "a\r" << "\nb" << "a\r\n\r\nb";
    QTest::newRow("LF en lo agregado") << "a" << "b\nc" << "ab\r\nc";
    QTest::newRow("CR LF en ambos") << "a\r\nb" << "\r\nc" << "a\r\nb\r\nc";
}

void TstCajaTextoRica::textoComoLoDevuelveElDocumento() {
    QFETCH(QString, fijado);
    QFETCH(QString, anexado);
    QFETCH(QString, texto);
    CajaTextoRica c;
    c.fijarTexto(fijado);
    c.anexar(anexado, ColorVB::rgb(0, 0, 255));
    QCOMPARE(c.texto(), texto);
}

void TstCajaTextoRica::cambioSoloCuandoCambiaElTexto() {
    CajaTextoRica c;
    QSignalSpy cambios(&c, &CajaTextoRica::cambio);
    c.fijarTexto("abc");
    QCOMPARE(cambios.count(), 1);
    c.fijarTexto("abc");
    QCOMPARE(cambios.count(), 1);
    c.colorear(ColorVB::rgb(255, 0, 0));
    c.fijarColorFondo(ColorVB(0x400000));
    QCOMPARE(cambios.count(), 1);
    c.anexar("\r\ndef", ColorVB::rgb(255, 0, 0));
    QCOMPARE(cambios.count(), 2);
    c.fijarTexto(QString());
    QCOMPARE(cambios.count(), 3);
}

void TstCajaTextoRica::anexarDejaTodoDelMismoColor() {
    CajaTextoRica c;
    const ColorVB rojo = ColorVB::rgb(255, 0, 0);
    c.fijarTexto("uno");
    c.colorear(rojo);
    c.anexar("\r\ndos", rojo);
    QCOMPARE(c.texto(), QString("uno\r\ndos"));
    QCOMPARE(c.colorUniforme(), std::optional<ColorVB>(rojo));
    for (int i : {0, 1, 2, 4, 5, 6}) // 3 is the line break
        QCOMPARE(c.colorEn(i), std::optional<ColorVB>(rojo));
    QCOMPARE(c.textCursor().position(), 0);
    QVERIFY(!c.textCursor().hasSelection());
    c.anexar("\r\ntres", colores::kFondoVentana);
    QVERIFY(!c.colorUniforme());
}

void TstCajaTextoRica::vacioSinEspacios_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("vacio");
    QTest::newRow("nada") << QString() << true;
    QTest::newRow("espacios") << QString("    ") << true;
    QTest::newRow("un salto de linea") << QString("\r\n") << false;
    QTest::newRow("tabulador") << QString("\t") << false;
    QTest::newRow("texto entre espacios") << QString("  x  ") << false;
}

void TstCajaTextoRica::vacioSinEspacios() {
    QFETCH(QString, texto);
    QFETCH(bool, vacio);
    CajaTextoRica c;
    c.fijarTexto(texto);
    QCOMPARE(c.vacioSinEspacios(), vacio);
}

void TstCajaTextoRica::edicionAManoSeNota() {
    CajaTextoRica c;
    c.fijarTexto("abc");
    QVERIFY(c.textoDelPrograma());
    c.show();
    c.setFocus();
    QTest::keyClick(&c, Qt::Key_X);
    QVERIFY(!c.textoDelPrograma());
    QCOMPARE(c.texto(), QString("xabc"));
}

// Text in the system's window-background colour on the dark blue of the default look must
// stay readable: the system colour comes from the desktop, not from the pane's own palette.
void TstCajaTextoRica::colorDeSistemaSobreFondoPropio() {
    CajaTextoRica c;
    c.fijarTexto("visible");
    c.fijarColorFondo(colores::kAzulOscuro);
    c.colorear(colores::kFondoVentana);
    const QColor texto = c.document()->begin().begin().fragment().charFormat().foreground().color();
    QCOMPARE(texto, QApplication::palette().color(QPalette::Base));
    QCOMPARE(c.palette().color(QPalette::Base), QColor(0, 0, 0x40));
    QVERIFY(texto != c.palette().color(QPalette::Base));
}

QTEST_MAIN(TstCajaTextoRica)
#include "tst_caja_texto_rica.moc"
