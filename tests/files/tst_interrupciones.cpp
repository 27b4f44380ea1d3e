#include "files/ArchivosDePrueba.h"
#include "files/ContenidosGrandes.h"
#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"
#include "platform/LiberacionDiferida.h"
#include "support/MontajeFat.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifndef Q_OS_WIN
#include <csignal>
#endif

using namespace quertix;
using namespace quertix::pruebas;

// A save or a merge killed at a random moment (SIGKILL, TerminateProcess on Windows: no
// clean-up of any kind) must leave
// the target byte for byte its old or its new content, never a part or a mixture; and the
// next save or merge into that folder must work and leave nothing else behind.
class TstInterrupciones : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void guardarInterrumpido_data();
    void guardarInterrumpido();
    void fusionarInterrumpido_data();
    void fusionarInterrumpido();
    void muertoAntesDeSuMarca();

private:
    // Starts the helper, lets it work for a random while and kills it. False, with the
    // helper's complaint, when it stopped by itself.
    bool interrumpir(const QString& ayudante, const QStringList& argumentos, QString* queja);

    QRandomGenerator m_azar;
    static constexpr int kIntentos = 40;
    // A FAT volume through FUSE writes far slower: fewer kills, each as telling.
    static constexpr int kIntentosFat = 8;
};

namespace {
// Puts a file's bytes back as a new file: FAT through FUSE cannot cut an existing one.
bool reponer(const QString& ruta, const QByteArray& bytes) {
    QFile::remove(ruta);
    return escribir(ruta, bytes);
}
} // namespace

void TstInterrupciones::initTestCase() {
    const quint32 semilla = QRandomGenerator::global()->generate();
    qInfo("semilla de los momentos: %u", semilla);
    m_azar.seed(semilla);
}

bool TstInterrupciones::interrumpir(const QString& ayudante, const QStringList& argumentos, QString* queja) {
    QProcess p;
    // Under Wine, with many test programs at once, a process now and then fails to be created at
    // all ("Internal error"): that says nothing of the write, so it is tried again, a few times.
    for (int intento = 0; intento < 3; ++intento) {
        p.start(ayudante, argumentos);
        if (p.waitForStarted(20000) || p.error() != QProcess::FailedToStart)
            break;
        QThread::msleep(200);
    }
    if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(60000)) {
        *queja = "el ayudante no arrancó: " + p.errorString();
        return false;
    }
    QThread::msleep(m_azar.bounded(90u));
#ifdef Q_OS_WIN
    // TerminateProcess: the helper's handles are closed by the system, its locks with them.
    p.kill();
#else
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
#endif
    p.waitForFinished(20000);
    if (p.exitStatus() != QProcess::CrashExit) {
        *queja = "el ayudante terminó solo: " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// Where the system offers nameless files, and as on one that does not.
void TstInterrupciones::guardarInterrumpido_data() {
    QTest::addColumn<bool>("conNombre");
    QTest::addColumn<bool>("enFat");
    QTest::newRow("temporal sin nombre") << false << false;
    QTest::newRow("temporal con nombre") << true << false;
    // No extended attributes there: the mark is a companion file.
    QTest::newRow("en un volumen FAT") << true << true;
}

void TstInterrupciones::guardarInterrumpido() {
    QFETCH(bool, conNombre);
    QFETCH(bool, enFat);
#ifdef Q_OS_WIN
    if (enFat)
        QSKIP("un volumen FAT montado con FUSE es cosa de Linux");
#endif
    MontajeFat fat;
    if (enFat && !fat.listo())
        QSKIP(qPrintable(fat.porque));
    QTemporaryDir dirLocal;
    const QDir dir(enFat ? fat.punto() : dirLocal.path());
    const QString ruta = dir.filePath("Resultado.txt");
    const QByteArray contenidos[2] = {resultadoGrande1252(0) + "\r\n", resultadoGrande1252(1) + "\r\n"};
    QVERIFY(escribir(ruta, contenidos[1]));
    QStringList argumentos{ruta};
    if (conNombre)
        argumentos << "con-nombre";
    const QStringList soloElDestino{"Resultado.txt"};
    int nuevos = 0;
    int restos = 0;
    for (int i = 0; i < (enFat ? kIntentosFat : kIntentos); ++i) {
        QString queja;
        QVERIFY2(interrumpir(AYUDANTE_GUARDAR, argumentos, &queja), qPrintable(queja));
        const QByteArray ahora = leer(ruta);
        QVERIFY2(
            ahora == contenidos[0] || ahora == contenidos[1],
            qPrintable(
                QString("intento %1: %2 bytes que no son ni el contenido viejo ni el nuevo").arg(i).arg(ahora.size())));
        nuevos += ahora == contenidos[0];
        const QStringList quedan = entradas(dir.path());
        // Without a name the new file can be left only in the instant between its naming and
        // the rename; with one, for the whole write.
        restos += quedan.size() > 1;
        // The next save takes away whatever the killed one left.
        QVERIFY(GuardarTexto(QStringLiteral("otro"), ruta).ok);
        EsperarLiberaciones();
        QCOMPARE(entradas(dir.path()).join(", "), soloElDestino.join(", "));
        QCOMPARE(leer(ruta), QByteArray("otro\r\n"));
        QVERIFY(reponer(ruta, ahora));
    }
    qInfo("%d de %d interrupciones dejaron el contenido nuevo; %d dejaron un temporal", nuevos, kIntentos, restos);
}

void TstInterrupciones::fusionarInterrumpido_data() {
    QTest::addColumn<bool>("conNombre");
    QTest::addColumn<bool>("enFat");
    QTest::newRow("copia nombrada ya marcada") << false << false;
    QTest::newRow("copia creada con su nombre") << true << false;
    QTest::newRow("en un volumen FAT") << true << true;
}

void TstInterrupciones::fusionarInterrumpido() {
    QFETCH(bool, conNombre);
    QFETCH(bool, enFat);
#ifdef Q_OS_WIN
    if (enFat)
        QSKIP("un volumen FAT montado con FUSE es cosa de Linux");
#endif
    MontajeFat fat;
    if (enFat && !fat.listo())
        QSKIP(qPrintable(fat.porque));
    QTemporaryDir dirLocal;
    const QDir dir(enFat ? fat.punto() : dirLocal.path());
    const QString ruta = dir.filePath("Form1.frm");
    const QByteArray base = formularioGrande();
    const QByteArray parte = parteAnexada();
    QStringList argumentos{ruta};
    if (conNombre)
        argumentos << "con-nombre";
    const QStringList soloElFormulario{"Form1.frm"};
    int restos = 0;
    for (int i = 0; i < (enFat ? kIntentosFat : kIntentos); ++i) {
        QVERIFY(reponer(ruta, base));
        QString queja;
        QVERIFY2(interrumpir(AYUDANTE_FUSIONAR, argumentos, &queja), qPrintable(queja));
        // Old or new: the base followed by as many whole appended parts as merges finished.
        const QByteArray ahora = leer(ruta);
        const qsizetype anexado = ahora.size() - base.size();
        QVERIFY2(anexado >= 0 && anexado % parte.size() == 0 && ahora.startsWith(base) &&
                     ahora.mid(base.size()) == parte.repeated(anexado / parte.size()),
                 qPrintable(QString("intento %1: %2 bytes que no son el formulario con fusiones enteras")
                                .arg(i)
                                .arg(ahora.size())));
        // A kill mid-merge may leave TempForm.txt (and, named the other way, the temporary it
        // is made under), never anything else; the next merge takes it away as the killed
        // merge's, goes on, and leaves only the form.
        QStringList quedan = entradas(dir.path());
        restos += quedan.removeAll("TempForm.txt");
        if (conNombre)
            quedan.removeIf([](const QString& n) { return n.startsWith(".quertix-"); });
#ifdef Q_OS_WIN
        // Windows marks TempForm.txt with its locked companion, whichever way it was made.
        quedan.removeAll(".quertix-marca-TempForm.txt");
#endif
        QCOMPARE(quedan, soloElFormulario);
        const auto r = FusionarFormulario(ruta, QStringLiteral("' despues"));
        QVERIFY2(r.desenlace == DesenlaceFusion::Extendido, qPrintable(QString("intento %1: %2").arg(i).arg(r.motivo)));
        // FUSE keeps a replaced file that is still open under a hidden name until it closes.
        EsperarLiberaciones();
        QCOMPARE(entradas(dir.path()), soloElFormulario);
        QCOMPARE(leer(ruta), ahora + "\r\n" + kBannerQuertix.toLatin1() + "\r\n' despues");
    }
    qInfo("%d de %d interrupciones dejaron TempForm.txt", restos, kIntentos);
}

// The one moment of a kill that the random ones above reach only now and then: after the
// temporary and its companion are made, before the companion says anything, so both are empty.
// The next save takes both, the companion once the temporary is gone.
void TstInterrupciones::muertoAntesDeSuMarca() {
#ifdef Q_OS_WIN
    QSKIP("Windows escribe la compañía entera antes de crear el temporal: ninguna interrupción deja los dos vacíos");
#endif
    // Where there are attributes there is no companion: FAT, which has none.
    MontajeFat fat;
    if (!fat.listo())
        QSKIP(qPrintable(fat.porque));
    const QDir dir(fat.punto());
    QVERIFY(escribir(dir.filePath(".quertix-zzz999"), QByteArray()));
    QVERIFY(escribir(dir.filePath(".quertix-marca-.quertix-zzz999"), QByteArray()));
    QVERIFY(GuardarTexto(QStringLiteral("otro"), dir.filePath("Resultado.txt")).ok);
    EsperarLiberaciones();
    QCOMPARE(entradas(dir.path()).join(", "), QStringLiteral("Resultado.txt"));
}

QTEST_APPLESS_MAIN(TstInterrupciones)
#include "tst_interrupciones.moc"
