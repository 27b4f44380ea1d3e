#include "ui/Estilo.h"

#include "support/Paletas.h"
#include "ui/Aplicacion.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quertix;

namespace {

// A titled and an untitled group box, as the window has both, each with an option checked and
// one not, drawn in a style on a palette.
QImage Grupos(QStyle* estilo, const QPalette& paleta) {
    QWidget w;
    w.setStyle(estilo);
    w.setPalette(paleta);
    auto* l = new QVBoxLayout(&w);
    for (const QString& titulo : {QStringLiteral("Dato Obligatorio"), QString()}) {
        auto* g = new QGroupBox(titulo, &w);
        g->setStyle(estilo);
        auto* dentro = new QVBoxLayout(g);
        dentro->addWidget(new QLabel(QStringLiteral("texto"), g));
        for (const bool marcada : {true, false}) {
            auto* opcion = new QRadioButton(QStringLiteral("Manual"), g);
            opcion->setStyle(estilo);
            opcion->setChecked(marcada);
            dentro->addWidget(opcion);
        }
        l->addWidget(g);
    }
    w.resize(420, 260);
    return w.grab().toImage();
}

QImage Imagen(const QIcon& icono, QSize lado) {
    return icono.pixmap(lado).toImage();
}

} // namespace

class TstEstilo : public QObject {
    Q_OBJECT
private slots:
    void dibujaComoElEstiloQueCubre_data();
    void dibujaComoElEstiloQueCubre();
    void laAplicacionLoPoneDelanteDelSuyo();
};

// Whatever it reads differently, the result is the same pixels as the style it stands in front
// of: Fusion (whose pictures it reads itself) and another style (left alone, also on a dark
// palette). Only Fusion's options on a dark window are its own, and the dark window's tests
// show those.
void TstEstilo::dibujaComoElEstiloQueCubre_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QPalette>("paleta");
    QTest::newRow("fusion") << "Fusion" << QPalette();
    QTest::newRow("windows") << "Windows" << QPalette();
    QTest::newRow("windows, escritorio oscuro") << "Windows" << pruebas::PaletaOscura();
}

void TstEstilo::dibujaComoElEstiloQueCubre() {
    QFETCH(QString, base);
    QFETCH(QPalette, paleta);
    std::unique_ptr<QStyle> solo(QStyleFactory::create(base));
    QVERIFY(solo);
    EstiloQuertix delante(QStyleFactory::create(base));
    QCOMPARE(Grupos(&delante, paleta), Grupos(solo.get(), paleta));
    for (const auto cual : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon suyo = solo->standardIcon(cual);
        const QIcon nuestro = static_cast<QStyle&>(delante).standardIcon(cual);
        QCOMPARE(nuestro.availableSizes(), suyo.availableSizes());
        for (const QSize lado : suyo.availableSizes())
            QCOMPARE(Imagen(nuestro, lado), Imagen(suyo, lado));
    }
}

// The program's set-up puts it in front of the style the application already had (the
// desktop's, or the user's -style), which it then owns: the application ends without a
// double delete (the sanitizer build checks that).
void TstEstilo::laAplicacionLoPoneDelanteDelSuyo() {
    const QString antes = QApplication::style()->name();
    PrepararAplicacion(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    const auto* estilo = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(dynamic_cast<const EstiloQuertix*>(QApplication::style()));
    QCOMPARE(estilo->baseStyle()->name(), antes);
    QCOMPARE(QApplication::applicationName(), QString("Quertix"));
    // No display name of its own, which Qt would add to every title ("Atención — Quertix"): the
    // display name only follows the application's name.
    QApplication::setApplicationName("otra");
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("otra"));
    QApplication::setApplicationName("Quertix");
}

QTEST_MAIN(TstEstilo)
#include "tst_estilo.moc"
