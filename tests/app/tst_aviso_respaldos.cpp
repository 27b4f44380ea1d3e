#include "app/AvisoRespaldos.h"

#include "files/ArchivosDePrueba.h"
#include "support/ContextoPrueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

// The copy of old bytes a cut-short write in place left is named to the user once, with
// where it is kept, and never deleted.
class TstAvisoRespaldos : public QObject {
    Q_OBJECT
private slots:
    void seNombraUnaVezYSeConserva_data();
    void seNombraUnaVezYSeConserva();
};

void TstAvisoRespaldos::seNombraUnaVezYSeConserva_data() {
    QTest::addColumn<QString>("nombre");
    QTest::newRow("una carpeta de nombre llano") << "respaldos";
    // A user's profile folder may hold any letter: on Windows beyond its ANSI code page too.
    QTest::newRow("una carpeta con letras de otros alfabetos") << QString::fromUtf8("respaldos de Ωμέγα y año");
}

void TstAvisoRespaldos::seNombraUnaVezYSeConserva() {
    QFETCH(QString, nombre);
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(nombre);
    QVERIFY(QDir().mkpath(carpeta));
    QVERIFY(escribir(carpeta + "/respaldo-Ab12Cd", "Quertix respaldo\n/datos/Form1.frm\nlo viejo"));
    ContextoPrueba p;
    AvisarRespaldosPendientes(p.c, carpeta);
    QCOMPARE(p.dialogos.mensajes.size(), 1);
    const QString conservada = carpeta + "/conservado-respaldo-Ab12Cd";
    QCOMPARE(p.dialogos.mensajes.at(0).texto,
             QString("No terminó de escribirse /datos/Form1.frm: el archivo puede tener solo una parte de lo "
                     "nuevo.\r\nSu contenido anterior se conserva en ") +
                 conservada + ".");
    QCOMPARE(leer(conservada), QByteArray("Quertix respaldo\n/datos/Form1.frm\nlo viejo"));
    AvisarRespaldosPendientes(p.c, carpeta);
    QCOMPARE(p.dialogos.mensajes.size(), 1);
}

QTEST_GUILESS_MAIN(TstAvisoRespaldos)
#include "tst_aviso_respaldos.moc"
