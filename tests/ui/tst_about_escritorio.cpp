/*
 * Checks, against real files in a temporary folder, how a registry query is answered with a
 * program found on PATH and how a path is launched. Data rows describe a small folder tree, Crear
 * builds it, and the test points PATH at it before querying through GetKeyValue or, for the
 * launcher, calls LanzadorQt on a path directly. PATH and the current folder belong to the whole
 * process, so init saves them and cleanup puts them back around each data row.
 */
#include "platform/Lanzador.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;

// The desktop's real parts behind the About window: the registry stand-in that finds the
// system-information program on PATH, and the launcher.
class TstAboutEscritorio : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void programaEnElPath_data();
    void programaEnElPath();
    void soloLaClaveDeInfo();
    void lanzar_data();
    void lanzar();

private:
    // Kept as the raw bytes of the environment, so that restoring PATH involves no text
    // conversion.
    QByteArray m_pathOriginal;
    QString m_carpetaOriginal;
};

namespace {

// Lays out one entry in the folder: "x" an executable file, "f" a plain file, "d" a folder.
bool Crear(const QString& ruta, const QString& que, const QByteArray& contenido = "#!/bin/sh\n") {
    if (!QDir().mkpath(QFileInfo(ruta).path()))
        return false;
    if (que == QLatin1String("d"))
        return QDir().mkpath(ruta);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size())
        return false;
    f.close();
    // Both permission sets are spelled out, so the result does not depend on the process's umask.
    const QFile::Permissions lectura = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions ejecucion = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return f.setPermissions(que == QLatin1String("x") ? lectura | ejecucion : lectura);
}

} // namespace

void TstAboutEscritorio::init() {
#ifdef Q_OS_WIN
    // The stand-in for the registry and its programs on PATH (execute bits, shell scripts) are
    // the Linux desktop's; Windows reads its own registry (tst_plataforma_windows).
    QSKIP("el sustituto del registro de los escritorios Linux");
#endif
    m_pathOriginal = qgetenv("PATH");
    m_carpetaOriginal = QDir::currentPath();
}

void TstAboutEscritorio::cleanup() {
    // Qt Test also runs this after a failed check has returned early from the test. By then the
    // temporary folder that was the current one is already gone, so the next row needs a valid
    // folder again.
    qputenv("PATH", m_pathOriginal);
    QDir::setCurrent(m_carpetaOriginal);
}

void TstAboutEscritorio::programaEnElPath_data() {
    QTest::addColumn<QStringList>("entradas"); // "kind:folder/name" under the temporary folder
    QTest::addColumn<QString>("path");         // folders joined by ':'; <tmp> is the temporary folder
    QTest::addColumn<QString>("esperado");     // relative to the temporary folder; empty: nothing found

    QTest::newRow("el programa instalado") << QStringList{"x:a/hardinfo"} << "<tmp>/a"
                                           << "a/hardinfo";
    // b/kinfocenter wins although <tmp>/a comes first: a name is looked for in all the folders
    // before the next name gets its turn.
    QTest::newRow("el orden de la lista manda sobre el del PATH")
        << QStringList{"x:a/hardinfo", "x:b/kinfocenter"} << "<tmp>/a:<tmp>/b"
        << "b/kinfocenter";
    QTest::newRow("la primera carpeta del PATH que lo tiene")
        << QStringList{"x:a/hardinfo2", "x:b/hardinfo2"} << "<tmp>/a:<tmp>/b"
        << "a/hardinfo2";
    QTest::newRow("el ultimo de la lista") << QStringList{"x:a/gnome-system-monitor"} << "<tmp>/a"
                                           << "a/gnome-system-monitor";
    QTest::newRow("un archivo no ejecutable no cuenta") << QStringList{"f:a/kinfocenter", "x:a/hardinfo"} << "<tmp>/a"
                                                        << "a/hardinfo";
    // Folders normally carry execute bits too, so testing for those alone would wrongly accept
    // a/kinfocenter.
    QTest::newRow("una carpeta con su nombre no cuenta")
        << QStringList{"d:a/kinfocenter", "x:b/kinfocenter"} << "<tmp>/a:<tmp>/b"
        << "b/kinfocenter";
    QTest::newRow("ninguno instalado") << QStringList{"x:a/otro-programa"} << "<tmp>/a"
                                       << "";
    QTest::newRow("PATH vacio") << QStringList{"x:a/kinfocenter"} << ""
                                << "";
    // The test makes the temporary folder current, so "a" really leads to an executable
    // kinfocenter; finding nothing shows that the entry was ignored.
    QTest::newRow("una carpeta relativa del PATH no se mira") << QStringList{"x:a/kinfocenter"} << "a"
                                                              << "";
    // "::" splits into three empty entries, which Unix shells read as the current folder, and that
    // is where kinfocenter lies here.
    QTest::newRow("entradas vacias del PATH no miran la carpeta actual") << QStringList{"x:kinfocenter"} << "::"
                                                                         << "";
    // kinfocenter outranks hardinfo in the list, so getting b/hardinfo proves that the Cyrillic
    // folder was passed over and the search went on. The accented folder in the next row is kept.
    QTest::newRow("una ruta que la pagina de codigos no guarda se salta")
        << QStringList{"x:инфо/kinfocenter", "x:b/hardinfo"} << "<tmp>/инфо:<tmp>/b"
        << "b/hardinfo";
    QTest::newRow("carpeta con acentos") << QStringList{"x:información/hardinfo"} << "<tmp>/información"
                                         << "información/hardinfo";
}

void TstAboutEscritorio::programaEnElPath() {
    QFETCH(QStringList, entradas);
    QFETCH(QString, path);
    QFETCH(QString, esperado);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    for (const QString& e : entradas)
        QVERIFY2(Crear(tmp.filePath(e.mid(2)), e.left(1)), qPrintable(e));
    QDir::setCurrent(tmp.path());
    qputenv("PATH", QString(path).replace(QLatin1String("<tmp>"), tmp.path()).toLocal8Bit());

    RegistroEscritorio registro;
    // Starts with text in it so that a failed read must be seen to empty it, not just leave it
    // alone.
    QString KeyVal = QStringLiteral("anterior");
    const bool leido =
        GetKeyValue(registro, kHkeyLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), KeyVal);
    QCOMPARE(leido, !esperado.isEmpty());
    QCOMPARE(KeyVal, esperado.isEmpty() ? QString() : tmp.filePath(esperado));
}

void TstAboutEscritorio::soloLaClaveDeInfo() {
    QTemporaryDir tmp;
    QVERIFY(Crear(tmp.filePath(QStringLiteral("kinfocenter")), QStringLiteral("x")));
    // The program stays findable throughout, so each refusal below comes from the query itself.
    // Key and value names match in any letter case.
    qputenv("PATH", tmp.path().toLocal8Bit());
    RegistroEscritorio registro;

    QString v;
    QVERIFY(GetKeyValue(registro, kHkeyLocalMachine, QStringLiteral("software\\microsoft\\shared tools\\msinfo"),
                        QStringLiteral("path"), v));
    QCOMPARE(v, tmp.filePath(QStringLiteral("kinfocenter")));
    QVERIFY(!GetKeyValue(registro, 0x80000001u, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                         QStringLiteral("PATH"), v));
    // v held the path from the successful read, so this shows that a refused root clears it.
    QCOMPARE(v, QString());
    QVERIFY(!GetKeyValue(registro, kHkeyLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                         QStringLiteral("MSINFO"), v));
    QVERIFY(!GetKeyValue(registro, kHkeyLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                         QStringLiteral("MSINFO"), v));
}

void TstAboutEscritorio::lanzar_data() {
    QTest::addColumn<QString>("que"); // what is at the path: "x", "f", "d" or nothing
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("lanzado");

    QTest::newRow("un programa, en una carpeta con espacios") << "x"
                                                              << "con espacio/info" << true;
    // With no name, the launcher receives an empty string instead of the temporary folder's own
    // path.
    QTest::newRow("ruta vacia") << ""
                                << "" << false;
    QTest::newRow("no existe") << ""
                               << "no-existe" << false;
    // Holds the same script as the program that runs; just the execute bits are missing.
    QTest::newRow("un archivo no ejecutable") << "f"
                                              << "texto" << false;
    QTest::newRow("una carpeta") << "d"
                                 << "carpeta" << false;
}

void TstAboutEscritorio::lanzar() {
    QFETCH(QString, que);
    QFETCH(QString, nombre);
    QFETCH(bool, lanzado);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString marca = tmp.filePath(QStringLiteral("marca"));
    const QString ruta = nombre.isEmpty() ? QString() : tmp.filePath(nombre);
    // The program leaves a mark, so the test sees that it really ran.
    const QByteArray guion = "#!/bin/sh\necho hecho > '" + marca.toLocal8Bit() + "'\n";
    if (!que.isEmpty())
        QVERIFY(Crear(ruta, que, guion));

    LanzadorQt lanzador;
    QCOMPARE(lanzador.lanzar(ruta), lanzado);
    // The script runs in its own process and may write the mark after lanzar has returned, hence
    // the polling for up to 20 seconds.
    if (lanzado)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marca), 20000);
    else
        QVERIFY(!QFile::exists(marca));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstAboutEscritorio)
#include "tst_about_escritorio.moc"
