// The Windows side of the platform, on the system itself (run under Wine by ./test): the replace
// over an existing file and a new one, the temporary's leftovers and their companion lock, the
// refusals in Windows' words, a write in place killed half-way, wide paths, binary mode, and the
// settings in the registry where Visual Basic's SaveSetting keeps them.
#include "platform/AlmacenRegistro.h"
#include "platform/ArchivosSistema.h"
#include "platform/Descriptor.h"
#include "platform/ReemplazoAtomico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

using namespace quertix;
using namespace quertix::archivos;

namespace {

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

ResultadoReemplazo reemplazarCon(const QString& ruta, const QByteArray& bytes, Temporal temporal = Temporal::Oculto,
                                 const QString& temporalFijo = QString()) {
    PedidoReemplazo p;
    p.destino = nativo(ruta);
    p.temporal = temporal;
    p.rutaTemporal = nativo(temporalFijo);
    p.volcar = [&](int fd) { return escribirTodo(fd, bytes.constData(), bytes.size()); };
    return reemplazar(p);
}

QStringList entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TstPlataformaWindows : public QObject {
    Q_OBJECT
private slots:
    void reemplazaYNoDejaNada_data();
    void reemplazaYNoDejaNada();
    void unArchivoAbiertoPorOtroSeReemplaza();
    void soloLecturaSeRechazaConSuMotivo();
    void carpetaNoEsArchivo();
    void restoDeUnaEscrituraMuertaSeQuita();
    void restoDeUnaEscrituraVivaSeRespeta();
    void restoDeOtroProceso_data();
    void restoDeOtroProceso();
    void companiaAjenaOVacia();
    void escrituraEnSitioMuertaDejaSuCopia();
    void lecturaBinariaConRutaAncha();
    void registroComoSaveSetting();
};

void TstPlataformaWindows::reemplazaYNoDejaNada_data() {
    QTest::addColumn<bool>("existe");
    QTest::addColumn<int>("temporal");
    QTest::newRow("un archivo nuevo, temporal oculto") << false << int(Temporal::Oculto);
    QTest::newRow("sobre uno que existe, temporal oculto") << true << int(Temporal::Oculto);
    QTest::newRow("sobre uno que existe, temporal fijo") << true << int(Temporal::Fijo);
    QTest::newRow("sobre uno que existe, temporal propio") << true << int(Temporal::Propio);
}

// CR LF and bytes past 127 arrive as they were: the descriptors are binary, and the temporary is
// closed before it is moved (Windows moves no open file).
void TstPlataformaWindows::reemplazaYNoDejaNada() {
    QFETCH(bool, existe);
    QFETCH(int, temporal);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Código.txt"));
    if (existe)
        escribir(ruta, "viejo\r\n");
    const QByteArray nuevo("Private Sub txtA_KeyPress(KeyAscii As Integer)\r\n\xf1\r\nEnd Sub\r\n");
    const ResultadoReemplazo r =
        reemplazarCon(ruta, nuevo, Temporal(temporal), carpeta.filePath(QStringLiteral("TempForm.txt")));
    QVERIFY2(r.hecho(), qPrintable(r.motivo + QString::number(r.error)));
    QCOMPARE(leer(ruta), nuevo);
    QCOMPARE(entradas(carpeta.path()), QStringList{QStringLiteral("Código.txt")});
    // Again over the new one: the second replace meets the file the first one put there.
    QVERIFY(reemplazarCon(ruta, "otra vez\r\n", Temporal(temporal), carpeta.filePath(QStringLiteral("TempForm.txt")))
                .hecho());
    QCOMPARE(leer(ruta), QByteArray("otra vez\r\n"));
    QCOMPARE(entradas(carpeta.path()), QStringList{QStringLiteral("Código.txt")});
}

// A reader that shares the file (as editors and Visual Basic do) does not stop the replace.
void TstPlataformaWindows::unArchivoAbiertoPorOtroSeReemplaza() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Form1.frm"));
    escribir(ruta, "viejo");
    const HANDLE otro =
        CreateFileW(reinterpret_cast<const wchar_t*>(ruta.utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(otro != INVALID_HANDLE_VALUE);
    const ResultadoReemplazo r = reemplazarCon(ruta, "nuevo");
    CloseHandle(otro);
    QVERIFY2(r.hecho(), qPrintable(r.motivo + QString::number(r.error)));
    QCOMPARE(leer(ruta), QByteArray("nuevo"));
}

void TstPlataformaWindows::soloLecturaSeRechazaConSuMotivo() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Form1.frm"));
    escribir(ruta, "viejo");
    QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(ruta.utf16()), FILE_ATTRIBUTE_READONLY));
    const ResultadoReemplazo r = reemplazarCon(ruta, "nuevo");
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(ruta.utf16()), FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(r.motivo, QStringLiteral("el archivo es de solo lectura"));
    QCOMPARE(leer(ruta), QByteArray("viejo"));
    QCOMPARE(entradas(carpeta.path()), QStringList{QStringLiteral("Form1.frm")});
}

void TstPlataformaWindows::carpetaNoEsArchivo() {
    QTemporaryDir carpeta;
    QVERIFY(QDir(carpeta.path()).mkdir(QStringLiteral("Form1.frm")));
    const ResultadoReemplazo r = reemplazarCon(carpeta.filePath(QStringLiteral("Form1.frm")), "nuevo");
    QCOMPARE(r.motivo, QStringLiteral("la ruta es una carpeta, no un archivo"));
    struct stat datos {};
    QCOMPARE(datosDe(nativo(carpeta.filePath(QStringLiteral("Form1.frm/"))), datos), 0);
    QVERIFY(S_ISDIR(datos.st_mode));
}

// A killed write leaves its temporary and the companion, unlocked: the next write there clears
// both, and leaves the user's own ".quertix-" file (no companion) alone.
void TstPlataformaWindows::restoDeUnaEscrituraMuertaSeQuita() {
    QTemporaryDir carpeta;
    escribir(carpeta.filePath(QStringLiteral(".quertix-abc123")), "a medias");
    escribir(carpeta.filePath(QStringLiteral(".quertix-marca-.quertix-abc123")), "Quertix 999 OTRA\n");
    escribir(carpeta.filePath(QStringLiteral(".quertix-zzz999")), "del usuario");
    QVERIFY(reemplazarCon(carpeta.filePath(QStringLiteral("A.txt")), "x").hecho());
    QCOMPARE(entradas(carpeta.path()), (QStringList{QStringLiteral(".quertix-zzz999"), QStringLiteral("A.txt")}));
}

// One whose writer still runs (its companion locked) is neither removed nor written over.
void TstPlataformaWindows::restoDeUnaEscrituraVivaSeRespeta() {
    QTemporaryDir carpeta;
    const QString fijo = carpeta.filePath(QStringLiteral("TempForm.txt"));
    Marca marca;
    const int fd = crearMarcado(nativo(fijo), marca);
    QVERIFY(fd >= 0);
    QVERIFY(!marca.compania.isEmpty());
    QCOMPARE(quitarRestoAbandonado(nativo(fijo)), Resto::EnUso);
    const ResultadoReemplazo r =
        reemplazarCon(carpeta.filePath(QStringLiteral("Form1.frm")), "x", Temporal::Fijo, fijo);
    QCOMPARE(r.error, EEXIST);
    QCOMPARE(r.resto, Resto::EnUso);
    ::_close(fd);
    quitarCompania(marca);
    // Its writer gone, the name is free again.
    QCOMPARE(quitarRestoAbandonado(nativo(fijo)), Resto::SinMarca);
}

void TstPlataformaWindows::restoDeOtroProceso_data() {
    QTest::addColumn<int>("temporal");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("el temporal oculto de un guardado") << int(Temporal::Oculto) << QStringLiteral(".quertix-abc123");
    QTest::newRow("el TempForm.txt de una fusión") << int(Temporal::Fijo) << QStringLiteral("TempForm.txt");
}

// The writer is another process (this program run again), holding its companion's lock: while
// it runs its file is left alone; killed (TerminateProcess, no clean-up), the next write there
// clears both.
void TstPlataformaWindows::restoDeOtroProceso() {
    QFETCH(int, temporal);
    QFETCH(QString, nombre);
    QTemporaryDir carpeta;
    const QString resto = carpeta.filePath(nombre);
    const QString fijo = carpeta.filePath(QStringLiteral("TempForm.txt"));
    const QString destino = carpeta.filePath(QStringLiteral("Form1.frm"));
    QProcess escritor;
    escritor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sostener-marca"), resto});
    // Killed whatever the outcome: a failed check leaves no writer running.
    const auto matar = qScopeGuard([&] {
        escritor.kill();
        escritor.waitForFinished(20000);
    });
    QVERIFY(escritor.waitForReadyRead(20000));
    QCOMPARE(escritor.readLine().trimmed(), QByteArray("listo"));
    const QString compania = carpeta.filePath(QStringLiteral(".quertix-marca-") + nombre);
    const QStringList conElResto = QStringList{compania, resto, destino};

    const ResultadoReemplazo vivo = reemplazarCon(destino, "uno", Temporal(temporal), fijo);
    if (Temporal(temporal) == Temporal::Fijo) {
        QCOMPARE(vivo.error, EEXIST);
        QCOMPARE(vivo.resto, Resto::EnUso);
    } else {
        QVERIFY2(vivo.hecho(), qPrintable(vivo.motivo + QString::number(vivo.error)));
    }
    for (const QString& ruta : conElResto.first(2))
        QVERIFY2(QFile::exists(ruta), qPrintable(ruta));

    escritor.kill();
    QVERIFY(escritor.waitForFinished(20000));
    const ResultadoReemplazo muerto = reemplazarCon(destino, "dos", Temporal(temporal), fijo);
    QVERIFY2(muerto.hecho(), qPrintable(muerto.motivo + QString::number(muerto.error)));
    QCOMPARE(leer(destino), QByteArray("dos"));
    QCOMPARE(entradas(carpeta.path()), QStringList{QStringLiteral("Form1.frm")});
}

// A file with a companion's name that is not ours stays, and so does the file beside it; an
// empty companion whose file never came (a write killed just after making it) is cleared.
void TstPlataformaWindows::companiaAjenaOVacia() {
    QTemporaryDir carpeta;
    const QString fijo = carpeta.filePath(QStringLiteral("TempForm.txt"));
    escribir(fijo, "del usuario");
    escribir(carpeta.filePath(QStringLiteral(".quertix-marca-TempForm.txt")), "mis notas");
    escribir(carpeta.filePath(QStringLiteral(".quertix-marca-.quertix-qqq111")), QByteArray());
    const ResultadoReemplazo r =
        reemplazarCon(carpeta.filePath(QStringLiteral("Form1.frm")), "x", Temporal::Fijo, fijo);
    QCOMPARE(r.error, EEXIST);
    QCOMPARE(r.resto, Resto::SinMarca);
    QVERIFY(reemplazarCon(carpeta.filePath(QStringLiteral("Form1.frm")), "x").hecho());
    QCOMPARE(leer(fijo), QByteArray("del usuario"));
    QCOMPARE(leer(carpeta.filePath(QStringLiteral(".quertix-marca-TempForm.txt"))), QByteArray("mis notas"));
    QCOMPARE(entradas(carpeta.path()), (QStringList{QStringLiteral(".quertix-marca-TempForm.txt"),
                                                    QStringLiteral("Form1.frm"), QStringLiteral("TempForm.txt")}));
}

// A file with a second hard link is written in place, after a copy of its old bytes held under
// the program's lock (LockFileEx) by its writer, here another process: while it runs the copy is
// nobody's leftover; killed half-way (TerminateProcess), the copy is named with its file.
void TstPlataformaWindows::escrituraEnSitioMuertaDejaSuCopia() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Form1.frm"));
    const QString otro = carpeta.filePath(QStringLiteral("otro.frm"));
    const QString respaldos = carpeta.filePath(QStringLiteral("respaldos"));
    escribir(ruta, "lo viejo, entero");
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t*>(otro.utf16()),
                            reinterpret_cast<const wchar_t*>(ruta.utf16()), nullptr));
    QProcess escritor;
    escritor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escribir-en-sitio"), ruta, respaldos});
    const auto matar = qScopeGuard([&] {
        escritor.kill();
        escritor.waitForFinished(20000);
    });
    QVERIFY(escritor.waitForReadyRead(20000));
    QCOMPARE(escritor.readLine().trimmed(), QByteArray("listo"));
    // The other name sees the half-written bytes: the file itself is being written.
    QVERIFY(leer(otro).startsWith("a medias"));
    QVERIFY(RespaldosPendientes(nativo(respaldos)).empty());

    escritor.kill();
    QVERIFY(escritor.waitForFinished(20000));
    const std::vector<RespaldoPendiente> quedan = RespaldosPendientes(nativo(respaldos));
    QCOMPARE(quedan.size(), size_t(1));
    QCOMPARE(quedan.front().archivo, ruta);
    QVERIFY(quedan.front().copia.startsWith(respaldos + QStringLiteral("/respaldo-")));
    QCOMPARE(leer(quedan.front().copia), "Quertix respaldo\n" + nativo(ruta) + "\nlo viejo, entero");
}

void TstPlataformaWindows::lecturaBinariaConRutaAncha() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Ñandú ω.frm"));
    escribir(ruta, "uno\r\ndos\r\n\x1a tres");
    const int fd = abrirParaLeer(nativo(ruta));
    QVERIFY(fd >= 0);
    QByteArray bytes;
    QCOMPARE(descriptor::leerTodo(fd, bytes, 0), 0);
    ::_close(fd);
    QCOMPARE(bytes, QByteArray("uno\r\ndos\r\n\x1a tres"));
    QVERIFY(abrirParaLeer(nativo(carpeta.filePath(QStringLiteral("no está.frm")))) < 0);
    QCOMPARE(errno, ENOENT);
}

void TstPlataformaWindows::registroComoSaveSetting() {
    const QString raiz = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quertix\\Pruebas\\tst_plataforma_windows");
    QSettings(raiz, QSettings::NativeFormat).remove(QString());
    AlmacenRegistro almacen(raiz);
    QCOMPARE(almacen.leer(QStringLiteral("quertix"), QStringLiteral("txtResultado"), QStringLiteral("Font")),
             QString());
    QVERIFY(almacen.escribir(QStringLiteral("quertix"), QStringLiteral("txtResultado"), QStringLiteral("Font"),
                             QStringLiteral("Courier New ñ")));
    QCOMPARE(almacen.leer(QStringLiteral("quertix"), QStringLiteral("txtResultado"), QStringLiteral("Font")),
             QStringLiteral("Courier New ñ"));
    // Where SaveSetting puts it: a string value under <app>\<section>.
    HKEY clave = nullptr;
    QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER,
                           L"Software\\Quertix\\Pruebas\\tst_plataforma_windows\\quertix\\txtResultado", 0, KEY_READ,
                           &clave),
             LONG(ERROR_SUCCESS));
    DWORD tipo = 0;
    wchar_t valor[64] = {};
    DWORD largo = sizeof valor;
    QCOMPARE(RegQueryValueExW(clave, L"Font", nullptr, &tipo, reinterpret_cast<LPBYTE>(valor), &largo),
             LONG(ERROR_SUCCESS));
    RegCloseKey(clave);
    QCOMPARE(tipo, DWORD(REG_SZ));
    QCOMPARE(QString::fromWCharArray(valor), QStringLiteral("Courier New ñ"));
    QSettings(raiz, QSettings::NativeFormat).remove(QString());
}

namespace {

// Run again by restoDeOtroProceso as the writer of another process: makes the marked file and
// holds it until it is killed.
int sostenerMarca(const char* ruta) {
    Marca marca;
    const int fd = crearMarcado(QByteArray(ruta), marca);
    if (fd < 0 || marca.compania.isEmpty())
        return 1;
    std::printf("listo\n");
    std::fflush(stdout);
    for (;;)
        Sleep(1000);
}

// Run again by escrituraEnSitioMuertaDejaSuCopia as a writer in place of another process: writes
// part of the new content into the file and stops there until it is killed.
int escribirEnSitioAMedias(const char* ruta, const char* respaldos) {
    PedidoReemplazo p;
    p.destino = QByteArray(ruta);
    p.carpetaRespaldo = QByteArray(respaldos);
    p.volcar = [](int fd) {
        if (const int e = escribirTodo(fd, "a medias", 8))
            return e;
        std::printf("listo\n");
        std::fflush(stdout);
        for (;;)
            Sleep(1000);
        return 0;
    };
    (void)reemplazar(p);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--sostener-marca") == 0)
        return sostenerMarca(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--escribir-en-sitio") == 0)
        return escribirEnSitioAMedias(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TstPlataformaWindows prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_plataforma_windows.moc"
