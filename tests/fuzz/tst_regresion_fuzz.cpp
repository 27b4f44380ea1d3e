// Every input the fuzz targets were ever seeded with or ever failed on, replayed through the
// same checks the targets make. A file dropped into bench/fuzz/corpus-regression/TARGET/
// becomes a case here without any other change.

#include "Propiedades.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

class TstRegresionFuzz : public QObject {
    Q_OBJECT
private slots:
    void entradasGuardadas_data();
    void entradasGuardadas();
};

void TstRegresionFuzz::entradasGuardadas_data() {
    QTest::addColumn<QString>("objetivo");
    QTest::addColumn<QByteArray>("entrada");
    int filas = 0;
    for (const char* carpeta : {"corpus-regression", "semillas"}) {
        for (const QString& objetivo :
             {QStringLiteral("configuracion"), QStringLiteral("conjunto"), QStringLiteral("registro")}) {
            const QDir dir(QStringLiteral(QUERTIX_ENTRADAS_FUZZ "/%1/%2").arg(QLatin1String(carpeta), objetivo));
            for (const QString& nombre : dir.entryList(QDir::Files, QDir::Name)) {
                QFile f(dir.filePath(nombre));
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
                QTest::addRow("%s %s: %s", carpeta, qPrintable(objetivo), qPrintable(nombre))
                    << objetivo << f.readAll();
                ++filas;
            }
        }
    }
    // Without the saved inputs this test would pass by checking nothing.
    QVERIFY(filas > 0);
}

void TstRegresionFuzz::entradasGuardadas() {
    QFETCH(QString, objetivo);
    QFETCH(QByteArray, entrada);
    QString fallo;
    if (objetivo == QLatin1String("configuracion")) {
        fallo = ComprobarCargaConfiguracion(EntradaConfiguracion(entrada));
    } else if (objetivo == QLatin1String("conjunto")) {
        QString caracteres;
        OpcionesManejador o;
        EntradaConjunto(entrada, caracteres, o);
        fallo = ComprobarConjuntoYManejador(caracteres, ConjuntoAceptado(caracteres), o);
    } else {
        quint32 tipo = 0;
        QByteArray valor;
        EntradaRegistro(entrada, tipo, valor);
        fallo = ComprobarDecodificacion(tipo, valor, QStringLiteral("previo"));
    }
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

QTEST_MAIN(TstRegresionFuzz)
#include "tst_regresion_fuzz.moc"
