/*
 * Starts the built program as a child process and matches its exit code, standard output and
 * standard error against patterns, one table row per argument list. A second test calls
 * LeerArgumentos directly in the test process, with lists it must leave unanswered because they
 * belong to Qt or to the window. The rows build their patterns with Rechazo and kVersion, and
 * Encaja applies them to the whole of each stream.
 */
#include "terminal/Terminal.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace quertix;

// The command line as a terminal meets it: the built program, started with no display of any
// kind, must answer and end without ever reaching Qt's platform.
class TstLineaOrdenes : public QObject {
    Q_OBJECT
private slots:
    void respondeEnElTerminalSinPantalla_data();
    void respondeEnElTerminalSinPantalla();
    void opcionesDeQtQuedanParaQt_data();
    void opcionesDeQtQuedanParaQt();
};

namespace {

// Escaped because the dots of a version number would otherwise match any character, so 1x2 would
// pass for 1.2.
const QString kVersion = QRegularExpression::escape(QStringLiteral("Quertix " QUERTIX_VERSION "\n"));
// One line that names the argument, then the hint.
QString Rechazo(const QString& argumento) {
    // The [^\n]* parts keep each piece on its own line, since Encaja lets a plain dot cross line
    // ends. The argument is escaped so that the dot in Notas.txt matches just a dot.
    return QStringLiteral("quertix: [^\n]*«") + QRegularExpression::escape(argumento) +
           QStringLiteral("»\n[^\n]*«quertix --help»[^\n]*\n");
}

// Anchoring makes the pattern cover the whole text, so an empty pattern accepts nothing but an
// empty stream: a row with QString() demands silence there. The dot also matches line ends, which
// lets the .* in the --help row span several lines.
bool Encaja(const QString& patron, const QString& texto) {
    return QRegularExpression(QRegularExpression::anchoredPattern(patron),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(texto)
        .hasMatch();
}

} // namespace

void TstLineaOrdenes::respondeEnElTerminalSinPantalla_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("estado");
    // Patterns for the whole of standard output and of standard error.
    QTest::addColumn<QString>("salida");
    QTest::addColumn<QString>("errores");
    QTest::newRow("--version: el nombre y la versión del proyecto")
        << QStringList{QStringLiteral("--version")} << 0 << kVersion << QString();
    QTest::newRow("--help: el uso, con las dos opciones")
        << QStringList{QStringLiteral("--help")} << 0
        << QStringLiteral("Uso: quertix .*\n  --help +\\S[^\n]*\n  --version +\\S.*\n") << QString();
    QTest::newRow("una opción de Qt antes no lo impide")
        << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--version")} << 0 << kVersion
        << QString();
    // The valid --version that follows must not rescue the command line: standard output has to
    // stay empty.
    QTest::newRow("opción desconocida: estado 2 y la pista de --help")
        << QStringList{QStringLiteral("--colores"), QStringLiteral("--version")} << 2 << QString()
        << Rechazo(QStringLiteral("--colores"));
    QTest::newRow("opción de Qt sin su valor")
        << QStringList{QStringLiteral("-style")} << 2 << QString() << Rechazo(QStringLiteral("-style"));
    QTest::newRow("archivo suelto que no es un formulario")
        << QStringList{QStringLiteral("Notas.txt")} << 2 << QString() << Rechazo(QStringLiteral("Notas.txt"));
    // The first form is accepted, so the message has to name Form2.frm, the one too many.
    QTest::newRow("un segundo formulario") << QStringList{QStringLiteral("Form1.frm"), QStringLiteral("Form2.frm")} << 2
                                           << QString() << Rechazo(QStringLiteral("Form2.frm"));
#ifndef Q_OS_WIN
    // A form is for the window to open ("Abrir con Quertix"): without a display it says so.
    QTest::newRow("un formulario es para la ventana, que necesita pantalla")
        << QStringList{QStringLiteral("Form1.FRM")} << 1 << QString()
        << QStringLiteral("quertix: no hay pantalla disponible .*\n");
#endif
}

void TstLineaOrdenes::respondeEnElTerminalSinPantalla() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, estado);
    QFETCH(QString, salida);
    QFETCH(QString, errores);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Inherited from a desktop session, these would let Qt find a screen or choose a platform
    // plugin, and the row that expects the no-display message would open a window instead.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        entorno.remove(QLatin1String(variable));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(QUERTIX_PROGRAMA), argumentos);
    QVERIFY2(p.waitForStarted(-1), qPrintable(p.errorString()));
    QVERIFY(p.waitForFinished(-1));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash. The two streams come next,
    // so that a wrong answer shows its text rather than a bare number.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(Encaja(salida, out), qPrintable(out));
    QVERIFY2(Encaja(errores, err), qPrintable(err));
    QCOMPARE(p.exitCode(), estado);
}

void TstLineaOrdenes::opcionesDeQtQuedanParaQt_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("ninguno") << QStringList();
    QTest::newRow("-style y su valor") << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion")};
    QTest::newRow("--style, que Qt lee como -style")
        << QStringList{QStringLiteral("--style"), QStringLiteral("Fusion")};
    QTest::newRow("-style=valor") << QStringList{QStringLiteral("-style=Fusion")};
    QTest::newRow("varias, con y sin valor")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-reverse"),
                       QStringLiteral("-display"), QStringLiteral(":1")};
    // Here --version is the window title, so the parser has to skip the value along with its
    // option; reading it alone would produce a version answer.
    QTest::newRow("el valor de una opción de Qt no se lee como opción")
        << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("--version")};
    QTest::newRow("un formulario queda para la ventana")
        << QStringList{QStringLiteral("C:/VB/Form1.frm"), QStringLiteral("-style"), QStringLiteral("Fusion")};
}

void TstLineaOrdenes::opcionesDeQtQuedanParaQt() {
    QFETCH(QStringList, argumentos);
    const auto respuesta = LeerArgumentos(argumentos);
    // An empty result means that the start-up goes on to Qt. The message may be evaluated even
    // when the check passes, so the conditional keeps it from dereferencing an empty result.
    QVERIFY2(!respuesta, respuesta ? qPrintable(QString::fromUtf8(respuesta->salida) + respuesta->errores) : "");
}

// Runs without a GUI application object, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TstLineaOrdenes)
#include "tst_linea_ordenes.moc"
