#include "platform/ReproductorSonido.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;

// The real player on a machine that may have no audio device: every request must come
// back without an error reaching the caller, and nothing may crash afterwards.
class TstReproductor : public QObject {
    Q_OBJECT
private slots:
    void pedidosQueNoSuenanNoFallan();
};

void TstReproductor::pedidosQueNoSuenanNoFallan() {
    QTemporaryDir dir;
    QFile roto(dir.filePath("roto.wav"));
    QVERIFY(roto.open(QIODevice::WriteOnly));
    roto.write("esto no es un archivo de sonido");
    roto.close();
    QVERIFY(QDir(dir.path()).mkdir("carpeta.wav"));
    {
        ReproductorQt r;
        r.reproducir(QString());
        r.reproducir(dir.filePath("no-existe.wav"));
        r.reproducir(dir.filePath("carpeta.wav"));
        r.reproducir(roto.fileName());
        r.reproducir(roto.fileName());
        QTest::qWait(50); // let the backend report its failure, if it has one
    }
}

QTEST_MAIN(TstReproductor)
#include "tst_reproductor.moc"
