#include "Formularios.h"

#include "terminal/Terminal.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <psapi.h>

#include <vector>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

using namespace quertix;
using namespace quertix::pruebas;

// The terminal paths need no display and load nothing of the desktop: neither here, where they
// run in a program linked without the window's layers, nor in the built program, whose maps are
// read while it is still running (on Windows, the modules the process has loaded). And the built
// program writes what the code here writes.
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

#ifdef Q_OS_WIN
// What a terminal path must never bring in: Qt's desktop modules, the window's module, and the
// system's libraries of drawing and of fonts (names in lower case, as Modulos gives them).
const char* const kGraficas[] = {"qt6gui", "qt6widgets", "qt6opengl", "libquertix_ventana", "opengl32", "d3d9", "d3d11",
                                 "dxgi",   "d2d1",       "dwrite"};
// What every run of the program loads: a list without it was not read.
const char* const kNucleo = "qt6core";

// The modules a process has loaded, one name a line, in lower case (Windows' names vary in case).
QByteArray Modulos(HANDLE proceso) {
    std::vector<HMODULE> modulos(1024);
    DWORD bytes = 0;
    if (!EnumProcessModules(proceso, modulos.data(), DWORD(modulos.size() * sizeof(HMODULE)), &bytes))
        return QByteArray();
    modulos.resize(qMin<size_t>(modulos.size(), bytes / sizeof(HMODULE)));
    QByteArray lista;
    for (HMODULE m : modulos) {
        wchar_t nombre[MAX_PATH];
        const DWORD n = GetModuleBaseNameW(proceso, m, nombre, MAX_PATH);
        if (n > 0)
            lista += QString::fromWCharArray(nombre, int(n)).toLower().toUtf8() + '\n';
    }
    return lista;
}

QByteArray MapasPropios() {
    return Modulos(GetCurrentProcess());
}
#else
// What a terminal path must never bring in: Qt's desktop modules, the window's module, and the
// libraries of a display or of fonts.
const char* const kGraficas[] = {"libQt6Gui", "libQt6Widgets", "libquertix_ventana", "libX11",        "libxcb",
                                 "libEGL",    "libGL",         "libwayland",         "libfontconfig", "libfreetype"};
// What every run of the program maps: maps without it were not read.
const char* const kNucleo = "libQt6Core";

QByteArray Mapas(const QString& proceso) {
    return Leer(QStringLiteral("/proc/%1/maps").arg(proceso));
}

QByteArray MapasPropios() {
    return Mapas(QStringLiteral("self"));
}
#endif

QStringList Graficas(const QByteArray& mapas) {
    QStringList halladas;
    for (const char* b : kGraficas)
        if (mapas.contains(b))
            halladas << QLatin1String(b);
    return halladas;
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
    const QByteArray mapas = MapasPropios();
    QVERIFY2(mapas.contains(kNucleo), mapas.constData());
    QCOMPARE(Graficas(mapas), QStringList());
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

#ifdef Q_OS_WIN
    // A pipe of one small buffer, its reading end kept here: the program blocks once the buffer
    // is full, which the bytes waiting in it tell.
    constexpr DWORD kBuffer = 4096;
    SECURITY_ATTRIBUTES heredable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE leer = nullptr;
    HANDLE escribir = nullptr;
    QVERIFY(CreatePipe(&leer, &escribir, &heredable, kBuffer));
    QVERIFY(SetHandleInformation(leer, HANDLE_FLAG_INHERIT, 0));
    const HANDLE nada = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &heredable, OPEN_EXISTING, 0, nullptr);
    QVERIFY(nada != INVALID_HANDLE_VALUE);
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdInput = nada;
    inicio.hStdOutput = escribir;
    inicio.hStdError = nada;
    const QString programa = QDir::toNativeSeparators(QFileInfo(QStringLiteral(QUERTIX_PROGRAMA)).absoluteFilePath());
    std::wstring orden =
        QStringLiteral("\"%1\" revisar \"%2\"").arg(programa, QDir::toNativeSeparators(ruta)).toStdWString();
    PROCESS_INFORMATION hijo{};
    QVERIFY(CreateProcessW(nullptr, orden.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &inicio, &hijo));
    CloseHandle(escribir);
    CloseHandle(nada);
    CloseHandle(hijo.hThread);

    DWORD esperando = 0;
    for (int i = 0; i < 6000 && esperando < kBuffer && WaitForSingleObject(hijo.hProcess, 0) == WAIT_TIMEOUT; ++i) {
        QThread::msleep(5);
        if (!PeekNamedPipe(leer, nullptr, 0, nullptr, &esperando, nullptr))
            esperando = 0;
    }
    const bool lleno = esperando >= kBuffer && WaitForSingleObject(hijo.hProcess, 0) == WAIT_TIMEOUT;
    const QByteArray mapas = Modulos(hijo.hProcess);
    QByteArray salida;
    char bloque[65536];
    for (DWORD n = 0; ReadFile(leer, bloque, sizeof bloque, &n, nullptr) && n > 0;)
        salida.append(bloque, int(n));
    CloseHandle(leer);
    DWORD estado = 0;
    QCOMPARE(WaitForSingleObject(hijo.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    QVERIFY(GetExitCodeProcess(hijo.hProcess, &estado));
    CloseHandle(hijo.hProcess);

    QVERIFY2(lleno, qPrintable(QStringLiteral("%1 bytes en el tubo").arg(esperando)));
    QVERIFY2(mapas.contains(kNucleo), mapas.constData());
    QCOMPARE(Graficas(mapas), QStringList());
    QCOMPARE(estado, DWORD(1)); // no TextBox has a KeyPress
    QCOMPARE(salida.count('\n'), 3000);
#else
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
    QVERIFY2(mapas.contains(kNucleo), mapas.constData());
    QCOMPARE(Graficas(mapas), QStringList());
    QVERIFY(WIFEXITED(estado));
    QCOMPARE(WEXITSTATUS(estado), 1); // no TextBox has a KeyPress
    QCOMPARE(salida.count('\n'), 3000);
#endif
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
