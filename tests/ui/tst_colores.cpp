/*
 * Checks how stored colour values become screen colours, how the contrast of two colours is
 * measured, and when a text colour is changed to stay readable. Qt Test runs a _data method first
 * and then calls the matching test once per row, so the names and types fetched by QFETCH must
 * match those given to addColumn. The first test relies on a palette whose entries all differ. The
 * last one works with light and dark palettes and judges its result with ColorEnPantalla and
 * Contraste, the functions the other two tests cover.
 */
#include "support/Paletas.h"
#include "ui/PaletaSistema.h"

#include <QTest>

using namespace quertix;

// How colour values look: plain colours as they are, system colours through the palette role
// that plays their part. Every role of the test palette has a colour of its own, so a wrong
// role cannot pass by chance.
class TstColores : public QObject {
    Q_OBJECT
private slots:
    void colorEnPantalla_data();
    void colorEnPantalla();
    void contraste_data();
    void contraste();
    void textoEnPantalla_data();
    void textoEnPantalla();
};

namespace {
// The counter n runs on across the three groups and becomes the red component, so no two entries
// match; it has to stay at or below 255. The first entry, n = 1, is (1, 254, 7), and n = 40 gives
// (40, 215, 24) because 280 % 256 is 24.
QPalette PaletaDistinta() {
    QPalette p;
    int n = 1;
    for (int grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int rol = 0; rol < QPalette::NColorRoles; ++rol, ++n)
            p.setColor(static_cast<QPalette::ColorGroup>(grupo), static_cast<QPalette::ColorRole>(rol),
                       QColor(n, 255 - n, (n * 7) % 256));
    return p;
}
} // namespace

void TstColores::colorEnPantalla_data() {
    QTest::addColumn<qint32>("valor");
    QTest::addColumn<QColor>("esperado");
    const QPalette p = PaletaDistinta();
    // The group defaults to Active; only the grey text row asks for Disabled.
    auto rol = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) { return p.color(g, r); };
    QTest::newRow("5 fondo de ventana") << colores::kFondoVentana.valor() << rol(QPalette::Base);
    QTest::newRow("8 texto de ventana") << colores::kTextoVentana.valor() << rol(QPalette::Text);
    QTest::newRow("9 texto de la barra de titulo") << colores::kTextoTitulo.valor() << rol(QPalette::HighlightedText);
    QTest::newRow("13 resaltado") << colores::kResaltado.valor() << rol(QPalette::Highlight);
    QTest::newRow("14 texto resaltado") << colores::kTextoResaltado.valor() << rol(QPalette::HighlightedText);
    QTest::newRow("15 cara de boton") << ColorVB::sistema(15).valor() << rol(QPalette::Button);
    QTest::newRow("17 texto gris") << ColorVB::sistema(17).valor() << rol(QPalette::Text, QPalette::Disabled);
    QTest::newRow("24 fondo de ayuda") << ColorVB::sistema(24).valor() << rol(QPalette::ToolTipBase);
    // A system number without a role of its own is expected to fall back to Text, and the test
    // still requires ColorConocido to accept it.
    QTest::newRow("numero sin papel propio") << ColorVB::sistema(25).valor() << rol(QPalette::Text);
    // A plain colour keeps its red in the lowest byte, whatever the palette.
    QTest::newRow("azul oscuro simple") << colores::kAzulOscuro.valor() << QColor(0, 0, 0x40);
    // Three different components make a swap visible: the value is 0x030201, and taking red from
    // the high byte would give (3, 2, 1).
    QTest::newRow("rojo en el byte bajo") << ColorVB::rgb(1, 2, 3).valor() << QColor(1, 2, 3);
}

void TstColores::colorEnPantalla() {
    QFETCH(qint32, valor);
    QFETCH(QColor, esperado);
    QCOMPARE(ColorEnPantalla(ColorVB(valor), PaletaDistinta()), esperado);
    QVERIFY(ColorConocido(ColorVB(valor)));
}

void TstColores::contraste_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("razon");
    // The ratios agree with (L1 + 0.05) / (L2 + 0.05), the lighter luminance on top: white and
    // black give 1.05 / 0.05 = 21, and equal colours give 1.
    QTest::newRow("negro sobre blanco") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("en cualquier orden") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("un color consigo mismo") << QColor(0x2b, 0x4c, 0x8c) << QColor(0x2b, 0x4c, 0x8c) << 1.0;
    QTest::newRow("negro sobre un fondo oscuro") << QColor(Qt::black) << QColor(0x1e, 0x1e, 0x1e) << 1.26;
    QTest::newRow("el gris mas claro que se lee sobre blanco") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("fondo de ventana sobre azul oscuro") << QColor(Qt::white) << QColor(0, 0, 0x40) << 19.55;
}

void TstColores::contraste() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, razon);
    // The expected ratios are rounded to two decimals, hence the tolerance: 4.542 passes against
    // 4.54.
    QVERIFY2(qAbs(Contraste(a, b) - razon) < 0.01, qPrintable(QString::number(Contraste(a, b))));
}

// The program's own looks stay readable on any palette; every other pair of colours is the
// user's and is shown as it is, however little it stands out.
void TstColores::textoEnPantalla_data() {
    QTest::addColumn<qint32>("texto");
    QTest::addColumn<qint32>("fondo");
    QTest::addColumn<QPalette>("paleta");
    QTest::addColumn<bool>("propio");  // one of the program's own looks
    QTest::addColumn<bool>("talCual"); // shown exactly as its value says
    const QPalette clara;
    const QPalette oscura = pruebas::PaletaOscura();
    const qint32 negro = 0;
    // A system colour that follows the palette of the row through its Base role, while negro and
    // azul are fixed. This is why the same pair can be readable on a light desktop and not on a
    // dark one.
    const qint32 ventana = colores::kFondoVentana.valor();
    const qint32 azul = colores::kAzulOscuro.valor();
    QTest::newRow("primer arranque en escritorio claro") << negro << ventana << clara << true << true;
    QTest::newRow("Conf. Default en escritorio claro") << ventana << azul << clara << true << true;
    QTest::newRow("primer arranque en escritorio oscuro") << negro << ventana << oscura << true << false;
    QTest::newRow("Conf. Default en escritorio oscuro") << ventana << azul << oscura << true << false;
    QTest::newRow("escritorio oscuro sin texto claro propio")
        << negro << ventana << pruebas::PaletaOscuraSinTextoClaro() << true << false;
    QTest::newRow("gris oscuro elegido sobre el fondo de ventana")
        << ColorVB::rgb(0x30, 0x30, 0x30).valor() << ventana << oscura << false << true;
    // The same two colours as the Conf. Default look but with text and background exchanged, which
    // is enough to make the pair the user's.
    QTest::newRow("azul oscuro elegido para el texto") << azul << ventana << oscura << false << true;
    QTest::newRow("negro sobre un fondo elegido")
        << negro << ColorVB::rgb(0x10, 0x10, 0x10).valor() << oscura << false << true;
    QTest::newRow("fondo de ventana sobre un fondo elegido")
        << ventana << ColorVB::rgb(0, 0, 0x80).valor() << oscura << false << true;
}

void TstColores::textoEnPantalla() {
    QFETCH(qint32, texto);
    QFETCH(qint32, fondo);
    QFETCH(QPalette, paleta);
    QFETCH(bool, propio);
    QFETCH(bool, talCual);
    QCOMPARE(EsAspectoPredeterminado(ColorVB(texto), ColorVB(fondo)), propio);
    const QColor visto = ColorTextoEnPantalla(ColorVB(texto), ColorVB(fondo), paleta);
    // The background is resolved without any adjustment; only the text colour may be adapted, so
    // contrast is measured against this colour.
    const QColor detras = ColorEnPantalla(ColorVB(fondo), paleta);
    if (talCual) {
        QCOMPARE(visto, ColorEnPantalla(ColorVB(texto), paleta));
        // Leaves before the contrast checks, which a pair chosen by the user need not pass, such
        // as dark blue text on a dark window.
        return;
    }
    QVERIFY2(Contraste(visto, detras) >= kContrasteTexto, qPrintable(QString::number(Contraste(visto, detras))));
    // Where the desktop's own text colour can be read, it is the one.
    if (Contraste(paleta.color(QPalette::Text), detras) >= kContrasteTexto)
        QCOMPARE(visto, paleta.color(QPalette::Text));
}

QTEST_MAIN(TstColores)
#include "tst_colores.moc"
