#include "platform/PaletaSistema.h"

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
};

namespace {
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
    auto rol = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) { return p.color(g, r); };
    QTest::newRow("5 fondo de ventana") << colores::kFondoVentana.valor() << rol(QPalette::Base);
    QTest::newRow("8 texto de ventana") << colores::kTextoVentana.valor() << rol(QPalette::Text);
    QTest::newRow("9 texto de la barra de titulo") << colores::kTextoTitulo.valor() << rol(QPalette::HighlightedText);
    QTest::newRow("13 resaltado") << colores::kResaltado.valor() << rol(QPalette::Highlight);
    QTest::newRow("14 texto resaltado") << colores::kTextoResaltado.valor() << rol(QPalette::HighlightedText);
    QTest::newRow("15 cara de boton") << ColorVB::sistema(15).valor() << rol(QPalette::Button);
    QTest::newRow("17 texto gris") << ColorVB::sistema(17).valor() << rol(QPalette::Text, QPalette::Disabled);
    QTest::newRow("24 fondo de ayuda") << ColorVB::sistema(24).valor() << rol(QPalette::ToolTipBase);
    QTest::newRow("numero sin papel propio") << ColorVB::sistema(25).valor() << rol(QPalette::Text);
    // A plain colour keeps its red in the lowest byte, whatever the palette.
    QTest::newRow("azul oscuro simple") << colores::kAzulOscuro.valor() << QColor(0, 0, 0x40);
    QTest::newRow("rojo en el byte bajo") << ColorVB::rgb(1, 2, 3).valor() << QColor(1, 2, 3);
}

void TstColores::colorEnPantalla() {
    QFETCH(qint32, valor);
    QFETCH(QColor, esperado);
    QCOMPARE(ColorEnPantalla(ColorVB(valor), PaletaDistinta()), esperado);
    QVERIFY(ColorConocido(ColorVB(valor)));
}

QTEST_MAIN(TstColores)
#include "tst_colores.moc"
