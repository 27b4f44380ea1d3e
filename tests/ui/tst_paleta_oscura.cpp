#include "VentanaPrueba.h"

#include "platform/CajaTextoRica.h"
#include "platform/PaletaSistema.h"
#include "support/Paletas.h"
#include "ui/Iconos.h"
#include "ui/PixelesIconos.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QToolBar>

#include <cstring>

using namespace quertix;
using namespace quertix::pruebas;

using Guardado = QMap<QString, QString>;
Q_DECLARE_METATYPE(IconoBarra)

namespace {
const QSize kLado(32, 32);


// Of the pixels a picture covers fully, the share that stands out on the window once painted
// there. Soft edges are left out: half of their colour is the window's own.
double PorcionVisible(const QImage& dibujo, const QColor& ventana, int* cubiertos,
                      double contraste = kContrasteDibujo) {
    QImage sobre(dibujo.size(), QImage::Format_RGB32);
    sobre.fill(ventana);
    QPainter(&sobre).drawImage(0, 0, dibujo);
    const QImage alfa = dibujo.convertToFormat(QImage::Format_ARGB32);
    int visibles = 0;
    *cubiertos = 0;
    for (int y = 0; y < alfa.height(); ++y)
        for (int x = 0; x < alfa.width(); ++x) {
            if (qAlpha(alfa.pixel(x, y)) < 240)
                continue;
            ++*cubiertos;
            if (Contraste(QColor(sobre.pixel(x, y)), ventana) >= contraste)
                ++visibles;
        }
    return *cubiertos ? double(visibles) / *cubiertos : 0.0;
}

// The program's own picture of that name at the toolbar's size, as the build keeps it.
QImage Propio(const char* nombre) {
    for (const DibujoIncrustado* d = kDibujosIncrustados; d->nombre; ++d)
        if (std::strcmp(d->nombre, nombre) == 0 && d->lado == kLado.width())
            return QImage(reinterpret_cast<const uchar*>(d->pixeles), d->lado, d->lado, d->lado * 4,
                          QImage::Format_ARGB32_Premultiplied)
                .copy();
    return QImage();
}

// A desktop icon theme of its own, with pictures of one size that is not the toolbar's.
struct TemaDePrueba {
    QTemporaryDir carpeta;
    QStringList rutasAnteriores = QIcon::themeSearchPaths();
    QString nombreAnterior = QIcon::themeName();

    explicit TemaDePrueba(int lado) {
        const QString sub = QStringLiteral("%1x%1/actions").arg(lado);
        QDir(carpeta.path()).mkpath("prueba/" + sub);
        QFile indice(carpeta.filePath("prueba/index.theme"));
        indice.open(QIODevice::WriteOnly);
        indice.write(QStringLiteral("[Icon Theme]\nName=Prueba\nDirectories=%1\n\n[%1]\nSize=%2\nType=Fixed\n")
                         .arg(sub)
                         .arg(lado)
                         .toUtf8());
        indice.close();
        // A dark square with a margin, the way a theme for light desktops draws.
        QImage dibujo(lado, lado, QImage::Format_ARGB32);
        dibujo.fill(Qt::transparent);
        QPainter(&dibujo).fillRect(dibujo.rect().adjusted(2, 2, -2, -2), QColor(0x20, 0x30, 0x50));
        dibujo.save(carpeta.filePath("prueba/" + sub + "/document-save.png"));
        QIcon::setThemeSearchPaths({carpeta.path()});
        QIcon::setThemeName("prueba");
    }
    ~TemaDePrueba() {
        QIcon::setThemeName(nombreAnterior);
        QIcon::setThemeSearchPaths(rutasAnteriores);
    }
};
} // namespace

class TstPaletaOscura : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void codigoLegibleYAjustesTalCual_data();
    void codigoLegibleYAjustesTalCual();
    void cambioDePaletaEnMarcha();
    void iconosVisibles_data();
    void iconosVisibles();
    void iconosDelTemaAlMismoLado_data();
    void iconosDelTemaAlMismoLado();

private:
    QPalette m_paletaInicial = QApplication::palette();
};

void TstPaletaOscura::cleanup() { PonerPaleta(m_paletaInicial); }

// One handler generated on a light or a dark desktop, from what a first run or an earlier run
// left in the store. The background the pane really shows is the desktop's where the look is
// the program's, and the code reads on it; a colour the user chose is shown as chosen. The
// close writes back exactly what was read, never what was shown.
void TstPaletaOscura::codigoLegibleYAjustesTalCual_data() {
    QTest::addColumn<bool>("oscura");
    QTest::addColumn<Guardado>("ajustes");
    QTest::addColumn<bool>("propio");
    QTest::addColumn<QString>("colorFuente");
    QTest::addColumn<QString>("fondo");
    const QString ventana = "-2147483643";
    QTest::newRow("primer arranque, escritorio claro") << false << Guardado{} << true << "0" << ventana;
    QTest::newRow("primer arranque, escritorio oscuro") << true << Guardado{} << true << "0" << ventana;
    QTest::newRow("colores iniciales guardados, escritorio oscuro")
        << true << Guardado{{"FontColor", "0"}, {"BackColor", ventana}} << true << "0" << ventana;
    QTest::newRow("Conf. Default guardada, escritorio oscuro")
        << true << Guardado{{"FontColor", ventana}, {"BackColor", "4194304"}} << true << ventana << "4194304";
    QTest::newRow("gris oscuro elegido, escritorio oscuro")
        << true << Guardado{{"FontColor", "3158064"}} << false << "3158064" << ventana;
    QTest::newRow("azul oscuro elegido, escritorio oscuro")
        << true << Guardado{{"FontColor", "4194304"}} << false << "4194304" << ventana;
    QTest::newRow("azul oscuro elegido, escritorio claro")
        << false << Guardado{{"FontColor", "4194304"}} << false << "4194304" << ventana;
}

void TstPaletaOscura::codigoLegibleYAjustesTalCual() {
    QFETCH(bool, oscura);
    QFETCH(Guardado, ajustes);
    QFETCH(bool, propio);
    QFETCH(QString, colorFuente);
    QFETCH(QString, fondo);
    if (oscura)
        PonerPaleta(PaletaOscura());
    VentanaPrueba v({}, ajustes);
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    v.w->panel().elegirTipo(2); // "Enteros"
    v.hijo<QLineEdit>("txtNombre")->setText("txtEdad");
    v.w->cmdGenerar_Click();
    QVERIFY(v.w->estado().sCodigo.contains("InStr(\"1234567890-\", Chr(KeyAscii))"));

    const QPalette paleta = QApplication::palette();
    const ColorVB valorTexto(colorFuente.toInt());
    const QColor fondoReal = pane->palette().color(QPalette::Base);
    QCOMPARE(fondoReal, ColorEnPantalla(ColorVB(fondo.toInt()), paleta));
    const QList<QColor> pintados = ColoresPintados(*pane);
    QVERIFY(!pintados.isEmpty());
    for (const QColor& pintado : pintados) {
        if (propio)
            QVERIFY2(Contraste(pintado, fondoReal) >= kContrasteTexto,
                     qPrintable(QString::number(Contraste(pintado, fondoReal))));
        if (!propio || !oscura)
            QCOMPARE(pintado, ColorEnPantalla(valorTexto, paleta));
    }
    // Text typed by hand before any colour reaches it is drawn in the pane's own text colour.
    if (propio)
        QVERIFY(Contraste(pane->palette().color(QPalette::Text), fondoReal) >= kContrasteTexto);
    QCOMPARE(pane->colorEn(0), std::optional<ColorVB>(valorTexto));

    v.w->estado().bGuardado = true;
    QVERIFY(v.w->close());
    QCOMPARE(v.almacen->valores.value("quertix-prueba/txtResultado/FontColor"), colorFuente);
    QCOMPARE(v.almacen->valores.value("quertix-prueba/txtResultado/BackColor"), fondo);
}

// The desktop turns dark while the program runs, and light again: the code already in the pane
// follows, the caret stays where it was, and the stored colours are the same throughout.
void TstPaletaOscura::cambioDePaletaEnMarcha() {
    VentanaPrueba v;
    auto* pane = v.hijo<CajaTextoRica>("txtResultado");
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtEdad");
    v.w->cmdGenerar_Click();
    const QList<QColor> claros = ColoresPintados(*pane);
    QCOMPARE(claros.first(), QColor(Qt::black));
    QTextCursor caret = pane->textCursor();
    caret.setPosition(7);
    pane->setTextCursor(caret);

    PonerPaleta(PaletaOscura());
    const QColor fondoReal = pane->palette().color(QPalette::Base);
    QCOMPARE(fondoReal, PaletaOscura().color(QPalette::Base));
    for (const QColor& pintado : ColoresPintados(*pane))
        QVERIFY2(Contraste(pintado, fondoReal) >= kContrasteTexto,
                 qPrintable(QString::number(Contraste(pintado, fondoReal))));
    QCOMPARE(pane->textCursor().position(), 7);
    QVERIFY(pane->textoDelPrograma());

    PonerPaleta(m_paletaInicial);
    QCOMPARE(ColoresPintados(*pane), claros);
    QCOMPARE(pane->palette().color(QPalette::Base), m_paletaInicial.color(QPalette::Base));
    QCOMPARE(v.w->estado().lColorFuente, ColorVB());
    QCOMPARE(pane->colorFondo(), colores::kFondoVentana);
}

// Every toolbar picture, and the one on the Generate button: on a light window exactly the
// program's own picture as always; on a dark one the same size, with what it covers standing
// out on the window.
void TstPaletaOscura::iconosVisibles_data() {
    QTest::addColumn<QIcon>("icono");
    QTest::addColumn<QString>("propio");
    const std::pair<IconoBarra, const char*> filas[] = {
        {IconoBarra::Fuente, "fuente"},
        {IconoBarra::ColorFuente, "color-fuente"},
        {IconoBarra::ColorFondo, "color-fondo"},
        {IconoBarra::ConfDefault, "conf-default"},
        {IconoBarra::Generar, "generar"},
        {IconoBarra::Limpiar, "limpiar"},
        {IconoBarra::GuardarTxt, "guardar-txt"},
        {IconoBarra::GuardarFrm, "guardar-frm"},
        {IconoBarra::Salir, "salir"},
    };
    for (const auto& [icono, propio] : filas)
        QTest::newRow(propio) << IconoDeBarra(icono) << QString(propio);
    QTest::newRow("boton Generar") << IconoGenerar() << "generar";
}

void TstPaletaOscura::iconosVisibles() {
    QFETCH(QIcon, icono);
    QFETCH(QString, propio);
    const QImage original = Propio(qPrintable(propio));
    QVERIFY(!original.isNull());
    QCOMPARE(icono.pixmap(kLado, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), original);

    PonerPaleta(PaletaOscura());
    const QColor ventana = PaletaOscura().color(QPalette::Window);
    int antes = 0;
    const double visibleAntes = PorcionVisible(original, ventana, &antes);
    for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Active, QIcon::Disabled}) {
        const QImage oscuro = icono.pixmap(kLado, 1.0, modo).toImage();
        QCOMPARE(oscuro.size(), kLado);
        // A disabled button's picture is dimmed on purpose, and only has to be made out.
        const double contraste = modo == QIcon::Disabled ? 2.0 : kContrasteDibujo;
        int cubiertos = 0;
        const double visible = PorcionVisible(oscuro, ventana, &cubiertos, contraste);
        // The shape is the same: the same pixels are covered, only their colours changed.
        QCOMPARE(cubiertos, antes);
        QVERIFY2(
            visible >= 0.9,
            qPrintable(QStringLiteral("modo %1: %2 visible, antes %3").arg(int(modo)).arg(visible).arg(visibleAntes)));
    }
}

// A desktop theme whose pictures are smaller or larger than the toolbar's still gives the
// toolbar one size, also for the pictures that come from the program itself, and the theme's
// dark picture too stays visible on a dark window.
void TstPaletaOscura::iconosDelTemaAlMismoLado_data() {
    QTest::addColumn<int>("ladoDelTema");
    QTest::newRow("tema de 22 pixeles") << 22;
    QTest::newRow("tema de 48 pixeles") << 48;
}

void TstPaletaOscura::iconosDelTemaAlMismoLado() {
    QFETCH(int, ladoDelTema);
    TemaDePrueba tema(ladoDelTema);
    QVERIFY(QIcon::hasThemeIcon("document-save"));
    PonerPaleta(PaletaOscura());
    VentanaPrueba v;
    auto* barra = v.hijo<QToolBar>("TBTextBox");
    QCOMPARE(barra->iconSize(), kLado);
    int conDibujo = 0;
    for (QAction* a : barra->actions()) {
        if (a->isSeparator())
            continue;
        const QPixmap dibujo = a->icon().pixmap(barra->iconSize(), 1.0);
        QVERIFY2(dibujo.size() == kLado, qPrintable(a->text()));
        ++conDibujo;
    }
    QCOMPARE(conDibujo, 10);
    const QImage delTema = IconoDeBarra(IconoBarra::GuardarTxt).pixmap(kLado, 1.0).toImage();
    int cubiertos = 0;
    const double visible = PorcionVisible(delTema, PaletaOscura().color(QPalette::Window), &cubiertos);
    QVERIFY2(visible >= 0.9, qPrintable(QString::number(visible)));
    QVERIFY2(cubiertos > 32 * 32 / 2, qPrintable(QString::number(cubiertos)));
}

QTEST_MAIN(TstPaletaOscura)
#include "tst_paleta_oscura.moc"
