#include "platform/ReproductorSonido.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void elModuloDeSonidoSeEncuentra();
};

namespace {
// A tenth of a second of silence: a valid 16-bit mono PCM file.
QByteArray WavSilencio() {
    const quint32 muestras = 2205, datos = muestras * 2;
    QByteArray w;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](quint16 v) {
        w.append(char(v & 0xFF));
        w.append(char(v >> 8));
    };
    w.append("RIFF");
    u32(36 + datos);
    w.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    w.append("data");
    u32(datos);
    w.append(QByteArray(int(datos), '\0'));
    return w;
}
} // namespace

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
        QFile bueno(dir.filePath("bueno.wav"));
        QVERIFY(bueno.open(QIODevice::WriteOnly));
        bueno.write(WavSilencio());
        bueno.close();
        r.reproducir(bueno.fileName());
        QTest::qWait(50); // let the backend report its failure, if it has one
    }
}

// The player lives in a module of its own; a build must leave it where the program looks.
void TstReproductor::elModuloDeSonidoSeEncuentra() {
#ifdef Q_OS_WIN
    QSKIP("Windows suena con PlaySound, sin módulo de sonido");
#endif
    bool hallado = false;
    for (const QString& ruta : ReproductorQt::rutasModulo())
        hallado = hallado || QFileInfo(ruta).isFile();
    QVERIFY2(hallado, qPrintable(ReproductorQt::rutasModulo().join(", ")));
}

QTEST_MAIN(TstReproductor)
#include "tst_reproductor.moc"
