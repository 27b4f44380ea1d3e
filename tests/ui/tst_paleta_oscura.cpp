#include "VentanaPrueba.h"

#include "support/Paletas.h"
#include "ui/Aplicacion.h"
#include "ui/CajaTextoRica.h"
#include "ui/Iconos.h"
#include "ui/PaletaSistema.h"
#include "ui/PixelesIconos.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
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

// A desktop icon theme of its own, with pictures of one size that is not the toolbar's, under
// every name a theme gives the commands of the toolbar. Like many themes, it has one picture
// for all of them: "Guardar .txt" and "Guardar .frm" would look the same, and "Generar" would
// not be the lightning of its big button.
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
        for (const char* nombre :
             {"preferences-desktop-font", "format-text-color", "format-fill-color", "document-revert", "system-run",
              "edit-clear", "document-save", "document-save-as", "application-exit", "document-open"})
            dibujo.save(carpeta.filePath("prueba/" + sub + "/" + nombre + ".png"));
        QIcon::setThemeSearchPaths({carpeta.path()});
        QIcon::setThemeName("prueba");
    }
    ~TemaDePrueba() {
        QIcon::setThemeName(nombreAnterior);
        QIcon::setThemeSearchPaths(rutasAnteriores);
    }
};

QImage Premultiplicada(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

// How an option button's round indicator stands out from the window behind it: the pixel of
// the indicator that differs most from the window (the ring when unchecked, the dot when
// checked), and its middle, where only the dot is.
struct Indicador {
    double mayor = 0;
    double centro = 0;
};

Indicador MedirIndicador(QRadioButton* opcion) {
    QStyleOptionButton o;
    o.initFrom(opcion);
    const QRect zona = opcion->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, opcion);
    const QImage dibujo = opcion->grab().toImage();
    const QColor ventana = opcion->palette().color(QPalette::Window);
    Indicador r;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            r.mayor = qMax(r.mayor, Contraste(dibujo.pixelColor(x, y), ventana));
    r.centro = Contraste(dibujo.pixelColor(zona.center()), ventana);
    return r;
}

// One option of the window, unchecked and checked.
struct OpcionMedida {
    QString nombre;
    Indicador sinMarcar;
    Indicador marcada;
};

// The case options (made available as a user does: "Manual", then letters) and the mode's
// options of a new window on `paleta`, each checked and unchecked by a click on its neighbour.
QList<OpcionMedida> MedirOpciones(const QPalette& paleta) {
    PonerPaleta(paleta);
    VentanaPrueba v;
    QList<OpcionMedida> r;
    v.hijo<QRadioButton>("optManual")->click();
    v.hijo<QAbstractButton>("chkLetras")->click();
    for (const auto& [uno, otro] : {std::pair{"optMay", "optMin"}, std::pair{"optManual", "optAuto"}}) {
        auto* a = v.hijo<QRadioButton>(uno);
        auto* b = v.hijo<QRadioButton>(otro);
        if (!a->isEnabled() || !b->isEnabled())
            qWarning("%s o %s no disponible", uno, otro);
        a->click();
        OpcionMedida medidaA{uno, {}, MedirIndicador(a)};
        OpcionMedida medidaB{otro, MedirIndicador(b), {}};
        b->click();
        medidaA.sinMarcar = MedirIndicador(a);
        medidaB.marcada = MedirIndicador(b);
        r << medidaA << medidaB;
    }
    return r;
}

class TstPaletaOscura : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void codigoLegibleYAjustesTalCual_data();
    void codigoLegibleYAjustesTalCual();
    void cambioDePaletaEnMarcha();
    void iconosVisibles_data();
    void iconosVisibles();
    void iconosPropiosAunConTema_data();
    void iconosPropiosAunConTema();
    void opcionesComoEnLaPaletaClara_data();
    void opcionesComoEnLaPaletaClara();

private:
    QPalette m_paletaInicial = QApplication::palette();
};

// The window is drawn in the style the program puts in front of the desktop's.
void TstPaletaOscura::initTestCase() {
    PrepararAplicacion(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void TstPaletaOscura::cleanup() {
    PonerPaleta(m_paletaInicial);
}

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

// With a desktop icon theme that has pictures for every command, each toolbar button still
// shows the program's own picture, at the toolbar's one size: on a light window exactly as the
// build keeps it, on a dark one with the same shape (only its colours lightened). So
// "Guardar .txt" and "Guardar .frm" can be told apart, and the toolbar's "Generar" is the
// picture of the big Generate button.
void TstPaletaOscura::iconosPropiosAunConTema_data() {
    QTest::addColumn<int>("ladoDelTema");
    QTest::addColumn<bool>("oscura");
    QTest::newRow("tema de 22 pixeles, escritorio claro") << 22 << false;
    QTest::newRow("tema de 48 pixeles, escritorio oscuro") << 48 << true;
}

void TstPaletaOscura::iconosPropiosAunConTema() {
    QFETCH(int, ladoDelTema);
    QFETCH(bool, oscura);
    TemaDePrueba tema(ladoDelTema);
    QVERIFY(QIcon::hasThemeIcon("document-save"));
    if (oscura)
        PonerPaleta(PaletaOscura());
    VentanaPrueba v;
    auto* barra = v.hijo<QToolBar>("TBTextBox");
    QCOMPARE(barra->iconSize(), kLado);
    const QMap<QString, QString> propios = {{"Fuente", "fuente"},
                                            {"Color  -  Fuente", "color-fuente"},
                                            {"Color  -  Fondo", "color-fondo"},
                                            {"Conf. Default", "conf-default"},
                                            {"Generar", "generar"},
                                            {"Limpiar", "limpiar"},
                                            {"Guardar .txt", "guardar-txt"},
                                            {"Guardar .frm", "guardar-frm"},
                                            {"Salir", "salir"},
                                            {"Abrir .frm", "abrir-frm"},
                                            {"Formulario", "generar-formulario"}};
    QMap<QString, QImage> vistos;
    for (QAction* a : barra->actions()) {
        if (a->isSeparator())
            continue;
        QVERIFY2(propios.contains(a->text()), qPrintable(a->text()));
        const QImage dibujo = Premultiplicada(a->icon().pixmap(kLado, 1.0));
        const QImage propio = Propio(qPrintable(propios.value(a->text())));
        QVERIFY(!propio.isNull());
        QVERIFY2(dibujo.size() == kLado, qPrintable(a->text()));
        if (oscura)
            QVERIFY2(dibujo.convertToFormat(QImage::Format_Alpha8) == propio.convertToFormat(QImage::Format_Alpha8),
                     qPrintable(a->text()));
        else
            QVERIFY2(dibujo == propio, qPrintable(a->text()));
        vistos.insert(a->text(), dibujo);
    }
    QCOMPARE(vistos.size(), propios.size());
    QVERIFY(vistos.value("Guardar .txt") != vistos.value("Guardar .frm"));
    QCOMPARE(Premultiplicada(v.hijo<QPushButton>("cmdGenerar")->icon().pixmap(kLado, 1.0)), vistos.value("Generar"));
}

// The option buttons on a dark desktop, each checked and unchecked: the unchecked ring stands
// out from the window at least as much as on the light palette, its middle no more than there
// (it reads as an empty circle, not a solid disc), and the checked one's dot as much as there,
// or as far as white can on that window. The light palette's own rendering of the same buttons
// sets every bar.
void TstPaletaOscura::opcionesComoEnLaPaletaClara_data() {
    QTest::addColumn<QPalette>("paleta");
    QTest::newRow("campos del color de la ventana") << PaletaOscura();
    QTest::newRow("campos mas oscuros que la ventana") << PaletaOscuraCamposHondos();
}

void TstPaletaOscura::opcionesComoEnLaPaletaClara() {
    QFETCH(QPalette, paleta);
    const QList<OpcionMedida> claras = MedirOpciones(m_paletaInicial);
    const QList<OpcionMedida> oscuras = MedirOpciones(paleta);
    QCOMPARE(oscuras.size(), 4);
    const double tope = Contraste(Qt::white, paleta.color(QPalette::Window));
    for (int i = 0; i < claras.size(); ++i) {
        const OpcionMedida& clara = claras.at(i);
        const OpcionMedida& oscura = oscuras.at(i);
        const QString cifras =
            QStringLiteral("%1: sin marcar %2 (centro %3), marcada %4; en la clara %5 (centro %6), %7")
                .arg(oscura.nombre)
                .arg(oscura.sinMarcar.mayor)
                .arg(oscura.sinMarcar.centro)
                .arg(oscura.marcada.mayor)
                .arg(clara.sinMarcar.mayor)
                .arg(clara.sinMarcar.centro)
                .arg(clara.marcada.mayor);
        QVERIFY2(oscura.sinMarcar.mayor >= clara.sinMarcar.mayor, qPrintable(cifras));
        QVERIFY2(oscura.sinMarcar.centro <= clara.sinMarcar.centro, qPrintable(cifras));
        QVERIFY2(oscura.marcada.mayor >= qMin(clara.marcada.mayor, tope), qPrintable(cifras));
    }
}

QTEST_MAIN(TstPaletaOscura)
#include "tst_paleta_oscura.moc"
