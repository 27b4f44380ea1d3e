/*
 * Runs real saves and merges on small form files and then looks at the file system to see whether
 * the target kept its inode, links, owner, mode, attributes and bytes. Slots build their files in
 * a temporary folder or a mounted FAT volume, write through GuardarTexto or FusionarFormulario,
 * and compare the contents and the folder's entries afterwards. Where the write has to come from
 * another user, a helper process does it. Two slots install a process-wide fault hook and must
 * clear it before their checks, since a failing check returns from the slot at once. Slots whose
 * platform, tools or privileges are absent skip themselves.
 */
#include "files/ArchivosDePrueba.h"
#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"
#include "files/Recuperacion.h"
#include "platform/FallosArchivo.h"
#include "platform/LiberacionDiferida.h"
#include "platform/ReemplazoAtomico.h"
#include "support/MontajeFat.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/xattr.h>
#include <unistd.h>
#endif

using namespace quertix;
using namespace quertix::pruebas;
using quertix::archivos::RespaldosPendientes;

// A save or a merge leaves the user's file the same file: its other links, its owner, its
// access lists and attributes; on a volume that keeps no modes it still works; a form that
// grows meanwhile is left alone.
class TstIdentidadArchivo : public QObject {
    Q_OBJECT
private slots:
    void enlaceDuroSigueUnido_data();
    void enlaceDuroSigueUnido();
    void atributosYAcl();
    void otroDuenoYCarpetaPegajosa_data();
    void otroDuenoYCarpetaPegajosa();
    void volumenSinModos();
    void formularioQueCrece();
    void escrituraEnSitioFallidaDevuelveLoViejo();
    void respaldoPendienteSeNombra();
};

namespace {

// Kept as raw bytes with CRLF line ends, because results are compared byte for byte and a merged
// form must still begin with exactly this.
const QByteArray kForm = "VERSION 5.00\r\nBegin VB.Form Form1\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n";

#ifdef Q_OS_WIN
// What says which file a name leads to, as stat's inode and link count do on POSIX (the C
// runtime gives neither on Windows).
struct IdentidadWindows {
    // The fields carry the names used by struct stat, so the same checks compile on both
    // platforms. They stay zero when the file cannot be opened, and a link count of 0 then fails
    // the comparison with 2.
    quint64 st_ino = 0;
    DWORD st_nlink = 0;
};

IdentidadWindows datosDe(const QString& ruta) {
    IdentidadWindows d;
    // An access of 0 asks for metadata only, and full sharing keeps this look from clashing with
    // other open handles.
    const HANDLE h =
        CreateFileW(reinterpret_cast<const wchar_t*>(ruta.utf16()), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info)) {
        // The file index fills 64 bits and the volume serial is folded into the upper half, as <<
        // binds tighter than ^. With index high 1, low 5 and serial 3, the upper half is 1 ^ 3 = 2
        // and the lower half stays 5.
        d.st_ino = (quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow) ^ quint64(info.dwVolumeSerialNumber) << 32;
        d.st_nlink = info.nNumberOfLinks;
    }
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return d;
}

bool enlazar(const QString& existente, const QString& nuevo) {
    // CreateHardLinkW takes the new name first, the reverse of POSIX link().
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(nuevo.utf16()),
                           reinterpret_cast<const wchar_t*>(existente.utf16()), nullptr);
}
#else
struct stat datosDe(const QString& ruta) {
    // Zeroed first, so a failed stat yields zeros rather than leftover stack contents.
    struct stat d {};
    ::stat(QFile::encodeName(ruta).constData(), &d);
    return d;
}

bool enlazar(const QString& existente, const QString& nuevo) {
    return ::link(QFile::encodeName(existente).constData(), QFile::encodeName(nuevo).constData()) == 0;
}
#endif

// One entry for both ways of writing, so that a data row can choose between them with a flag. A
// merge counts as done only when its outcome is Extendido. The reason is handed back in either
// case, for the failure message.
bool escribirUna(bool fusionar, const QString& ruta, const QString& texto, QString* motivo) {
    if (fusionar) {
        const auto r = FusionarFormulario(ruta, texto);
        *motivo = r.motivo;
        return r.desenlace == DesenlaceFusion::Extendido;
    }
    const auto r = GuardarTexto(texto, ruta);
    *motivo = r.motivo;
    return r.ok;
}

} // namespace

void TstIdentidadArchivo::enlaceDuroSigueUnido_data() {
    QTest::addColumn<bool>("fusionar");
    // Both rows write to Form1.frm; only the function called differs.
    QTest::newRow("guardar .txt") << false;
    QTest::newRow("guardar .frm") << true;
}

void TstIdentidadArchivo::enlaceDuroSigueUnido() {
    QFETCH(bool, fusionar);
    QTemporaryDir dir;
    const QString a = dir.filePath("Form1.frm");
    const QString b = dir.filePath("otro-nombre.frm");
    QVERIFY(escribir(a, kForm));
    QVERIFY(enlazar(a, b));
    // Taken before the write: putting a new file under the name would change this number and leave
    // the second name with the old bytes.
    const auto nodo = datosDe(a).st_ino;
    QString motivo;
    QVERIFY2(escribirUna(fusionar, a, "Private Sub x()\r\nEnd Sub", &motivo), qPrintable(motivo));
    // Both names still show one file, with the new bytes.
    QCOMPARE(datosDe(a).st_ino, nodo);
    QCOMPARE(int(datosDe(a).st_nlink), 2);
    QCOMPARE(leer(b), leer(a));
    QVERIFY(leer(a).contains("Private Sub x()"));
    // Only a merge keeps the old form as a prefix; a save replaces the whole content.
    if (fusionar)
        QVERIFY(leer(a).startsWith(kForm));
    // Nothing of the write is left: no temporary beside it, no copy of the old bytes.
    QCOMPARE(entradas(dir.path()), (QStringList{"Form1.frm", "otro-nombre.frm"}));
    // CarpetaRespaldos() takes no folder from the test, so a pending backup left there by
    // something else fails this check too.
    QVERIFY(RespaldosPendientes(QFile::encodeName(CarpetaRespaldos())).empty());
}

void TstIdentidadArchivo::atributosYAcl() {
#ifdef Q_OS_WIN
    QSKIP("atributos extendidos y listas de acceso POSIX (setfacl), que Windows no tiene");
#else
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Form1.frm");
    QVERIFY(escribir(ruta, kForm));
    const QByteArray n = QFile::encodeName(ruta);
    // A Samba share keeps its DOS attributes here.
    if (::setxattr(n.constData(), "user.DOSATTRIB", "0x20", 4, 0) != 0)
        QSKIP("este sistema de archivos no guarda atributos extendidos");
    const QString setfacl = QStandardPaths::findExecutable("setfacl");
    // A missing or refused setfacl only clears this flag. The attribute checks still run, and the
    // slot skips just before the access list part.
    const bool conAcl = !setfacl.isEmpty() && QProcess::execute(setfacl, {"-m", "u:65534:rw", ruta}) == 0;
    QString motivo;
    // Merge and save run one after the other on the same file, so a loss in either one shows in
    // the single reading below.
    QVERIFY2(escribirUna(true, ruta, "' uno", &motivo), qPrintable(motivo));
    QVERIFY2(escribirUna(false, ruta, "' dos", &motivo), qPrintable(motivo));
    char valor[16] = {};
    QCOMPARE(::getxattr(n.constData(), "user.DOSATTRIB", valor, sizeof valor), ssize_t(4));
    // getxattr adds no terminator, so the length is given explicitly.
    QCOMPARE(QByteArray(valor, 4), QByteArray("0x20"));
    if (!conAcl)
        QSKIP("sin setfacl: la lista de acceso no se pudo probar");
    QProcess getfacl;
    getfacl.start(QStandardPaths::findExecutable("getfacl"), {"-c", ruta});
    QVERIFY(getfacl.waitForFinished());
    // getfacl prints names rather than numbers, so this expects uid 65534 to be called nobody.
    QVERIFY2(getfacl.readAllStandardOutput().contains("user:nobody:rw-"), "la lista de acceso se perdió");
#endif
}

void TstIdentidadArchivo::otroDuenoYCarpetaPegajosa_data() {
    QTest::addColumn<bool>("fusionar");
    QTest::addColumn<int>("modoCarpeta");
    QTest::newRow("otro dueño, guardar") << false << 0777;
    QTest::newRow("otro dueño, fusionar") << true << 0777;
    // 01777 is 0777 plus the sticky bit. Without that bit user 65534 could rename a new file over
    // the old one, but the result would then belong to 65534.
    QTest::newRow("carpeta pegajosa, guardar") << false << 01777;
    QTest::newRow("carpeta pegajosa, fusionar") << true << 01777;
}

void TstIdentidadArchivo::otroDuenoYCarpetaPegajosa() {
    // A file of user 4242 that anyone may write, saved by user 65534: it must stay 4242's,
    // and in a sticky folder (where only its owner may rename over it) it must still save.
    QFETCH(bool, fusionar);
    QFETCH(int, modoCarpeta);
#ifdef Q_OS_WIN
    (void)fusionar;
    (void)modoCarpeta;
    QSKIP("dueños POSIX, carpetas pegajosas y setpriv, que Windows no tiene");
#else
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    // Root is needed both to give the file to user 4242 and to start the helper as user 65534.
    if (::geteuid() != 0 || setpriv.isEmpty())
        QSKIP("hace falta ser root (y setpriv) para escribir como otro usuario");
    QTemporaryDir dir;
    // QTemporaryDir creates a folder private to its owner, which user 65534 could not even enter.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(modoCarpeta)) == 0);
    const QString ruta = dir.filePath("Form1.frm");
    QVERIFY(escribir(ruta, kForm));
    const QByteArray n = QFile::encodeName(ruta);
    QVERIFY(::chown(n.constData(), 4242, 4242) == 0 && ::chmod(n.constData(), 0666) == 0);
    QTemporaryDir estado;
    // The helper, running as 65534, needs a state folder it can write to; XDG_STATE_HOME points it
    // here in place of whatever the environment inherited from root would give.
    QVERIFY(::chmod(QFile::encodeName(estado.path()).constData(), 0777) == 0);
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("XDG_STATE_HOME", estado.path());
    p.setProcessEnvironment(entorno);
    // The user is changed for a separate process, so the test itself stays root. Clearing the
    // groups keeps root's supplementary groups from granting extra access.
    p.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", AYUDANTE_ESCRIBIR,
                      fusionar ? "fusionar" : "guardar", ruta, "' de otro"});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QCOMPARE(int(datosDe(ruta).st_uid), 4242);
    QCOMPARE(int(datosDe(ruta).st_gid), 4242);
    // The mask drops the file type bits: a regular file's 0100666 becomes 0666.
    QCOMPARE(int(datosDe(ruta).st_mode & 07777), 0666);
    QVERIFY(leer(ruta).contains("' de otro"));
    QCOMPARE(entradas(dir.path()), QStringList{"Form1.frm"});
#endif
}

void TstIdentidadArchivo::volumenSinModos() {
#ifdef Q_OS_WIN
    QSKIP("un volumen FAT montado con FUSE es cosa de Linux");
#endif
    MontajeFat fat;
    if (!fat.listo())
        QSKIP(qPrintable(fat.porque));
    const QString txt = QDir(fat.punto()).filePath("Resultado.txt");
    const QString frm = QDir(fat.punto()).filePath("Form1.frm");
    QString motivo;
    // The first save creates the file and the second replaces it, so both paths run on this
    // volume.
    QVERIFY2(escribirUna(false, txt, "' nuevo", &motivo), qPrintable(motivo));
    QVERIFY2(escribirUna(false, txt, "' otra vez", &motivo), qPrintable(motivo));
    // A save ends the text with CRLF, while the merge checked below ends with the added text
    // itself.
    QCOMPARE(leer(txt), QByteArray("' otra vez\r\n"));
    QVERIFY(escribir(frm, kForm));
    QVERIFY2(escribirUna(true, frm, "' anexo", &motivo), qPrintable(motivo));
    QVERIFY(leer(frm).startsWith(kForm) && leer(frm).endsWith("' anexo"));
    // A TempForm.txt of the user's, with no mark of ours beside it, is still never touched.
    QVERIFY(escribir(QDir(fat.punto()).filePath("TempForm.txt"), "del usuario"));
    QVERIFY(!escribirUna(true, frm, "' no", &motivo));
    QCOMPARE(leer(QDir(fat.punto()).filePath("TempForm.txt")), QByteArray("del usuario"));
    // FUSE keeps a replaced file that is still open under a hidden name until it closes.
    EsperarLiberaciones();
    QCOMPARE(entradas(fat.punto()), (QStringList{"Form1.frm", "Resultado.txt", "TempForm.txt"}));
}

void TstIdentidadArchivo::formularioQueCrece() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Form1.frm");
    QVERIFY(escribir(ruta, kForm));
    // Another program appends to the form while the merge writes.
    fijarInyectorFallos([&](PasoArchivo paso) {
        // The hook appends 1 << 16 = 65536 bytes at each Escribir step. The final comparison
        // expects them once, so it also relies on the merge reaching that step a single time.
        if (paso == PasoArchivo::Escribir) {
            QFile f(ruta);
            if (f.open(QIODevice::Append))
                f.write(QByteArray(1 << 16, 'x'));
        }
        // Zero lets the step go on normally; a nonzero errno value would make it fail.
        return 0;
    });
    const auto r = FusionarFormulario(ruta, "' anexo");
    // Cleared before any check, because the lambda refers to this slot's locals and must not
    // outlive them.
    fijarInyectorFallos(nullptr);
    QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
    QCOMPARE(r.motivo, QString("el formulario cambió mientras se adicionaba el código; no se modificó"));
    // The other program's bytes must survive, and nothing of the merge may appear before or after
    // them.
    QCOMPARE(leer(ruta), kForm + QByteArray(1 << 16, 'x'));
    QCOMPARE(entradas(dir.path()), QStringList{"Form1.frm"});
}

void TstIdentidadArchivo::escrituraEnSitioFallidaDevuelveLoViejo() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Form1.frm");
    QVERIFY(escribir(ruta, kForm));
    // The second name is what rules out a plain rename, which would separate the two. The old
    // bytes therefore have to be put back into the same file when the write fails.
    QVERIFY(enlazar(ruta, dir.filePath("enlace")));
    // Only the Confirmar step fails, with EIO; the earlier steps run for real.
    fijarInyectorFallos([](PasoArchivo paso) { return paso == PasoArchivo::Confirmar ? EIO : 0; });
    const auto r = GuardarTexto("' nuevo", ruta);
    fijarInyectorFallos(nullptr);
    QVERIFY(!r.ok);
    QCOMPARE(leer(ruta), kForm);
    // Read through the other name as well, to show that the restored bytes are in the shared file
    // and not in a new one.
    QCOMPARE(leer(dir.filePath("enlace")), kForm);
    QCOMPARE(int(datosDe(ruta).st_nlink), 2);
    QVERIFY(RespaldosPendientes(QFile::encodeName(CarpetaRespaldos())).empty());
}

void TstIdentidadArchivo::respaldoPendienteSeNombra() {
    // What a write in place killed half-way leaves: the old bytes, named with their file.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("respaldos")));
    // The layout is a header line, the path of the original, then the old bytes. The path is only
    // reported back, so that file need not exist.
    QVERIFY(escribir(dir.filePath("respaldos/respaldo-abc123"), "Quertix respaldo\n/ruta/de/Form1.frm\nlo viejo"));
    QVERIFY(escribir(dir.filePath("respaldos/otra-cosa"), "nada"));
    // One a running write still holds under the program's lock is no leftover.
    const QString vivo = dir.filePath("respaldos/respaldo-vivo00");
    QVERIFY(escribir(vivo, "Quertix respaldo\n/ruta/de/Form2.frm\nen curso"));
    // The descriptor has to stay open until the listing is done: closing it drops the lock, and
    // this backup would then count as pending too.
    const int cerrojo = archivos::abrirConCerrojo(QFile::encodeName(vivo));
    QVERIFY(cerrojo >= 0);
    const auto r = RespaldosPendientes(QFile::encodeName(dir.filePath("respaldos")));
#ifdef Q_OS_WIN
    ::_close(cerrojo);
#else
    ::close(cerrojo);
#endif
    // Of the three files, otra-cosa is not a backup and respaldo-vivo00 is locked, which leaves
    // one.
    QCOMPARE(r.size(), size_t(1));
    QCOMPARE(r.front().archivo, QString("/ruta/de/Form1.frm"));
    QCOMPARE(r.front().copia, dir.filePath("respaldos/respaldo-abc123"));
}

QTEST_GUILESS_MAIN(TstIdentidadArchivo)
#include "tst_identidad_archivo.moc"
