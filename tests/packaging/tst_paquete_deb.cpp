/*
 * Packs the build folder into a .deb once, then checks its dependencies, file list, manual,
 * changelog and lintian report. The set-up step stores the package path, the dependency names and
 * the file permissions in members that the later tests read, and Qt Test skips those tests if the
 * set-up fails. The tools run through ejecutar, which merges standard output and error, so a
 * failed check can show what the tool said.
 */
#include "Ejecutar.h"

#include "app/Arranque.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using quertix::prueba::ejecutar;

// Builds the .deb from this build folder with CPack and reads it back with dpkg-deb: what apt
// will install and what it will pull in on a machine that has none of the build's packages.
class TstPaqueteDeb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dependeDeLoQueElProgramaCargaEnMarcha_data();
    void dependeDeLoQueElProgramaCargaEnMarcha();
    void contenidoConEnlaceYSonidos();
    void manualYRegistroDeCambios();
    void lintianSinErroresNiAvisos();

private:
    // Removed with everything in it when the test object is destroyed, so m_deb is valid just as
    // long as this member.
    QTemporaryDir m_salida;
    QString m_deb;
    QSet<QString> m_depende;            // package names of Depends, alternatives included
    // For a symbolic link the key is the path followed by " -> " and its target, as dpkg-deb
    // prints it.
    QHash<QString, QString> m_entradas; // path in the package -> permissions
};

void TstPaqueteDeb::initTestCase() {
    QVERIFY(m_salida.isValid());
    // The -B folder sends the package to the temporary directory, so an older .deb left in the
    // build folder cannot be picked up by mistake.
    const auto s = ejecutar(QStringLiteral(QUERTIX_CPACK),
                            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                             QStringLiteral(QUERTIX_CARPETA_COMPILACION "/CPackConfig.cmake"), QStringLiteral("-B"),
                             m_salida.path()});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    const QStringList debs = QDir(m_salida.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one package must come out, which also makes the call to first() below valid.
    QCOMPARE(debs.size(), 1);
    m_deb = m_salida.filePath(debs.first());

    const auto campo = ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
    QVERIFY2(campo.codigo == 0, qPrintable(campo.texto));
    // "libc6 (>= 2.34), libfoo1 | libbar1" -> {libc6, libfoo1, libbar1}
    static const QRegularExpression separador(QStringLiteral("[,|]"));
    for (const QString& parte : campo.texto.split(separador, Qt::SkipEmptyParts)) {
        // Cuts the version condition at the first space, then an architecture qualifier at the
        // colon: " libfoo1:amd64 (>= 1.2)" becomes "libfoo1:amd64" and then "libfoo1". Trimming
        // first matters, because the space after a comma would otherwise leave an empty name.
        const QString nombre = parte.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
        if (!nombre.isEmpty())
            m_depende.insert(nombre);
    }

    const auto lista = ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
    QVERIFY2(lista.codigo == 0, qPrintable(lista.texto));
    // Lines like "-rwxr-xr-x root/root 12345 2026-01-01 00:00 ./usr/lib/quertix/quertix".
    for (const QString& linea : lista.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Finds the path by its leading " ./" instead of by column number, because the listing
        // pads its columns with a varying number of spaces. The sample line gives the key
        // "./usr/lib/quertix/quertix" with the value "-rwxr-xr-x". A link target such as
        // "../lib/quertix/quertix" stays in the key, and lines without a path are skipped.
        const qsizetype punto = linea.indexOf(QLatin1String(" ./"));
        if (punto >= 0)
            m_entradas.insert(linea.mid(punto + 1), linea.section(QLatin1Char(' '), 0, 0));
    }
}

void TstPaqueteDeb::dependeDeLoQueElProgramaCargaEnMarcha_data() {
    QTest::addColumn<QString>("paquete");
    // Found by dpkg-shlibdeps from the libraries the program links.
    QTest::newRow("Qt Widgets enlazado") << "libqt6widgets6";
    QTest::newRow("Qt Multimedia enlazado, con sus backends") << "libqt6multimedia6";
    QTest::newRow("biblioteca de C++") << "libstdc++6";
    // Loaded at run time only, so no library scan can find them.
    QTest::newRow("plugins SVG: el icono de la ventana") << "libqt6svg6";
    QTest::newRow("sustituto de Arial para el panel") << "fonts-liberation";
    QTest::newRow("textos en español de los diálogos de Qt") << "qt6-translations-l10n";
    QTest::newRow("elementos GStreamer del backend multimedia de Qt") << "gstreamer1.0-plugins-base";
}

void TstPaqueteDeb::dependeDeLoQueElProgramaCargaEnMarcha() {
    QFETCH(QString, paquete);
    // A name that appears just as an alternative also passes, and version conditions are not
    // compared. On failure the message lists the names that were found.
    QVERIFY2(m_depende.contains(paquete), qPrintable(QStringList(m_depende.values()).join(QLatin1String(", "))));
}

void TstPaqueteDeb::contenidoConEnlaceYSonidos() {
    const auto& entradas = m_entradas;
    const QString programa = QStringLiteral("./usr/lib/quertix/quertix");
    // A missing path yields an empty string from value(), so this comparison fails for an absent
    // file as well as for wrong permissions.
    QCOMPARE(entradas.value(programa), QStringLiteral("-rwxr-xr-x"));
    // The window, loaded from beside the program when no subcommand is given.
    QCOMPARE(entradas.value(QStringLiteral("./usr/lib/quertix/libquertix_ventana.so")), QStringLiteral("-rw-r--r--"));
    // The whole key is compared, target included. The target is resolved from usr/bin, so
    // ../lib/quertix/quertix leads to usr/lib/quertix/quertix wherever the tree is unpacked.
    QVERIFY2(entradas.contains(QStringLiteral("./usr/bin/quertix -> ../lib/quertix/quertix")),
             qPrintable(QStringList(entradas.keys()).join(QLatin1Char('\n'))));
    for (const char* a : {kSonidoGenerar, kSonidoLimpiar, kSonidoFuente, kSonidoAbout}) {
        const QString sonido =
            QStringLiteral("./usr/lib/quertix/") + QLatin1String(kCarpetaSonidos) + QLatin1Char('/') + QLatin1String(a);
        QCOMPARE(entradas.value(sonido), QStringLiteral("-rw-r--r--"));
    }
    QVERIFY(entradas.contains(QStringLiteral("./usr/share/applications/io.github.quertix.Quertix.desktop")));
    QVERIFY(entradas.contains(QStringLiteral("./usr/share/metainfo/io.github.quertix.Quertix.metainfo.xml")));
    QVERIFY(entradas.contains(QStringLiteral("./usr/share/doc/quertix/copyright")));
}

void TstPaqueteDeb::manualYRegistroDeCambios() {
    const QString manual = QStringLiteral("./usr/share/man/man1/quertix.1.gz");
    const QString registro = QStringLiteral("./usr/share/doc/quertix/changelog.Debian.gz");
    // The leading dash also requires a regular file: a link would be listed with an l.
    QCOMPARE(m_entradas.value(manual), QStringLiteral("-rw-r--r--"));
    QCOMPARE(m_entradas.value(registro), QStringLiteral("-rw-r--r--"));

    // The listing gives names and permissions but no contents, so the package is unpacked into a
    // folder that goes away when this test returns. The "./usr/..." keys are relative and can be
    // appended to it as they are.
    QTemporaryDir arbol;
    QVERIFY(arbol.isValid());
    const auto x = ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, arbol.path()});
    QVERIFY2(x.codigo == 0, qPrintable(x.texto));
    // The page documents both options the program answers on the terminal.
    const auto pagina = ejecutar(QStringLiteral("gzip"), {QStringLiteral("-dc"), arbol.filePath(manual)});
    QVERIFY2(pagina.codigo == 0, qPrintable(pagina.texto));
    QVERIFY2(pagina.texto.contains(QLatin1String(".TH QUERTIX 1 ")), qPrintable(pagina.texto));
    // The manual source writes a literal hyphen as \-, so the text searched for is \-\-help, with
    // each backslash doubled for C++.
    for (const char* opcion : {"\\-\\-help", "\\-\\-version"})
        QVERIFY2(pagina.texto.contains(QLatin1String(opcion)), opcion);
    // The newest changelog entry is the version being packaged: a release that bumps the
    // version without a new entry stops here.
    const auto cambios = ejecutar(QStringLiteral("gzip"), {QStringLiteral("-dc"), arbol.filePath(registro)});
    QVERIFY2(cambios.codigo == 0, qPrintable(cambios.texto));
    const auto version = ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Version")});
    QVERIFY2(version.codigo == 0, qPrintable(version.texto));
    // Takes the first two words of the first line: "quertix (1.2.3) unstable; urgency=low" gives
    // "quertix (1.2.3)". The Version field ends in a line break, which has to be trimmed before it
    // goes between the parentheses.
    QCOMPARE(cambios.texto.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 0, 1),
             QStringLiteral("quertix (%1)").arg(version.texto.trimmed()));
}

void TstPaqueteDeb::lintianSinErroresNiAvisos() {
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QSKIP("lintian no está instalado (tools/entorno.sh lo instala)");
    const auto s =
        ejecutar(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_deb});
    // With the multiline option, ^ and $ match at each line of the report, so each error or
    // warning line is captured whole, while lines with another prefix are ignored.
    static const QRegularExpression errorOAviso(QStringLiteral("^[EW]: .*$"), QRegularExpression::MultilineOption);
    QStringList etiquetas;
    for (auto it = errorOAviso.globalMatch(s.texto); it.hasNext();)
        etiquetas << it.next().captured();
    // The collected lines are checked before the exit code, so a failure shows the tags alone. The
    // exit code then catches a run that failed without printing any such line.
    QVERIFY2(etiquetas.isEmpty(), qPrintable(etiquetas.join(QLatin1Char('\n'))));
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
}

QTEST_MAIN(TstPaqueteDeb)
#include "tst_paquete_deb.moc"
