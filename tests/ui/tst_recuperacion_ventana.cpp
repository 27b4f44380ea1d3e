#include "ui/VentanaPrueba.h"

#include "files/Recuperacion.h"
#include "ui/CajaTextoRica.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#ifdef Q_OS_WIN
#include <QScopeGuard>
#include <QSettings>

#include <atomic>

#include <windows.h>
#endif

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// The recovery files a folder holds.
QStringList recuperaciones(const QString& carpeta) {
    return QDir(carpeta).entryList({"sin-guardar-*.recuperacion"}, QDir::Files, QDir::Name);
}

std::optional<CopiaRecuperacion> leerUnica(const QString& carpeta) {
    const QStringList r = recuperaciones(carpeta);
    if (r.size() != 1)
        return std::nullopt;
    QFile f(carpeta + "/" + r.first());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return LeerRecuperacion(f.readAll());
}

// One handler, for a preset set (without one, Generate asks about a read-only box first).
void generar(VentanaPrueba& v, const QString& nombre) {
    v.hijo<QLineEdit>("txtNombre")->setText(nombre);
    v.w->panel().elegirTipo(1);
    v.w->cmdGenerar_Click();
}

// The window, with its recovery folder and the answers to its first questions given before it
// starts (the recovery question comes as soon as it is up).
struct Arranque {
    QTemporaryDir carpeta;
    std::shared_ptr<DialogosFalsos> dialogos = std::make_shared<DialogosFalsos>();
    std::unique_ptr<frmQuertix> w;

    Arranque(const QString& estado, std::deque<Respuesta> respuestas) {
        dialogos->respuestas = std::move(respuestas);
        Servicios s;
        s.dialogos = dialogos;
        s.sonido = std::make_shared<ReproductorFalso>();
        s.almacen = std::make_shared<AlmacenMemoria>();
        s.carpetaPrograma = carpeta.path();
        s.nombreAplicacion = "quertix-prueba";
        s.carpetaRecuperacion = estado;
        w = std::make_unique<frmQuertix>(s);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Arranque() {
        if (w)
            w->estado().bGuardado = true;
    }
};

#ifdef Q_OS_WIN
// A console of the test's own, which the program started from it shares, as one started from a
// console window does. Run with its output taken by another program, the test has none that
// works, and makes one.
bool consolaPropia() {
    DWORD procesos[1];
    if (GetConsoleProcessList(procesos, 1) > 0)
        return true;
    FreeConsole();
    return AllocConsole();
}

// Wine says so through an export of its own.
bool bajoWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A console's Ctrl+C or Ctrl+Break reaches every program of the console, the test too: while
// one is sent, the test lets it pass by, and counts it.
std::atomic<int> g_sucesosRecibidos{0};
BOOL WINAPI dejarPasar(DWORD suceso) {
    if (suceso != CTRL_C_EVENT && suceso != CTRL_BREAK_EVENT)
        return FALSE;
    ++g_sucesosRecibidos;
    return TRUE;
}
#endif

} // namespace

class TstRecuperacionVentana : public QObject {
    Q_OBJECT
private slots:
    void sigueAlPanel();
    void cerrarDecideLaRecuperacion_data();
    void cerrarDecideLaRecuperacion();
    void senalCierraEnOrden_data();
    void senalCierraEnOrden();
    void ofrecidaAlArrancar_data();
    void ofrecidaAlArrancar();
    void noSeOfreceLaDeUnaVentanaAbierta();
    void copiaAnticuadaDiceDeCuandoEs();
    void unLectorSoloRetrasaLaCopia();
};

// Generated code reaches the file a short while later; a save takes it away, more code brings
// it back, and clearing the pane takes it away again.
void TstRecuperacionVentana::sigueAlPanel() {
    VentanaPrueba v;
    const QString estado = v.carpeta.filePath("estado");
    generar(v, "txtPrecio");
    generar(v, "txtCantidad");
    QTRY_VERIFY(leerUnica(estado).has_value());
    const CopiaRecuperacion copia = *leerUnica(estado);
    QCOMPARE(copia.texto, v.w->findChild<CajaTextoRica*>("txtResultado")->texto());
    QVERIFY(copia.texto.contains("txtCantidad_KeyPress"));
    QCOMPARE(copia.nombres, (QStringList{"txtprecio", "txtcantidad"}));

    v.dialogos->archivos.push_back(v.carpeta.filePath("r.txt"));
    v.w->despachar(v.w->boton(11)); // Guardar .txt
    QTRY_COMPARE(recuperaciones(estado), QStringList());

    generar(v, "txtTotal");
    QTRY_VERIFY(leerUnica(estado).has_value());
    v.dialogos->respuestas.push_back(Respuesta::No); // do not save before clearing
    v.w->despachar(v.w->boton(9));                   // Limpiar
    QTRY_COMPARE(recuperaciones(estado), QStringList());
    QVERIFY(v.dialogos->agotado());
}

// Closing with the question answered No (or after saving) leaves nothing for the next start;
// Cancel keeps the window, and the file.
void TstRecuperacionVentana::cerrarDecideLaRecuperacion_data() {
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("queda");
    QTest::newRow("No") << int(Respuesta::No) << false;
    QTest::newRow("Cancelar") << int(Respuesta::Cancelar) << true;
}

void TstRecuperacionVentana::cerrarDecideLaRecuperacion() {
    QFETCH(int, respuesta);
    QFETCH(bool, queda);
    VentanaPrueba v;
    const QString estado = v.carpeta.filePath("estado");
    generar(v, "txtPrecio");
    QTRY_VERIFY(leerUnica(estado).has_value());
    v.dialogos->respuestas.push_back(Respuesta(respuesta));
    v.w->close();
    // Without waiting for the timer: the close itself settles the file.
    QCOMPARE(recuperaciones(estado).size(), queda ? 1 : 0);
    QCOMPARE(v.w->isVisible(), queda);
}

// SIGTERM, SIGHUP and SIGINT end the real program in order, also while a box waits for an
// answer, and so does a loop told to end without a close: the settings are written, the
// unsaved pane is in the recovery file, and the exit status says which signal it was.
void TstRecuperacionVentana::senalCierraEnOrden_data() {
    QTest::addColumn<int>("senal"); // 0: none, the loop is told to end, as at a session's end
    QTest::addColumn<QString>("modo");
#ifdef Q_OS_WIN
    // What the console sends: Ctrl+Break (or the console's close) is the program's SIGTERM,
    // Ctrl+C its SIGINT.
    QTest::addColumn<int>("suceso");
    QTest::newRow("Ctrl+Break") << int(SIGTERM) << "" << int(CTRL_BREAK_EVENT);
    QTest::newRow("cierre de la consola") << int(SIGTERM) << "" << int(CTRL_CLOSE_EVENT);
    QTest::newRow("Ctrl+C") << int(SIGINT) << "" << int(CTRL_C_EVENT);
    QTest::newRow("Ctrl+C con la pregunta del cierre abierta") << int(SIGINT) << "pregunta" << int(CTRL_C_EVENT);
    QTest::newRow("el bucle termina sin cierre") << 0 << "fin" << -1;
#else
    QTest::newRow("SIGTERM") << int(SIGTERM) << "";
    QTest::newRow("SIGHUP") << int(SIGHUP) << "";
    QTest::newRow("SIGINT") << int(SIGINT) << "";
    QTest::newRow("SIGTERM con la pregunta del cierre abierta") << int(SIGTERM) << "pregunta";
    QTest::newRow("el bucle termina sin cierre") << 0 << "fin";
#endif
}

void TstRecuperacionVentana::senalCierraEnOrden() {
    QFETCH(int, senal);
    QFETCH(QString, modo);
#ifdef Q_OS_WIN
    QFETCH(int, suceso);
    if (suceso == int(CTRL_CLOSE_EVENT))
        QSKIP("Windows manda el cierre de la consola solo cuando el usuario la cierra: ningún otro proceso "
              "puede enviarlo");
    if (suceso == int(CTRL_BREAK_EVENT) && bajoWine())
        QSKIP("Wine no entrega Ctrl+Break a los programas de una consola, solo Ctrl+C");
#endif
    QTemporaryDir casa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("HOME", casa.path());
    entorno.insert("XDG_CONFIG_HOME", casa.filePath("config"));
    entorno.insert("XDG_STATE_HOME", casa.filePath("state"));
    QProcess p;
    p.setProcessEnvironment(entorno);
#ifdef Q_OS_WIN
    // Windows keeps the settings in the registry and the copy in the user's local data, whatever
    // the environment says: the run's own files are told there by its process number.
    const QString ajustes = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings";
    QSettings(ajustes, QSettings::NativeFormat).remove("ayudante_ventana");
    QVERIFY(consolaPropia());
    // On the test's console, even where that console has no window.
    p.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* a) { a->flags &= ~DWORD(CREATE_NO_WINDOW); });
#endif
    p.start(AYUDANTE_VENTANA, modo.isEmpty() ? QStringList{} : QStringList{modo});
    QVERIFY(p.waitForStarted(20000));
    QVERIFY2(p.waitForReadyRead(60000), qPrintable(p.readAllStandardError()));
#ifdef Q_OS_WIN
    const qint64 pid = p.processId();
    const QString datos = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + "/quertix";
    const QString prefijo = QString("sin-guardar-%1-").arg(pid);
    const auto dejadosEnDatos = [&] {
        return QDir(datos).entryList({prefijo + "*"},
                                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    // Whatever happens below, nothing of this run stays in the user's folder.
    const auto limpiar = qScopeGuard([&] {
        for (const QString& n : dejadosEnDatos())
            QFile::remove(datos + "/" + n);
    });
    if (suceso >= 0) {
        const int antes = g_sucesosRecibidos.load();
        QVERIFY(SetConsoleCtrlHandler(dejarPasar, TRUE));
        const bool enviado = GenerateConsoleCtrlEvent(DWORD(suceso), 0);
        const DWORD error = GetLastError();
        // Taken away only once the test has had its own.
        QTRY_VERIFY(!enviado || g_sucesosRecibidos.load() > antes);
        SetConsoleCtrlHandler(dejarPasar, FALSE);
        QVERIFY2(enviado, qPrintable(QString::number(error)));
    }
    QVERIFY(p.waitForFinished(20000));
#else
    if (senal)
        ::kill(static_cast<pid_t>(p.processId()), senal);
    QVERIFY(p.waitForFinished(20000));
#endif
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), senal ? 128 + senal : 0);

#ifdef Q_OS_WIN
    const QStringList dejados = dejadosEnDatos();
    // Nothing else of the run is left in the state folder: the lock went with it.
    QCOMPARE(dejados.size(), 1);
    QVERIFY2(dejados.first().endsWith(".recuperacion"), qPrintable(dejados.first()));
    // Taken out of the user's folder, into one of the test's own, for the next start below.
    QVERIFY(QDir().mkpath(casa.filePath("state/quertix")));
    QVERIFY(QFile::rename(datos + "/" + dejados.first(), casa.filePath("state/quertix/" + dejados.first())));
    QVERIFY(QSettings(ajustes + "\\ayudante_ventana", QSettings::NativeFormat).childGroups().contains("txtResultado"));
#endif
    const auto copia = leerUnica(casa.filePath("state/quertix"));
    QVERIFY(copia.has_value());
    QVERIFY(copia->texto.contains("Private Sub txtPrecio_KeyPress(KeyAscii As Integer)"));
    QCOMPARE(copia->nombres, QStringList{"txtprecio"});
#ifndef Q_OS_WIN
    QFile ajustes(casa.filePath("config/Quertix/ayudante_ventana.ini"));
    QVERIFY(ajustes.open(QIODevice::ReadOnly));
    QVERIFY(ajustes.readAll().contains("[txtResultado]"));
    // Nothing else of the run is left in the state folder: the lock went with it.
    QCOMPARE(QDir(casa.filePath("state/quertix")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             recuperaciones(casa.filePath("state/quertix")));
#endif

    // And the next start gives it back.
    Arranque siguiente(casa.filePath("state/quertix"), {Respuesta::Si});
    QTRY_COMPARE(siguiente.dialogos->mensajes.size(), 1);
    QCOMPARE(siguiente.w->findChild<CajaTextoRica*>("txtResultado")->texto(), copia->texto);
    QCOMPARE(siguiente.w->estado().nombres().elementos(), QStringList{"txtprecio"});
}

// At the next start the question comes (Atención, Yes first). Yes: the pane and the names are
// back, unsaved, and held by the new run's own file; No: the file is gone.
void TstRecuperacionVentana::ofrecidaAlArrancar_data() {
    QTest::addColumn<int>("respuesta");
    QTest::newRow("Sí") << int(Respuesta::Si);
    QTest::newRow("No") << int(Respuesta::No);
}

void TstRecuperacionVentana::ofrecidaAlArrancar() {
    QFETCH(int, respuesta);
    QTemporaryDir estado;
    const CopiaRecuperacion dejada{"Private Sub txtPrecio_KeyPress(KeyAscii As Integer)\r\nEnd Sub",
                                   {"txtprecio", "txtcantidad"}};
    {
        GuardianRecuperacion anterior(estado.path());
        anterior.guardar(dejada);
        QVERIFY(anterior.esperar());
    }
    const QString archivoAnterior = recuperaciones(estado.path()).value(0);
    QVERIFY(!archivoAnterior.isEmpty());

    Arranque a(estado.path(), {Respuesta(respuesta)});
    QTRY_COMPARE(a.dialogos->mensajes.size(), 1);
    const Mensaje& m = a.dialogos->mensajes.first();
    QCOMPARE(m.titulo, QString::fromUtf16(u"Atención"));
    QCOMPARE(m.texto, QString::fromUtf16(u"Quertix se cerró sin guardar el código generado.\r\n¿Desea recuperarlo?"));
    QCOMPARE(m.botones, Botones::SiNo);
    QCOMPARE(m.predeterminado, Respuesta::Si);

    QVERIFY(!recuperaciones(estado.path()).contains(archivoAnterior));
    auto* panel = a.w->findChild<CajaTextoRica*>("txtResultado");
    if (respuesta == int(Respuesta::Si)) {
        QCOMPARE(panel->texto(), dejada.texto);
        QCOMPARE(a.w->estado().sCodigo, dejada.texto);
        QVERIFY(!a.w->estado().bGuardado);
        QCOMPARE(a.w->estado().nombres().elementos(), dejada.nombres);
        QCOMPARE(leerUnica(estado.path()), std::optional<CopiaRecuperacion>(dejada));
        // A name already generated is still refused.
        a.w->findChild<QLineEdit*>("txtNombre")->setText("txtCantidad");
        a.w->panel().elegirTipo(1);
        a.dialogos->respuestas.push_back(Respuesta::Aceptar);
        a.w->cmdGenerar_Click();
        QCOMPARE(a.dialogos->mensajes.size(), 2);
    } else {
        QCOMPARE(panel->texto(), QString());
        QCOMPARE(recuperaciones(estado.path()), QStringList());
    }
}

// Two windows of the program at once: the second does not offer the first one's unsaved pane.
void TstRecuperacionVentana::noSeOfreceLaDeUnaVentanaAbierta() {
    QTemporaryDir estado;
    VentanaPrueba primera({}, {}, estado.path());
    generar(primera, "txtPrecio");
    QTRY_VERIFY(leerUnica(estado.path()).has_value());
    Arranque segunda(estado.path(), {});
    QTest::qWait(50);
    QCOMPARE(segunda.dialogos->mensajes.size(), 0);
    QVERIFY(leerUnica(estado.path()).has_value());
}

// A copy older than the pane was (what came after it could not be written) does not pass for
// the whole work: the question says when it was written and why the rest is missing. Yes still
// brings it back.
void TstRecuperacionVentana::copiaAnticuadaDiceDeCuandoEs() {
    QTemporaryDir estado;
    const CopiaRecuperacion dejada{"Private Sub txtPrecio_KeyPress(KeyAscii As Integer)\r\nEnd Sub", {"txtprecio"}};
    {
        GuardianRecuperacion anterior(estado.path());
        anterior.guardar(dejada);
        QVERIFY(anterior.esperar());
        // What the run leaves when a later write fails: its copy without the owner's write bit.
        QVERIFY(QFile::setPermissions(anterior.ruta(), QFileDevice::ReadOwner));
    }
    const QString archivo = estado.filePath(recuperaciones(estado.path()).value(0));
    const QDateTime momento = QFileInfo(archivo).lastModified();
    Arranque a(estado.path(), {Respuesta::Si});
    QTRY_COMPARE(a.dialogos->mensajes.size(), 1);
    const Mensaje& m = a.dialogos->mensajes.first();
    QCOMPARE(m.titulo, QString::fromUtf16(u"Atención"));
    QCOMPARE(m.texto, QString::fromUtf16(u"Quertix se cerró sin guardar el código generado.\r\n"
                                         u"La copia que se pudo guardar es del %1 a las %2: el código generado "
                                         u"después no se guardó porque la carpeta de estado estaba llena o no se "
                                         u"podía escribir en ella.\r\n¿Desea recuperar esa copia?")
                          .arg(momento.toString("dd/MM/yyyy"), momento.toString("HH:mm:ss")));
    QCOMPARE(m.botones, Botones::SiNo);
    QCOMPARE(m.predeterminado, Respuesta::Si);
    QCOMPARE(a.w->findChild<CajaTextoRica*>("txtResultado")->texto(), dejada.texto);
}

// What a random walk over the window met on Windows: its look at the recovery copy held the file open
// at the moment the window put a newer copy in its place. Windows renames over no open file, and
// that write failed, which left the copy behind the unsaved pane until the next change. Someone
// reading the copy (an indexer, a scanner, a look of the user's) may only make it come later.
void TstRecuperacionVentana::unLectorSoloRetrasaLaCopia() {
    VentanaPrueba v;
    const QDir estado(v.carpeta.filePath("estado"));
    const CajaTextoRica* panel = v.hijo<CajaTextoRica>("txtResultado");
    QVERIFY(panel);
    const auto copia = [&] {
        const QStringList r = estado.entryList({"sin-guardar-*.recuperacion"}, QDir::Files);
        QFile f(estado.filePath(r.value(0)));
        return r.size() == 1 && f.open(QIODevice::ReadOnly) ? LeerRecuperacion(f.readAll()) : std::nullopt;
    };
    const auto alDia = [&] {
        const auto c = copia();
        return c && c->texto == panel->texto();
    };
    const auto generar = [&](const QString& nombre) {
        v.hijo<QLineEdit>("txtNombre")->setText(nombre);
        v.w->panel().elegirTipo(1);
        v.w->cmdGenerar_Click();
    };
    generar("txtPrecio");
    QTRY_VERIFY(alDia());

    QFile lector(estado.filePath(estado.entryList({"sin-guardar-*.recuperacion"}, QDir::Files).value(0)));
    QVERIFY(lector.open(QIODevice::ReadOnly));
    generar("txtCantidad");
    // Held until the window is putting the new copy in place (its new file written beside the
    // copy), has said it could not, or is done; then a moment more.
    const QString nueva = lector.fileName().chopped(int(qstrlen(".recuperacion"))) + ".nuevo";
    QVERIFY(QTest::qWaitFor(
        [&] { return QFileInfo::exists(nueva) || !v.w->statusBar()->currentMessage().isEmpty() || alDia(); }, 5000));
    QTest::qWait(100);
    lector.close();
    QTRY_VERIFY_WITH_TIMEOUT(alDia(), 5000);
    QCOMPARE(copia()->nombres, (QStringList{"txtprecio", "txtcantidad"}));
    QCOMPARE(v.w->statusBar()->currentMessage(), QString());
}

QTEST_MAIN(TstRecuperacionVentana)
#include "tst_recuperacion_ventana.moc"
