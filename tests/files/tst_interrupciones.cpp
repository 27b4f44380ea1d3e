#include "files/ArchivosDePrueba.h"
#include "files/ContenidosGrandes.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace quertix;
using namespace quertix::pruebas;

// A save or a merge killed at a random moment (SIGKILL: no clean-up of any kind) must leave
// the target byte for byte its old or its new content, never a part or a mixture.
class TstInterrupciones : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void guardarInterrumpido();
    void fusionarInterrumpido();

private:
    // Starts the helper, lets it work for a random while and kills it. False, with the
    // helper's complaint, when it stopped by itself.
    bool interrumpir(const QString& ayudante, const QString& ruta, QString* queja);

    QRandomGenerator m_azar;
    static constexpr int kIntentos = 24;
};

void TstInterrupciones::initTestCase() {
    const quint32 semilla = QRandomGenerator::global()->generate();
    qInfo("semilla de los momentos: %u", semilla);
    m_azar.seed(semilla);
}

bool TstInterrupciones::interrumpir(const QString& ayudante, const QString& ruta, QString* queja) {
    QProcess p;
    p.start(ayudante, {ruta});
    if (!p.waitForStarted(20000) || !p.waitForReadyRead(60000)) {
        *queja = "el ayudante no arrancó: " + p.errorString();
        return false;
    }
    QThread::msleep(m_azar.bounded(90u));
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished(20000);
    if (p.exitStatus() != QProcess::CrashExit) {
        *queja = "el ayudante terminó solo: " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

void TstInterrupciones::guardarInterrumpido() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    const QByteArray contenidos[2] = {resultadoGrande1252(0) + "\r\n", resultadoGrande1252(1) + "\r\n"};
    QVERIFY(escribir(ruta, contenidos[1]));
    int nuevos = 0;
    for (int i = 0; i < kIntentos; ++i) {
        QString queja;
        QVERIFY2(interrumpir(AYUDANTE_GUARDAR, ruta, &queja), qPrintable(queja));
        const QByteArray ahora = leer(ruta);
        QVERIFY2(
            ahora == contenidos[0] || ahora == contenidos[1],
            qPrintable(
                QString("intento %1: %2 bytes que no son ni el contenido viejo ni el nuevo").arg(i).arg(ahora.size())));
        nuevos += ahora == contenidos[0];
        // A kill may leave the unfinished new file beside the target (never in its place);
        // it is not the target, so it goes before the next attempt.
        for (const QString& n : entradas(dir.path()))
            if (n != "Resultado.txt")
                QFile::remove(dir.filePath(n));
    }
    qInfo("%d de %d interrupciones dejaron el contenido nuevo", nuevos, kIntentos);
}

void TstInterrupciones::fusionarInterrumpido() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Form1.frm");
    const QByteArray base = formularioGrande();
    const QByteArray parte = parteAnexada();
    for (int i = 0; i < kIntentos; ++i) {
        QVERIFY(escribir(ruta, base));
        QString queja;
        QVERIFY2(interrumpir(AYUDANTE_FUSIONAR, ruta, &queja), qPrintable(queja));
        // Old or new: the base followed by as many whole appended parts as merges finished.
        const QByteArray ahora = leer(ruta);
        const qsizetype anexado = ahora.size() - base.size();
        QVERIFY2(anexado >= 0 && anexado % parte.size() == 0 && ahora.startsWith(base) &&
                     ahora.mid(base.size()) == parte.repeated(anexado / parte.size()),
                 qPrintable(QString("intento %1: %2 bytes que no son el formulario con fusiones enteras")
                                .arg(i)
                                .arg(ahora.size())));
        // A kill mid-merge leaves TempForm.txt (a later merge then refuses to touch it);
        // never anything else.
        QStringList quedan = entradas(dir.path());
        quedan.removeAll("TempForm.txt");
        QCOMPARE(quedan, QStringList{"Form1.frm"});
        QFile::remove(dir.filePath("TempForm.txt"));
    }
}

QTEST_APPLESS_MAIN(TstInterrupciones)
#include "tst_interrupciones.moc"
