#include "Formularios.h"

#include "terminal/Terminal.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace quertix;
using namespace quertix::pruebas;

// The terminal paths need no display and load nothing of the desktop: neither here, where they
// run in a program linked without the window's layers, nor in the built program, whose maps are
// read while it is still running. And the built program writes what the code here writes.
class TstTerminalSinVentana : public QObject {
    Q_OBJECT
private slots:
    void enProcesoNoCargaNadaGrafico();
    void elProgramaNoMapeaNadaGrafico();
    void elProgramaEscribeLoMismo_data();
    void elProgramaEscribeLoMismo();
    void elProgramaAnadeAlFormulario();
    void ayudaEnEspanol_data();
    void ayudaEnEspanol();
};

namespace {

// What a terminal path must never bring in: Qt's desktop modules, the window's module, and the
// libraries of a display or of fonts.
const char* const kGraficas[] = {"libQt6Gui", "libQt6Widgets", "libquertix_ventana", "libX11",        "libxcb",
                                 "libEGL",    "libGL",         "libwayland",         "libfontconfig", "libfreetype"};

QStringList Graficas(const QByteArray& mapas) {
    QStringList halladas;
    for (const char* b : kGraficas)
        if (mapas.contains(b))
            halladas << QLatin1String(b);
    return halladas;
}

QByteArray Mapas(const QString& proceso) {
    return Leer(QStringLiteral("/proc/%1/maps").arg(proceso));
}

struct Corrida {
    int estado = -1;
    QByteArray salida;
    QString errores;
};

Corrida Correr(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral(QUERTIX_PROGRAMA), argumentos);
    Corrida c;
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return c;
    c.estado = p.exitCode();
    c.salida = p.readAllStandardOutput();
    c.errores = QString::fromUtf8(p.readAllStandardError());
    return c;
}

} // namespace

void TstTerminalSinVentana::enProcesoNoCargaNadaGrafico() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("frmAlta.frm");
    QVERIFY(Escribir(ruta, kFormularioTerminal));
    const QString copia = dir.filePath("copia/frmAlta.frm");
    QVERIFY(Escribir(copia, kFormularioTerminal));
    QCOMPARE(OrdenFormulario({copia}).estado, 0);
    QCOMPARE(OrdenGenerar({"-n", "txtNombre", "-t", "decimales", "-d", "2", "-b", "-p"}).estado, 0);
    QCOMPARE(OrdenGenerar({"-n", "txtNombre", "--letras", "-f", ruta}).estado, 0);
    QCOMPARE(OrdenRevisar({"--json", dir.path()}).estado, 1);
    QVERIFY(LeerArgumentos({"--help"}));
    QCOMPARE(Graficas(Mapas("self")), QStringList());
}

// The built program, stopped where it writes its answer: a pipe nobody reads yet fills up, and
// then everything it would ever load is loaded.
void TstTerminalSinVentana::elProgramaNoMapeaNadaGrafico() {
    QTemporaryDir dir;
    QByteArray grande = "VERSION 5.00\r\nBegin VB.Form frmGrande\r\n";
    for (int i = 0; i < 3000; ++i)
        grande += "   Begin VB.TextBox txtCampoDeUnFormularioGrande" + QByteArray::number(i) + "\r\n   End\r\n";
    grande += "End\r\n";
    const QString ruta = dir.filePath("frmGrande.frm");
    QVERIFY(Escribir(ruta, grande));

    int tubo[2];
    QCOMPARE(::pipe2(tubo, O_CLOEXEC), 0);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    const QByteArray programa = QUERTIX_PROGRAMA;
    const QByteArray nativa = QFile::encodeName(ruta);
    char* argv[] = {const_cast<char*>(programa.constData()), const_cast<char*>("revisar"),
                    const_cast<char*>(nativa.constData()), nullptr};
    pid_t pid = 0;
    QCOMPARE(posix_spawn(&pid, programa.constData(), &acciones, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);

    const QString proceso = QString::number(pid);
    QString espera;
    for (int i = 0; i < 6000 && !espera.contains(QLatin1String("pipe")); ++i) {
        QThread::msleep(5);
        espera = QString::fromLatin1(Leer(QStringLiteral("/proc/%1/wchan").arg(proceso)));
    }
    const QByteArray mapas = Mapas(proceso);
    QByteArray salida;
    char bloque[65536];
    for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) > 0;)
        salida.append(bloque, n);
    ::close(tubo[0]);
    int estado = 0;
    QCOMPARE(::waitpid(pid, &estado, 0), pid);

    QVERIFY2(espera.contains(QLatin1String("pipe")), qPrintable(espera));
    QVERIFY2(mapas.contains("libQt6Core"), mapas.constData());
    QCOMPARE(Graficas(mapas), QStringList());
    QVERIFY(WIFEXITED(estado));
    QCOMPARE(WEXITSTATUS(estado), 1); // no TextBox has a KeyPress
    QCOMPARE(salida.count('\n'), 3000);
}

void TstTerminalSinVentana::elProgramaEscribeLoMismo_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("un número que pasa el foco")
        << QStringList{"generar", "-n", "txtEdad", "-t", "enteros", "--enter", "cmdAceptar"};
    QTest::newRow("clases, acentos y comillas")
        << QStringList{"generar", "--nombre=txtA\u00F1o", "--mayusculas", "--numeros", "-c", "\u00D1\"\u20AC", "-m"};
    QTest::newRow("número bien formado, en UTF-8")
        << QStringList{"generar", "-n", "txtPrecio", "-t", "decimales", "-d", "2", "-b", "-p", "--utf8"};
    QTest::newRow("un rechazo") << QStringList{"generar", "-n", "Loop", "-t", "enteros"};
    QTest::newRow("opciones incorrectas") << QStringList{"generar", "-n", "t", "--tipo"};
}

void TstTerminalSinVentana::elProgramaEscribeLoMismo() {
    QFETCH(QStringList, argumentos);
    const RespuestaTerminal aqui = EjecutarOrden(argumentos);
    const Corrida alla = Correr(argumentos);
    QCOMPARE(alla.salida, aqui.salida);
    QCOMPARE(alla.errores, aqui.errores);
    QCOMPARE(alla.estado, aqui.estado);
}

void TstTerminalSinVentana::elProgramaAnadeAlFormulario() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("frmAlta.frm");
    const QString copia = dir.filePath("copia/frmAlta.frm");
    QVERIFY(Escribir(ruta, kFormularioTerminal));
    QVERIFY(Escribir(copia, kFormularioTerminal));
    const QStringList pedido{"-n", "txtDato", "-t", "literal", "-m"};
    const Corrida c = Correr(QStringList{"generar"} + pedido + QStringList{"--formulario", ruta});
    QCOMPARE(c.errores, QString());
    QCOMPARE(c.estado, 0);
    QCOMPARE(OrdenGenerar(pedido + QStringList{"--formulario", copia}).estado, 0);
    QCOMPARE(Leer(ruta), Leer(copia));
    QVERIFY(Leer(ruta).size() > kFormularioTerminal.size());

    // Every TextBox of the form at once: the same lines and the same form.
    const QString todos = dir.filePath("todos/frmAlta.frm");
    const QString suyos = dir.filePath("suyos/frmAlta.frm");
    QVERIFY(Escribir(todos, kFormularioTerminal));
    QVERIFY(Escribir(suyos, kFormularioTerminal));
    const Corrida f = Correr({"formulario", todos});
    QCOMPARE(f.errores, QString());
    QCOMPARE(f.estado, 0);
    QCOMPARE(f.salida, OrdenFormulario({suyos}).salida);
    QCOMPARE(Leer(todos), Leer(suyos));
    QVERIFY(Leer(todos).size() > kFormularioTerminal.size());
}

void TstTerminalSinVentana::ayudaEnEspanol_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("uso");
    QTest::newRow("quertix --help") << QStringList{"--help"} << "Uso: quertix [--help | --version]\n";
    QTest::newRow("quertix generar --help") << QStringList{"generar", "--help"} << "Uso: quertix generar ";
    QTest::newRow("quertix formulario --help") << QStringList{"formulario", "--help"} << "Uso: quertix formulario ";
    QTest::newRow("quertix revisar -h") << QStringList{"revisar", "-h"} << "Uso: quertix revisar ";
}

void TstTerminalSinVentana::ayudaEnEspanol() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, uso);
    const Corrida c = Correr(argumentos);
    QCOMPARE(c.estado, 0);
    QCOMPARE(c.errores, QString());
    const QString texto = QString::fromUtf8(c.salida);
    QVERIFY2(texto.startsWith(uso), qPrintable(texto));
    QVERIFY2(texto.contains(QString::fromUtf8("Estado de salida")) || argumentos.size() == 1, qPrintable(texto));
}

QTEST_GUILESS_MAIN(TstTerminalSinVentana)
#include "tst_terminal_sin_ventana.moc"
