#include "support/Paletas.h"
#include "ui/CajaTextoRica.h"
#include "ui/PaletaSistema.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace quertix;
using namespace quertix::pruebas;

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
    void edicionesAManoSiguenAlDocumento_data();
    void edicionesAManoSiguenAlDocumento();
    void leerElTextoNoLoCopia();
    void coloresSinTocarElDocumento();
    void volverAlTextoDelProgramaEscribeSoloLoEditado();
    void colorDeSistemaSobreFondoPropio();
    void aspectoPropioLegibleEnCualquierPaleta_data();
    void aspectoPropioLegibleEnCualquierPaleta();
    void fondoElegidoMuestraElTextoTalCual();

private:
    QPalette m_paletaInicial = QApplication::palette();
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
    QTest::newRow("CR LF partido entre dos agregados") << "a\r"
                                                       << "\nb"
                                                       << "a\r\n\r\nb";
    QTest::newRow("LF en lo agregado") << "a"
                                       << "b\nc"
                                       << "ab\r\nc";
    QTest::newRow("CR LF en ambos") << "a\r\nb"
                                    << "\r\nc"
                                    << "a\r\nb\r\nc";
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
    // The pane has one text colour: text added in another gives the whole text that one.
    c.anexar("\r\ntres", colores::kFondoVentana);
    QCOMPARE(c.colorUniforme(), std::optional<ColorVB>(colores::kFondoVentana));
    QCOMPARE(c.colorEn(0), std::optional<ColorVB>(colores::kFondoVentana));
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

// What the document holds, every break as CR LF: what texto() must give after any edit.
QString TextoDelDocumento(const CajaTextoRica& c) {
    return c.document()->toRawText().replace(QChar::ParagraphSeparator, "\r\n").replace(QChar::LineSeparator, "\r\n");
}

// The pane keeps its text beside the document and follows each edit by hand: typing, erasing
// across a line break, pasting lines with any break, undoing and redoing, replacing it all.
void TstCajaTextoRica::edicionesAManoSiguenAlDocumento_data() {
    QTest::addColumn<QString>("pasos"); // one letter a step, run in order
    QTest::newRow("escribir en medio de una linea") << "mx";
    QTest::newRow("borrar hacia atras sobre un salto") << "lb";
    QTest::newRow("borrar hacia adelante tras unir dos lineas") << "lbd";
    QTest::newRow("Enter en medio") << "mn";
    QTest::newRow("pegar lineas con LF, CR y separadores") << "mp";
    QTest::newRow("seleccionar todo y escribir") << "ax";
    QTest::newRow("deshacer y rehacer") << "mxnuuur";
    QTest::newRow("pegar al final y borrar todo") << "epab";
}

void TstCajaTextoRica::edicionesAManoSiguenAlDocumento() {
    QFETCH(QString, pasos);
    CajaTextoRica c;
    c.fijarTexto("Private Sub a()\r\n    x = 1\r\nEnd Sub");
    c.show();
    c.setFocus();
    for (QChar paso : pasos) {
        QTextCursor caret = c.textCursor();
        switch (paso.toLatin1()) {
        case 'm':
            caret.setPosition(20);
            c.setTextCursor(caret);
            break;
        case 'l':
            caret.setPosition(16);
            c.setTextCursor(caret);
            break; // start of the second line
        case 'e':
            caret.movePosition(QTextCursor::End);
            c.setTextCursor(caret);
            break;
        case 'a':
            c.selectAll();
            break;
        case 'x':
            QTest::keyClick(&c, Qt::Key_X);
            break;
        case 'b':
            QTest::keyClick(&c, Qt::Key_Backspace);
            break;
        case 'd':
            QTest::keyClick(&c, Qt::Key_Delete);
            break;
        case 'n':
            QTest::keyClick(&c, Qt::Key_Return);
            break;
        case 'u':
            c.undo();
            break;
        case 'r':
            c.redo();
            break;
        case 'p':
            QApplication::clipboard()->setText(QString::fromUtf16(u"uno\ndos\rtres\r\ncuatro\u2028cinco\u2029"));
            c.paste();
            break;
        }
        QCOMPARE(c.texto(), TextoDelDocumento(c));
        QCOMPARE(c.longitud(), TextoDelDocumento(c).size());
    }
    QVERIFY(!c.textoDelPrograma());
}

// Reading the text hands out what the pane keeps, after an edit by hand as well: the recovery
// copy takes it every half second while the user types, so it must cost nothing to take.
void TstCajaTextoRica::leerElTextoNoLoCopia() {
    CajaTextoRica c;
    c.fijarTexto("Private Sub a()\r\nEnd Sub");
    c.show();
    c.setFocus();
    QTest::keyClick(&c, Qt::Key_X);
    const QString una = c.texto();
    const QString otra = c.texto();
    QCOMPARE(una, QString("xPrivate Sub a()\r\nEnd Sub"));
    QCOMPARE(una.constData(), otra.constData());
}

// Colour, background and palette are the pane's look, never its text: none of them writes a
// character of the document, so their cost does not grow with the text.
void TstCajaTextoRica::coloresSinTocarElDocumento() {
    CajaTextoRica c;
    c.fijarTexto("uno\r\ndos\r\ntres");
    QSignalSpy escrituras(c.document(), &QTextDocument::contentsChange);
    c.colorear(ColorVB::rgb(255, 0, 0));
    c.fijarColorFondo(colores::kAzulOscuro);
    c.colorear(colores::kFondoVentana);
    PonerPaleta(PaletaOscura());
    PonerPaleta(m_paletaInicial);
    QCOMPARE(escrituras.count(), 0);
    QCOMPARE(c.colorEn(5), std::optional<ColorVB>(colores::kFondoVentana));
}

// After an edit by hand, the program's text comes back by writing only what the edit changed,
// not the whole text again: the cost of a Generate after a hand edit stays that of the edit.
void TstCajaTextoRica::volverAlTextoDelProgramaEscribeSoloLoEditado() {
    QString largo;
    for (int i = 0; i < 2000; ++i)
        largo += QStringLiteral("Private Sub txt%1_KeyPress(KeyAscii As Integer)\r\nEnd Sub\r\n").arg(i);
    CajaTextoRica c;
    c.fijarTexto(largo);
    c.show();
    c.setFocus();
    QTextCursor caret = c.textCursor();
    caret.setPosition(30);
    c.setTextCursor(caret);
    QTest::keyClick(&c, Qt::Key_Z);
    QVERIFY(!c.textoDelPrograma());
    QSignalSpy escrituras(c.document(), &QTextDocument::contentsChange);
    QSignalSpy cambios(&c, &CajaTextoRica::cambio);
    c.fijarTexto(largo);
    QCOMPARE(c.texto(), largo);
    QVERIFY(c.textoDelPrograma());
    QCOMPARE(cambios.count(), 1);
    int escritos = 0;
    for (const QList<QVariant>& e : std::as_const(escrituras))
        escritos += e.at(1).toInt() + e.at(2).toInt();
    QVERIFY2(escritos <= 4, qPrintable(QString::number(escritos)));
    QCOMPARE(c.textCursor().position(), 0);
}

// Text in the system's window-background colour on the dark blue of the default look must
// stay readable: the system colour comes from the desktop, not from the pane's own palette.
void TstCajaTextoRica::colorDeSistemaSobreFondoPropio() {
    CajaTextoRica c;
    c.fijarTexto("visible");
    c.fijarColorFondo(colores::kAzulOscuro);
    c.colorear(colores::kFondoVentana);
    const QColor texto = ColoresPintados(c).first();
    QCOMPARE(texto, QApplication::palette().color(QPalette::Base));
    QCOMPARE(c.palette().color(QPalette::Base), QColor(0, 0, 0x40));
    QVERIFY(texto != c.palette().color(QPalette::Base));
}

// The pane in a window, as the program has it, with its text in two appends so that it has
// more than one stretch. The colour values never change; what is painted follows the palette
// in the program's own looks, also when the palette changes under a pane already filled, and
// back again. A colour pair the user chose is painted exactly as chosen.
void TstCajaTextoRica::aspectoPropioLegibleEnCualquierPaleta_data() {
    QTest::addColumn<qint32>("texto");
    QTest::addColumn<qint32>("fondo");
    QTest::addColumn<bool>("propio");
    QTest::newRow("primer arranque") << 0 << colores::kFondoVentana.valor() << true;
    QTest::newRow("Conf. Default") << colores::kFondoVentana.valor() << colores::kAzulOscuro.valor() << true;
    QTest::newRow("gris oscuro elegido") << ColorVB::rgb(0x30, 0x30, 0x30).valor() << colores::kFondoVentana.valor()
                                         << false;
    QTest::newRow("azul oscuro elegido") << colores::kAzulOscuro.valor() << colores::kFondoVentana.valor() << false;
}

void TstCajaTextoRica::aspectoPropioLegibleEnCualquierPaleta() {
    QFETCH(qint32, texto);
    QFETCH(qint32, fondo);
    QFETCH(bool, propio);
    PonerPaleta(PaletaOscura());
    QWidget ventana;
    auto* c = new CajaTextoRica(&ventana);
    ventana.show();
    c->fijarColorFondo(ColorVB(fondo));
    c->fijarTexto("Private Sub txtEdad_KeyPress(KeyAscii As Integer)");
    c->colorear(ColorVB(texto));
    c->anexar("\r\nEnd Sub", ColorVB(texto));
    QTextCursor caret = c->textCursor();
    caret.setPosition(5);
    c->setTextCursor(caret);

    auto revisar = [&](bool oscura) {
        const QPalette paleta = QApplication::palette();
        const QColor fondoReal = c->palette().color(QPalette::Base);
        QCOMPARE(fondoReal, ColorEnPantalla(ColorVB(fondo), paleta));
        const QList<QColor> pintados = ColoresPintados(*c);
        QVERIFY(pintados.size() >= 2);
        for (const QColor& pintado : pintados) {
            if (propio && oscura)
                QVERIFY2(Contraste(pintado, fondoReal) >= kContrasteTexto,
                         qPrintable(QString::number(Contraste(pintado, fondoReal))));
            else
                QCOMPARE(pintado, ColorEnPantalla(ColorVB(texto), paleta));
        }
        for (int i : {0, 10, 48, 52})
            QVERIFY2(c->colorEn(i) == std::optional<ColorVB>(ColorVB(texto)), qPrintable(QString::number(i)));
        QCOMPARE(c->colorFondo(), ColorVB(fondo));
        QCOMPARE(c->textCursor().position(), 5);
    };
    revisar(true);
    if (QTest::currentTestFailed())
        return;
    PonerPaleta(m_paletaInicial);
    revisar(false);
    if (QTest::currentTestFailed())
        return;
    PonerPaleta(PaletaOscura());
    revisar(true);
    PonerPaleta(m_paletaInicial);
}

// Once the user picks a background, the text colour that came with the program's look is
// painted as its value says; picking the window background again brings the readable one back.
void TstCajaTextoRica::fondoElegidoMuestraElTextoTalCual() {
    PonerPaleta(PaletaOscura());
    CajaTextoRica c;
    c.fijarTexto("Dim x");
    c.colorear(ColorVB());
    QVERIFY(Contraste(ColoresPintados(c).first(), c.palette().color(QPalette::Base)) >= kContrasteTexto);
    QSignalSpy cambios(&c, &CajaTextoRica::cambio);
    c.fijarColorFondo(ColorVB::rgb(0x10, 0x10, 0x10));
    QCOMPARE(ColoresPintados(c), QList<QColor>{QColor(Qt::black)});
    c.fijarColorFondo(colores::kFondoVentana);
    QCOMPARE(ColoresPintados(c), QList<QColor>{PaletaOscura().color(QPalette::Text)});
    QCOMPARE(cambios.count(), 0);
    QCOMPARE(c.colorUniforme(), std::optional<ColorVB>(ColorVB()));
    PonerPaleta(m_paletaInicial);
}

QTEST_MAIN(TstCajaTextoRica)
#include "tst_caja_texto_rica.moc"
