#include "AyudantesVentana.h"

#include "files/FallosProgramados.h"
#include "ui/CajaTextoRica.h"

#include <QLineEdit>

using namespace quertix;
using namespace quertix::pruebas;

// Leaving: the ordered close, what the close guard asks, and what it keeps of the settings.
class TstVentanaCierre : public QObject {
    Q_OBJECT
private slots:
    void ctrlSCierra();
    void ordenDeCierre();
    void discoQueNoConfirmaDejaSinGuardar();
    void fuenteGuardadaSinCambiosSeConserva();
};

void TstVentanaCierre::ctrlSCierra() {
    VentanaPrueba v;
    QTest::keyClick(v.w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!v.w->isVisible());
    QVERIFY(!v.w->estado().colNombres);
}

void TstVentanaCierre::ordenDeCierre() {
    VentanaPrueba v;
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    v.dialogos->respuestas = {Respuesta::Cancelar};
    v.w->close();
    QVERIFY(v.w->isVisible());
    // The pane's six keys, then the generator's preference in its own section.
    QCOMPARE(v.almacen->escrituras,
             (QStringList{"Font", "FontBold", "FontItalic", "FontSize", "FontColor", "BackColor", "FiltrarPegado"}));
    QVERIFY(v.w->estado().colNombres);
    // Yes, then the save dialog cancelled: still open, asked again next time.
    v.dialogos->respuestas = {Respuesta::Si};
    v.dialogos->archivos = {std::nullopt};
    QTest::keyClick(v.w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(v.w->isVisible());
    // Nothing changed since the first request stored the settings: nothing is written again.
    QCOMPARE(v.almacen->escrituras.size(), 7);
    v.dialogos->respuestas = {Respuesta::No};
    v.w->despachar(v.w->boton(15));
    QVERIFY(!v.w->isVisible());
    QVERIFY(!v.w->estado().colNombres);
    QCOMPARE(v.dialogos->mensajes.size(), 3);
}

// The save reached its place but the disk refused the bytes when they were flushed: the user
// is told afterwards, and the result counts as unsaved again, so closing asks once more.
void TstVentanaCierre::discoQueNoConfirmaDejaSinGuardar() {
    VentanaPrueba v;
    v.hijo<QLineEdit>("txtNombre")->setText("txtA");
    v.w->panel().elegirTipo(0);
    v.w->cmdGenerar_Click();
    const QString ruta = QDir(v.carpeta.path()).canonicalPath() + "/Resultado.txt";
    {
        QFile viejo(ruta);
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("lo de antes\r\n");
    }
    // The disk refuses the flush, which comes before the rename: the old file stays, and the
    // command itself says so.
    v.dialogos->archivos = {ruta};
    {
        FallosProgramados programa({{PasoArchivo::Confirmar, 1, EIO}});
        v.w->despachar(v.w->boton(11));
        QVERIFY(programa.todosAlcanzados());
    }
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QCOMPARE(v.dialogos->mensajes.at(0).texto, "No se pudo guardar el archivo.\r\n" + ruta +
                                                   T(u"\r\nel disco no confirm\u00f3 lo escrito: ") +
                                                   "error de lectura o escritura en el disco");
    QVERIFY(!v.w->estado().bGuardado);
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QCOMPARE(archivo.readAll(), QByteArray("lo de antes\r\n"));
    QCOMPARE(QDir(v.carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Resultado.txt"});
}

// A run that never changes the pane keeps the font the user had stored.
void TstVentanaCierre::fuenteGuardadaSinCambiosSeConserva() {
    VentanaPrueba v({}, {{"Font", "DejaVu Serif"}});
    QCOMPARE(v.hijo<CajaTextoRica>("txtResultado")->font().family(), QString("Arial"));
    QVERIFY(v.w->close());
    QCOMPARE(v.almacen->valores.value("quertix-prueba/txtResultado/Font"), QString("DejaVu Serif"));
}

QTEST_MAIN(TstVentanaCierre)
#include "tst_ventana_cierre.moc"
