/*
 * Runs the start-up routine on a fresh state and an empty temporary folder, then checks what it
 * leaves behind. One test passes no hooks and reads the final state. Another passes hooks that log
 * their names and check the half-built state, which pins the order of the steps. A table-driven
 * test puts sound files, folders or dangling links in place and checks which sound paths survive.
 * The last one moves the home folder into a temporary one to check where the dialogs start.
 */
#include "app/Arranque.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;

class TstArranque : public QObject {
    Q_OBJECT
private slots:
    void estadoTrasArranque();
    void ordenDeLosPasos();
    void sonidos_data();
    void sonidos();
    void carpetaDeLosDialogos();
};

void TstArranque::estadoTrasArranque() {
    QTemporaryDir dir;
    EstadoPrincipal e;
    // The empty braces leave each hook unset, so start-up has to complete without calling them.
    EjecutarArranque(e, dir.path(), {});
    QVERIFY(e.sTipoElegido.isEmpty());
    QVERIFY(e.sCodigo.isEmpty());
    QVERIFY(e.bGuardado);
    // The flag holds true as a 16-bit -1, so a plain 1 would pass the check above and fail here.
    QCOMPARE(e.bGuardado.valor(), qint16(-1));
    QCOMPARE(e.cantidadNombres(), 0);
    QCOMPARE(e.lColorFuente, ColorVB(0));
    QVERIFY(!e.vNumeros.asignada());
    QVERIFY(e.vLetras.texto().isEmpty());
    QCOMPARE(e.sTipoLiteral.size(), 67);
}

void TstArranque::ordenDeLosPasos() {
    QTemporaryDir dir;
    EstadoPrincipal e;
    QStringList pasos;
    GanchosArranque g;
    // Each hook records what the state already holds when it runs.
    g.cargarConfiguracion = [&] {
        // The name is logged before the check because a failing QVERIFY returns from the lambda
        // only: the test is marked as failed, but the later steps still run and the order is still
        // compared.
        pasos << "cargar";
        QVERIFY(e.sLetrasMin.isEmpty());
        e.lColorFuente = ColorVB(255); // the loaded colour survives the later steps
    };
    g.fuenteArial = [&] { pasos << "arial"; };
    g.seleccionarAuto = [&] {
        pasos << "auto";
        QCOMPARE(e.sTipoPassword.size(), 63);
    };
    g.carpetaDialogos = [&](const QString& c) {
        pasos << "carpeta";
        QCOMPARE(c, dir.path());
    };
    g.fuentePredeterminada = [&] {
        pasos << "fuente";
        // Still false in the last hook and true once start-up returns, so the state is marked as
        // saved only after the default font step.
        QVERIFY(!e.bGuardado);
    };
    EjecutarArranque(e, dir.path(), g);
    QCOMPARE(pasos, (QStringList{"cargar", "arial", "auto", "carpeta", "fuente"}));
    QCOMPARE(e.lColorFuente, ColorVB(255));
    QVERIFY(e.bGuardado);
}

void TstArranque::sonidos_data() {
    QTest::addColumn<QStringList>("archivos"); // made as ordinary files under GenerarWav
    QTest::addColumn<QStringList>("carpetas"); // made as folders under GenerarWav
    QTest::addColumn<QStringList>("enlaces");  // dangling links under GenerarWav
    QTest::addColumn<QString>("esperados");    // G L F A: which fields keep their path
    // With all three lists empty the test does not even create GenerarWav, so this row covers the
    // missing folder itself.
    QTest::newRow("sin carpeta") << QStringList() << QStringList() << QStringList() << "----";
    QTest::newRow("solo Generar") << QStringList{"Generar.wav"} << QStringList() << QStringList() << "G---";
    QTest::newRow("algunos") << QStringList{"Limpiar.wav", "About.wav"} << QStringList() << QStringList() << "-L-A";
    QTest::newRow("los cuatro") << QStringList{"Generar.wav", "Limpiar.wav", "Fuente.wav", "About.wav"} << QStringList()
                                << QStringList() << "GLFA";
    // A folder named Fuente.wav must not pass for the sound: only Generar keeps its path.
    QTest::newRow("carpeta con nombre de archivo")
        << QStringList{"Generar.wav"} << QStringList{"Fuente.wav"} << QStringList() << "G---";
    QTest::newRow("enlace roto") << QStringList() << QStringList() << QStringList{"About.wav"} << "----";
    QTest::newRow("mayusculas distintas") << QStringList{"generar.wav"} << QStringList() << QStringList() << "----";
}

void TstArranque::sonidos() {
    QFETCH(QStringList, archivos);
    QFETCH(QStringList, carpetas);
    QFETCH(QStringList, enlaces);
    QFETCH(QString, esperados);
#ifdef Q_OS_WIN
    const QByteArray fila = QTest::currentDataTag();
    if (fila == "enlace roto")
        QSKIP("Windows no tiene enlaces simbólicos que un usuario cree sin privilegios (QFile::link hace un .lnk)");
    if (fila == "mayusculas distintas")
        QSKIP("Windows no distingue mayúsculas en los nombres: generar.wav es Generar.wav");
#endif
    QTemporaryDir dir;
    const QString sub = dir.filePath("GenerarWav");
    if (!archivos.isEmpty() || !carpetas.isEmpty() || !enlaces.isEmpty())
        QVERIFY(QDir().mkpath(sub));
    for (const QString& a : archivos) {
        QFile f(sub + "/" + a);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Four bytes are no playable sound, yet the path must be kept: the file's presence counts,
        // not its content.
        f.write("RIFF");
    }
    for (const QString& c : carpetas)
        QVERIFY(QDir(sub).mkdir(c));
    for (const QString& l : enlaces)
        QVERIFY(QFile::link(sub + "/no-existe.wav", sub + "/" + l));

    EstadoPrincipal e;
    EjecutarArranque(e, dir.path(), {});
    const QString campos[] = {e.sWavGenerar, e.sWavLimpiar, e.sWavFuente, e.sWavAbout};
    const char* nombres[] = {"Generar.wav", "Limpiar.wav", "Fuente.wav", "About.wav"};
    // Position i of esperados, campos and nombres means the same sound. With "-L-A", fields 0 and
    // 2 must be empty, while field 1 must be the full path of Limpiar.wav and field 3 that of
    // About.wav.
    for (int i = 0; i < 4; ++i) {
        if (esperados.at(i) == QLatin1Char('-'))
            QVERIFY2(campos[i].isEmpty(), nombres[i]);
        else
            QCOMPARE(campos[i], dir.path() + "/GenerarWav/" + nombres[i]);
    }
}

// The dialogs start in the program's folder only where the user can write; installed, it is a
// system folder, and they start in the documents folder, or the home folder without one.
void TstArranque::carpetaDeLosDialogos() {
    QTemporaryDir casa;
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag
    // decides whether the end restores the value or unsets it.
    const bool conConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    // On Linux, Qt looks in this folder for the user's own choice of documents folder; with
    // nothing there, it falls back to Documents under HOME.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(".config")));
    const QString programa = casa.filePath("programa");
    QVERIFY(QDir().mkpath(programa));
    QCOMPARE(CarpetaInicialDialogos(programa), programa);
#ifdef Q_OS_WIN
    // A folder the program cannot write in (Program Files) stands for one that is not there:
    // Windows keeps writability in an access list, which Wine does not.
    qputenv("HOME", home);
    QCOMPARE(CarpetaInicialDialogos(casa.filePath("no-existe")),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QSKIP("una carpeta de solo lectura por sus permisos es de Linux");
#endif

    // Read-only by its bits, which holds for root as well.
    QVERIFY(QFile::setPermissions(programa, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // Documents does not exist yet, so the home folder is the answer; creating it below changes
    // the result for the same read-only folder.
    QCOMPARE(CarpetaInicialDialogos(programa), QDir::homePath());
    QVERIFY(QDir().mkpath(casa.filePath("Documents")));
    QCOMPARE(CarpetaInicialDialogos(programa), casa.filePath("Documents"));
    QCOMPARE(CarpetaInicialDialogos(casa.filePath("no-existe")), casa.filePath("Documents"));

    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home);
    if (conConfig)
        qputenv("XDG_CONFIG_HOME", config);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QTEST_APPLESS_MAIN(TstArranque)
#include "tst_arranque.moc"
