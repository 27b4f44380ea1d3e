#include "ui/Estilo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quertix;

namespace {

// A titled and an untitled group box, as the window has both, drawn in a style.
QImage Grupos(QStyle* estilo) {
    QWidget w;
    w.setStyle(estilo);
    auto* l = new QVBoxLayout(&w);
    for (const QString& titulo : {QStringLiteral("Dato Obligatorio"), QString()}) {
        auto* g = new QGroupBox(titulo, &w);
        g->setStyle(estilo);
        auto* dentro = new QVBoxLayout(g);
        dentro->addWidget(new QLabel(QStringLiteral("texto"), g));
        l->addWidget(g);
    }
    w.resize(420, 260);
    return w.grab().toImage();
}

QImage Imagen(const QIcon& icono, QSize lado) { return icono.pixmap(lado).toImage(); }

} // namespace

class TstEstilo : public QObject {
    Q_OBJECT
private slots:
    void dibujaComoElEstiloQueCubre_data();
    void dibujaComoElEstiloQueCubre();
};

// Whatever it reads differently, the result is the same pixels as the style it stands in front
// of: Fusion (whose pictures it reads itself) and another style (left alone).
void TstEstilo::dibujaComoElEstiloQueCubre_data() {
    QTest::addColumn<QString>("base");
    QTest::newRow("fusion") << "Fusion";
    QTest::newRow("windows") << "Windows";
}

void TstEstilo::dibujaComoElEstiloQueCubre() {
    QFETCH(QString, base);
    std::unique_ptr<QStyle> solo(QStyleFactory::create(base));
    QVERIFY(solo);
    EstiloQuertix delante(QStyleFactory::create(base));
    QCOMPARE(Grupos(&delante), Grupos(solo.get()));
    for (const auto cual : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon suyo = solo->standardIcon(cual);
        const QIcon nuestro = static_cast<QStyle&>(delante).standardIcon(cual);
        QCOMPARE(nuestro.availableSizes(), suyo.availableSizes());
        for (const QSize lado : suyo.availableSizes())
            QCOMPARE(Imagen(nuestro, lado), Imagen(suyo, lado));
    }
}

QTEST_MAIN(TstEstilo)
#include "tst_estilo.moc"
