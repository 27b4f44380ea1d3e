/*
 * Each test builds a request with pedidoCon, adjusts how the temporary, links or permissions are
 * handled, and passes it to reemplazar inside a fresh temporary folder. The new content comes from
 * the request's volcar callback, which receives a descriptor and returns 0 or an error code. The
 * tests then compare the reported result with what is on disk: the target's bytes and, where it
 * matters, the folder's listing, its mode or whether a link is still a link.
 */
#include "platform/ReemplazoAtomico.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#ifndef Q_OS_WIN
#include <sys/xattr.h>
#include <unistd.h>
#endif

using namespace quertix;
using namespace quertix::archivos;

// The one replace protocol with each of the temporaries its writers ask for: what ends at the
// target, what is left beside it, and what is refused. The save, the merge, the recovery copy
// and the settings store test their own use of it.
class TstReemplazoAtomico : public QObject {
    Q_OBJECT
private slots:
    void temporales_data();
    void temporales();
    void fijoNoPisaLoAjeno();
    void sinSeguirEnlacesReemplazaElEnlace();
    void volcadoFallidoNoDejaNada();
};

namespace {

// A file that cannot be opened gives a marker text, so a missing target is not mistaken for an
// empty one.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// A failed QVERIFY here returns only from this helper; the calling test is marked as failed but
// goes on running.
void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

PedidoReemplazo pedidoCon(const QString& destino, const QByteArray& bytes) {
    PedidoReemplazo p;
    p.destino = QFile::encodeName(destino);
    // The bytes are captured by value because the callback runs later, inside reemplazar, when the
    // reference parameter may no longer be valid.
    p.volcar = [bytes](int fd) { return escribirTodo(fd, bytes.constData(), bytes.size()); };
    return p;
}

} // namespace

// The temporary's kind travels as an int and is cast back in the test. Modes are octal: the old
// file is set to 0640, so 0640 in a row means the mode was kept, and 0600 means it came from the
// request.
void TstReemplazoAtomico::temporales_data() {
    QTest::addColumn<int>("temporal");
    QTest::addColumn<bool>("conservar");
    QTest::addColumn<int>("modoEsperado");
    QTest::newRow("oculto: guarda los permisos del anterior") << int(Temporal::Oculto) << true << 0640;
    QTest::newRow("fijo: guarda los permisos del anterior") << int(Temporal::Fijo) << true << 0640;
    QTest::newRow("propio: solo para su dueno") << int(Temporal::Propio) << false << 0600;
}

void TstReemplazoAtomico::temporales() {
    QFETCH(int, temporal);
    QFETCH(bool, conservar);
    QFETCH(int, modoEsperado);
    QTemporaryDir dir;
    const QString destino = dir.filePath("destino.txt");
    escribir(destino, "viejo");
#ifndef Q_OS_WIN
    // Set explicitly so that the starting mode does not depend on the process's umask.
    QVERIFY(::chmod(QFile::encodeName(destino).constData(), 0640) == 0);
#endif

    PedidoReemplazo p = pedidoCon(destino, "nuevo");
    p.temporal = Temporal(temporal);
    p.rutaTemporal = QFile::encodeName(dir.filePath("temporal.tmp"));
    p.conservarPropietario = conservar;
    // Permissions are given only when the old ones are not kept: the last row asks for 0600 and
    // must get it although the old file had 0640.
    p.permisos = conservar ? 0 : 0600;
    const ResultadoReemplazo r = reemplazar(p);

    QVERIFY2(r.hecho(), qPrintable(r.motivo + QString::number(r.error)));
    QCOMPARE(leer(destino), QByteArray("nuevo"));
    // Nothing of the write is left beside the file (on Windows, no companion of the temporary).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"destino.txt"});
#ifdef Q_OS_WIN
    (void)modoEsperado;
    // The skip comes after the content and listing checks, so those still run on Windows.
    QSKIP("Windows no guarda bits de permiso más allá del de solo lectura, ni atributos extendidos");
#else
    struct stat datos {};
    QVERIFY(::stat(QFile::encodeName(destino).constData(), &datos) == 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits, with setuid,
    // setgid and sticky, to compare.
    QCOMPARE(int(datos.st_mode & 07777), modoEsperado);
    // The file carries no mark of ours.
    char valor[64];
    QVERIFY(::getxattr(QFile::encodeName(destino).constData(), "user.quertix", valor, sizeof valor) < 0);
#endif
}

void TstReemplazoAtomico::fijoNoPisaLoAjeno() {
    // A file of the user's under the temporary's name stays; the target is untouched.
    QTemporaryDir dir;
    const QString destino = dir.filePath("Form1.frm");
    const QString ajeno = dir.filePath("TempForm.txt");
    escribir(destino, "formulario");
    escribir(ajeno, "del usuario");
    PedidoReemplazo p = pedidoCon(destino, "nuevo");
    p.temporal = Temporal::Fijo;
    p.rutaTemporal = QFile::encodeName(ajeno);
    const ResultadoReemplazo r = reemplazar(p);
    // The replace must stop at opening the temporary, with EEXIST, before any new byte is written.
    // Both files are then read again, since an error code alone would not show that they were left
    // as they were.
    QVERIFY(!r.hecho());
    QCOMPARE(r.fase, FaseReemplazo::Abrir);
    QCOMPARE(r.error, EEXIST);
    // Either verdict on the existing file passes, so the test does not depend on which of the two
    // is reported.
    QVERIFY(r.resto == Resto::SinMarca || r.resto == Resto::SinAtributos);
    QCOMPARE(leer(ajeno), QByteArray("del usuario"));
    QCOMPARE(leer(destino), QByteArray("formulario"));
}

void TstReemplazoAtomico::sinSeguirEnlacesReemplazaElEnlace() {
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut there, which no call follows.
    QSKIP("los enlaces simbólicos de Windows piden privilegios que un usuario no tiene, y Wine no los crea");
#endif
    QTemporaryDir dir;
    const QString otro = dir.filePath("otro.txt");
    const QString enlace = dir.filePath("copia");
    escribir(otro, "ajeno");
    QVERIFY(QFile::link(otro, enlace));
    PedidoReemplazo p = pedidoCon(enlace, "propio");
    // With links not followed, the link's own name is the target: "copia" must become a regular
    // file holding "propio", while otro.txt keeps "ajeno".
    p.seguirEnlaces = false;
    p.comprobar = false;
    p.temporal = Temporal::Propio;
    p.rutaTemporal = QFile::encodeName(enlace + ".nuevo");
    p.conservarPropietario = false;
    p.permisos = 0600;
    const ResultadoReemplazo r = reemplazar(p);
    QVERIFY2(r.hecho(), qPrintable(QString("%1 %2 %3").arg(int(r.fase)).arg(r.error).arg(r.motivo)));
    QVERIFY(!QFileInfo(enlace).isSymLink());
    QCOMPARE(leer(enlace), QByteArray("propio"));
    // Needed besides the check on the link: had the write gone through it, this file would hold
    // "propio".
    QCOMPARE(leer(otro), QByteArray("ajeno"));

    // Followed, the link leads the bytes to its file, and stays a link.
    const QString enlace2 = dir.filePath("enlace2");
    QVERIFY(QFile::link(otro, enlace2));
    // This request leaves seguirEnlaces at its default, which follows the link, so otro.txt
    // changes from "ajeno" to "por el enlace".
    QVERIFY(reemplazar(pedidoCon(enlace2, "por el enlace")).hecho());
    QVERIFY(QFileInfo(enlace2).isSymLink());
    QCOMPARE(leer(otro), QByteArray("por el enlace"));
}

void TstReemplazoAtomico::volcadoFallidoNoDejaNada() {
    QTemporaryDir dir;
    const QString destino = dir.filePath("destino.txt");
    escribir(destino, "viejo");
    // The three kinds share one folder, so each round also starts from what the previous one left:
    // the old target and nothing else.
    for (const Temporal t : {Temporal::Oculto, Temporal::Fijo, Temporal::Propio}) {
        PedidoReemplazo p = pedidoCon(destino, QByteArray());
        p.temporal = t;
        p.rutaTemporal = QFile::encodeName(dir.filePath("temporal.tmp"));
        // Takes the place of the callback set by pedidoCon and writes nothing. Its error code must
        // come out unchanged in r.error, with the phase set to Escribir.
        p.volcar = [](int) { return ENOSPC; };
        const ResultadoReemplazo r = reemplazar(p);
        QCOMPARE(r.fase, FaseReemplazo::Escribir);
        QCOMPARE(r.error, ENOSPC);
        QCOMPARE(leer(destino), QByteArray("viejo"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"destino.txt"});
    }
}

QTEST_GUILESS_MAIN(TstReemplazoAtomico)
#include "tst_reemplazo_atomico.moc"
