#include "AyudantesVentana.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace quertix;
using namespace quertix::pruebas;

// The test bench: what each route into the box leaves, live as the options change.
class TstVentanaBanco : public QObject {
    Q_OBJECT
private slots:
    void bancoDePrueba();
    void bancoPorRuta();
    void numeroBienFormadoEnLaVentana();
};

void TstVentanaBanco::bancoDePrueba() {
    VentanaPrueba v;
    auto* probar = v.hijo<QLineEdit>("txtProbar");
    auto* rechazados = v.hijo<QLineEdit>("txtRechazados");
    QVERIFY(rechazados->isReadOnly());
    v.hijo<QComboBox>("cmbTipos")->setCurrentIndex(2);
    emit v.hijo<QComboBox>("cmbTipos")->activated(2); // Enteros
    probar->setFocus();
    Escribir(probar, "1a2");
    QCOMPARE(probar->text(), QString("12"));
    QCOMPARE(rechazados->text(), QString("a"));
    QApplication::clipboard()->setText("x-3");
    Tecla(probar, Qt::Key_V, "\x16", Qt::ControlModifier);
    QCOMPARE(probar->text(), QString("12-3"));
    QCOMPARE(rechazados->text(), QString("a x"));
    // Another preset: the same keys decided again.
    emit v.hijo<QComboBox>("cmbTipos")->activated(0); // Literal
    QCOMPARE(probar->text(), QString("ax"));
    QCOMPARE(rechazados->text(), QString("1 2 - 3"));
    // Manual mode with nothing ticked: read-only, nothing kept.
    Clic(v.hijo<QWidget>("optManual"));
    QVERIFY(probar->text().isEmpty());
    Clic(v.hijo<QWidget>("chkNumeros"));
    QCOMPARE(probar->text(), QString("123"));
    Tecla(probar, Qt::Key_Escape, "\x1b");
    QVERIFY(probar->text().isEmpty());
    QVERIFY(rechazados->text().isEmpty());
    QVERIFY(!probar->accessibleName().isEmpty());
}

// The bench shows what each route leaves and says plainly which let rejected characters in;
// ticking the backstop closes them, live.
void TstVentanaBanco::bancoPorRuta() {
    VentanaPrueba v;
    v.w->panel().elegirTipo(2); // Enteros
    auto* txtProbar = v.hijo<QLineEdit>("txtProbar");
    txtProbar->setFocus();
    Escribir(txtProbar, "12a3");
    QCOMPARE(txtProbar->text(), QString("123"));
    QCOMPARE(v.hijo<QLineEdit>("txtConCtrlV")->text(), QString());
    QCOMPARE(v.hijo<QLineEdit>("txtSinTeclado")->text(), QString("12a3"));
    QCOMPARE(v.hijo<QLineEdit>("txtSinTeclado")->accessibleName(), QString("Sin teclado"));
    auto* aviso = v.hijo<QLabel>("lblRutas");
    QCOMPARE(aviso->text(), T(u"Lo rechazado entra con Mayús+Insert, el menú o arrastrando."));
    QCOMPARE(aviso->toolTip(), T(u"Marque «Filtrar también lo pegado» para limpiarlo."));
    QCOMPARE(aviso->accessibleDescription(), aviso->toolTip());
    Clic(v.hijo<QWidget>("chkFiltrarPegado"));
    QCOMPARE(v.hijo<QLineEdit>("txtConCtrlV")->text(), QString("123"));
    QCOMPARE(v.hijo<QLineEdit>("txtSinTeclado")->text(), QString("123"));
    QVERIFY(aviso->text().isEmpty());
}

// With "Número bien formado" the bench and the handler keep the shape of a number; for a set
// without a separator or a minus the option writes nothing.
void TstVentanaBanco::numeroBienFormadoEnLaVentana() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    VentanaPrueba v;
    v.w->panel().elegirTipo(3); // Decimales
    Clic(v.hijo<QWidget>("chkNumeroBienFormado"));
    auto* spnDecimales = v.hijo<QSpinBox>("spnDecimales");
    QCOMPARE(spnDecimales->text(), QString("decimales: todos"));
    spnDecimales->setValue(2);
    QCOMPARE(spnDecimales->text(), QString("2 decimales"));
    spnDecimales->setValue(1);
    QCOMPARE(spnDecimales->text(), QString("1 decimal"));
    auto* txtProbar = v.hijo<QLineEdit>("txtProbar");
    txtProbar->setFocus();
    Escribir(txtProbar, "--12.3,45");
    QCOMPARE(txtProbar->text(), QString("-12,3"));
    v.hijo<QLineEdit>("txtNombre")->setText("txtImporte");
    v.w->cmdGenerar_Click();
    QVERIFY(v.w->estado().sCodigo.contains("sSeparador = Mid$(CStr(0.5), 2, 1)"));
    QVERIFY(v.w->estado().sCodigo.contains(">= 1 Then"));
    // A preference: still on for the next TextBox, which takes letters only.
    QVERIFY(v.hijo<QAbstractButton>("chkNumeroBienFormado")->isChecked());
    v.w->panel().elegirTipo(0); // Literal
    v.hijo<QLineEdit>("txtNombre")->setText("txtNombreCliente");
    const qsizetype antes = v.w->estado().sCodigo.size();
    v.w->cmdGenerar_Click();
    QVERIFY(!v.w->estado().sCodigo.mid(antes).contains("sSeparador"));
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(TstVentanaBanco)
#include "tst_ventana_banco.moc"
