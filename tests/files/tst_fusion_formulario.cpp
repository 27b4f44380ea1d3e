/*
 * Checks the merge that appends a banner and generated code to a form file by way of a temporary
 * copy, TempForm.txt. A typical test prepares a folder, merges, and then compares the outcome, the
 * form's bytes and the list of entries in the folder. The copy is written, flushed and renamed
 * over the form, or copied back when the rename cannot cross file systems. Failures at those steps
 * are injected before the call, so the order of the steps is tested as well. Two later tests cover
 * line endings, encoding and texts longer than one piece.
 */
#include "files/FusionFormulario.h"

#include "files/ArchivosDePrueba.h"
#include "files/FallosProgramados.h"
#include "forms/LectorFormulario.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// Spelled out here, so a banner changed in the merge alone makes these tests fail. The leading
// apostrophe makes the line a comment in Visual Basic.
const QByteArray kBanner =
    "'///////////////////////////////////CODIGO GENERADO POR QUERTIX///////////////////////////////////";

// A result as the pane holds it: handlers with CR LF and the letters of the code page.
QString resultadoDePrueba() {
    // The escapes keep the text independent of the encoding of this source file. The bytes in the
    // next function are its Windows-1252 form, and the two must be changed together.
    return QString::fromUtf16(
        u"Private Sub txtA\u00f1o_KeyPress(KeyAscii As Integer)\r\n"
        u"    If InStr(\"\u00e1\u00e9\u00ed\u00f3\u00fa\u00f1\u00bf\", Chr(KeyAscii)) = 0 Then KeyAscii = 0\r\n"
        u"End Sub\r\n");
}
QByteArray resultadoDePrueba1252() {
    return "Private Sub txtA\xf1o_KeyPress(KeyAscii As Integer)\r\n"
           "    If InStr(\"\xe1\xe9\xed\xf3\xfa\xf1\xbf\", Chr(KeyAscii)) = 0 Then KeyAscii = 0\r\n"
           "End Sub\r\n";
}

// The expected file after a merge with CR LF: the form untouched, a line break, the banner, a line
// break and the code, with nothing after it. An empty code leaves the file ending in the line
// break that follows the banner.
QByteArray extendido(const QByteArray& formulario, const QByteArray& anexo) {
    return formulario + "\r\n" + kBanner + "\r\n" + anexo;
}

// A form file in its own folder, and what must hold when a merge did not happen: the form
// file with its bytes and bits, and a folder with nothing added or taken away.
struct Carpeta {
    // The folder is deleted with the object, so tests that take away permissions give them back
    // first.
    QTemporaryDir dir;
    // Builds a path without creating anything; with no argument it is the form that most tests
    // merge into.
    QString ruta(const QString& nombre = "Form1.frm") const { return dir.path() + "/" + nombre; }
};

} // namespace

// Tests that inject failures must withdraw them before they end, because the injector is set
// through a free function and would otherwise act on the following tests.
class TstFusionFormulario : public QObject {
    Q_OBJECT
private slots:
    void extiendeConservandoCadaByte_data();
    void extiendeConservandoCadaByte();
    void dosFusionesDosBanners();
    void conservaPermisos_data();
    void conservaPermisos();
    void enlaceSigueSiendoEnlace_data();
    void enlaceSigueSiendoEnlace();
    void tempFormExistenteNoSeToca_data();
    void tempFormExistenteNoSeToca();
    void restoDeFusionMatada_data();
    void restoDeFusionMatada();
    void copiaMarcadaMientrasSeEscribe();
    void formularioQueNoSePuedeReemplazar_data();
    void formularioQueNoSePuedeReemplazar();
    void archivoIncorrecto_data();
    void archivoIncorrecto();
    void caracterSinByteNoTocaNada();
    void falloEnUnPaso_data();
    void falloEnUnPaso();
    void sinRenombrarSeCopiaDeVuelta();
    void discoQueNoConfirmaNoTocaElFormulario();
    void carpetaQueNoConfirma();
    void sigueLaFormaDelFormulario_data();
    void sigueLaFormaDelFormulario();
    void textoLargoEnCadaForma_data();
    void textoLargoEnCadaForma();
};

void TstFusionFormulario::extiendeConservandoCadaByte_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("formulario");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("anexo");
    // One row for each sample form, all with the same code, so what varies is the form's own
    // bytes.
    for (const auto& [caso, bytes] : formulariosDePrueba())
        QTest::newRow(caso) << "Form1.frm" << bytes << resultadoDePrueba() << resultadoDePrueba1252();
    // An empty result is not refused: the banner is still added.
    QTest::newRow("resultado vacio: CR LF, banner, CR LF")
        << "Form1.frm" << formulariosDePrueba().at(0).second << QString() << QByteArray();
    // The merge does not look at the extension; any regular file gets the same treatment.
    QTest::newRow("otra extension se extiende igual")
        << "notas.txt" << QByteArray("texto cualquiera\r\n") << resultadoDePrueba() << resultadoDePrueba1252();
    QTest::newRow("nombre con espacios y acentos")
        << QString::fromUtf16(u"Formulario de año.frm") << formulariosDePrueba().at(0).second << QString("x")
        << QByteArray("x");
}

void TstFusionFormulario::extiendeConservandoCadaByte() {
    QFETCH(QString, nombre);
    QFETCH(QByteArray, formulario);
    QFETCH(QString, texto);
    QFETCH(QByteArray, anexo);
    Carpeta c;
    QVERIFY(escribir(c.ruta(nombre), formulario));
    // Called without a third argument, the merge writes CR LF and Windows-1252, as the expected
    // bytes show.
    const auto r = FusionarFormulario(c.ruta(nombre), texto);
    QCOMPARE(r.desenlace, DesenlaceFusion::Extendido);
    QCOMPARE(leer(c.ruta(nombre)), extendido(formulario, anexo));
    QCOMPARE(entradas(c.dir.path()), QStringList{nombre}); // no TempForm.txt left
}

void TstFusionFormulario::dosFusionesDosBanners() {
    Carpeta c;
    const QByteArray formulario = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(c.ruta(), formulario));
    QCOMPARE(FusionarFormulario(c.ruta(), resultadoDePrueba()).desenlace, DesenlaceFusion::Extendido);
    QCOMPARE(FusionarFormulario(c.ruta(), resultadoDePrueba()).desenlace, DesenlaceFusion::Extendido);
    // The second merge does not look for an earlier banner. The expected file is the first result
    // extended once more, hence the nested call.
    QCOMPARE(leer(c.ruta()), extendido(extendido(formulario, resultadoDePrueba1252()), resultadoDePrueba1252()));
}

void TstFusionFormulario::conservaPermisos_data() {
    // The values are octal permission bits.
    QTest::addColumn<int>("permisos");
    QTest::newRow("rw-------") << 0600;
    QTest::newRow("rw-r-----") << 0640;
    QTest::newRow("rw-rw-r--") << 0664;
}

void TstFusionFormulario::conservaPermisos() {
    QFETCH(int, permisos);
#ifdef Q_OS_WIN
    QSKIP("los bits de permiso de POSIX: Windows solo guarda el atributo de solo lectura");
#endif
    Carpeta c;
    QVERIFY(escribir(c.ruta(), "VERSION 5.00\r\n"));
    // Set explicitly, so the bits the file was created with, which depend on the umask, do not
    // matter.
    QVERIFY(fijarPermisos(c.ruta(), static_cast<mode_t>(permisos)));
    QCOMPARE(FusionarFormulario(c.ruta(), "x").desenlace, DesenlaceFusion::Extendido);
    // The form is replaced by a renamed copy, so its bits survive only if the merge gives them to
    // that copy. S_IFREG in the comparison also requires the result to be a regular file.
    QCOMPARE(modoDe(c.ruta()), mode_t(S_IFREG | permisos));
}

void TstFusionFormulario::enlaceSigueSiendoEnlace_data() {
    QTest::addColumn<QString>("destinoDelEnlace");
    QTest::newRow("enlace relativo a otra carpeta") << "proyecto/Form1.frm";
    // This row goes through two links: Enlace.frm leads to segundo.frm, and that one to
    // proyecto/Form1.frm.
    QTest::newRow("enlace a un enlace") << "segundo.frm";
}

void TstFusionFormulario::enlaceSigueSiendoEnlace() {
    QFETCH(QString, destinoDelEnlace);
#ifdef Q_OS_WIN
    QSKIP("enlaces simbólicos de POSIX (en Windows crearlos pide privilegios)");
#else
    Carpeta c;
    QVERIFY(QDir(c.dir.path()).mkdir("proyecto"));
    const QString real = c.ruta("proyecto/Form1.frm");
    const QByteArray formulario = formulariosDePrueba().at(1).second;
    QVERIFY(escribir(real, formulario));
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory of the test.
    QVERIFY(crearEnlace("proyecto/Form1.frm", c.ruta("segundo.frm")));
    QVERIFY(crearEnlace(destinoDelEnlace, c.ruta("Enlace.frm")));

    QCOMPARE(FusionarFormulario(c.ruta("Enlace.frm"), resultadoDePrueba()).desenlace, DesenlaceFusion::Extendido);

    // Renaming the copy over the chosen path would have replaced the link with a regular file, so
    // the merge has to work on the path at the end of the chain.
    QVERIFY(S_ISLNK(modoDe(c.ruta("Enlace.frm"))));
    // The link must also keep its stored text, relative as it was written.
    QCOMPARE(destinoDeEnlace(c.ruta("Enlace.frm")), destinoDelEnlace);
    QVERIFY(S_ISLNK(modoDe(c.ruta("segundo.frm"))));
    QCOMPARE(leer(real), extendido(formulario, resultadoDePrueba1252()));
    // Neither the folder of the links nor that of the real form may keep a temporary copy.
    QCOMPARE(entradas(c.dir.path()), (QStringList{"Enlace.frm", "proyecto", "segundo.frm"}));
    QCOMPARE(entradas(c.ruta("proyecto")), QStringList{"Form1.frm"});
#endif
}

// Whatever is called TempForm.txt before the run belongs to someone: not written, not
// followed, not deleted; and the form file is not extended.
void TstFusionFormulario::tempFormExistenteNoSeToca_data() {
    QTest::addColumn<QString>("situacion");
    QTest::newRow("un archivo") << "archivo";
    QTest::newRow("un archivo de solo lectura") << "archivo de solo lectura";
    QTest::newRow("una carpeta") << "carpeta";
    QTest::newRow("un enlace a otro archivo") << "enlace";
    QTest::newRow("un enlace roto") << "enlace roto";
    // The form and the temporary copy would share one path here, so merging would destroy the form
    // while copying it.
    QTest::newRow("el formulario elegido se llama TempForm.txt") << "el mismo";
}

void TstFusionFormulario::tempFormExistenteNoSeToca() {
    QFETCH(QString, situacion);
#ifdef Q_OS_WIN
    if (situacion.startsWith("enlace"))
        QSKIP("enlaces simbólicos de POSIX (en Windows crearlos pide privilegios)");
#endif
    Carpeta c;
    const QString temp = c.ruta("TempForm.txt");
    QString formulario = c.ruta();
    QVERIFY(escribir(formulario, formulariosDePrueba().at(0).second));
    // The target of the link case. Writing to TempForm.txt through the link would change this
    // file, which is compared afterwards.
    QVERIFY(escribir(c.ruta("ajeno.txt"), "de otro"));
    // The prefix covers both the writable and the read-only row.
    if (situacion.startsWith("archivo"))
        QVERIFY(escribir(temp, "notas del usuario"));
    // The permission is removed only after the content has been written.
    if (situacion == "archivo de solo lectura")
        QVERIFY(fijarPermisos(temp, 0444));
    if (situacion == "carpeta")
        QVERIFY(QDir(c.dir.path()).mkdir("TempForm.txt"));
    if (situacion == "enlace")
        QVERIFY(crearEnlace("ajeno.txt", temp));
    if (situacion == "enlace roto")
        QVERIFY(crearEnlace("no-existe.txt", temp));
    // The chosen path becomes TempForm.txt itself; Form1.frm stays in the folder as a bystander
    // and must not change either.
    if (situacion == "el mismo")
        formulario = temp;
    if (situacion == "el mismo")
        QVERIFY(escribir(temp, "notas del usuario"));
    const QStringList antes = entradas(c.dir.path());
    // Describes the entry itself and not what a link leads to, as the S_ISLNK test below requires.
    // It then decides which content check applies.
    const mode_t modoTemp = modoDe(temp);

    const auto r = FusionarFormulario(formulario, resultadoDePrueba());

    QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
    QCOMPARE(r.motivo,
             QString::fromUtf16(
                 u"Ya existe TempForm.txt en la carpeta del formulario; bórrelo o "
                 u"cámbiele el nombre y vuelva a intentarlo. No se toca porque no es una copia que Quertix dejara "
                 u"a medias."));
    QCOMPARE(entradas(c.dir.path()), antes);
    // The same mode means the same kind of entry with the same bits: a folder is still a folder, a
    // link still a link.
    QCOMPARE(modoDe(temp), modoTemp);
    QCOMPARE(leer(c.ruta()), formulariosDePrueba().at(0).second);
    QCOMPARE(leer(c.ruta("ajeno.txt")), QByteArray("de otro"));
    if (S_ISREG(modoTemp))
        QCOMPARE(leer(temp), QByteArray("notas del usuario"));
#ifndef Q_OS_WIN
    if (S_ISLNK(modoTemp))
        QVERIFY(destinoDeEnlace(temp) == "ajeno.txt" || destinoDeEnlace(temp) == "no-existe.txt");
#endif
    // A folder with that name must still be empty, so nothing was written inside it.
    if (S_ISDIR(modoTemp))
        QCOMPARE(entradas(temp), QStringList());
    // The write permission comes back before the temporary folder is removed, because Windows
    // refuses to delete a read-only file.
    fijarPermisos(temp, 0644);
}

// Read-only is decided on the bits, so these hold for the superuser too.
// A TempForm.txt with our mark is what a killed merge left, unless a running one holds it.
void TstFusionFormulario::restoDeFusionMatada_data() {
    // The mark is an extended attribute on the leftover copy. With the lock it decides between
    // three outcomes: removed, in use, or belonging to someone else.
    QTest::addColumn<QByteArray>("marca");
    QTest::addColumn<bool>("enUso");
    QTest::addColumn<QString>("motivo"); // empty: removed, and the merge goes on
    // The mark names a process other than this one, and nobody holds the lock, so the copy counts
    // as abandoned and the merge goes on.
    QTest::newRow("con la marca y sin cerrojo: se quita") << QByteArray("Quertix 4242 otra-maquina") << false << "";
    // The same mark, but with the lock held the copy belongs to a merge still at work and has to
    // stay.
    QTest::newRow("con la marca y el cerrojo de otra fusión")
        << QByteArray("Quertix 4242 otra-maquina") << true << MotivoTemporalEnUso();
    // An attribute with other content is not ours, so the file is treated like any existing
    // TempForm.txt even though no lock is held.
    QTest::newRow("con el atributo de otro programa") << QByteArray("Editor 7") << false << MotivoTemporalExistente();
}

void TstFusionFormulario::restoDeFusionMatada() {
#ifdef Q_OS_WIN
    QSKIP("marcas en atributos extendidos y cerrojos flock: Windows marca con un archivo compañero");
#else
    QFETCH(QByteArray, marca);
    QFETCH(bool, enUso);
    QFETCH(QString, motivo);
    Carpeta c;
    const QByteArray formulario = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(c.ruta(), formulario));
    const QString temp = c.ruta("TempForm.txt");
    QVERIFY(escribir(temp, "a medias"));
    QVERIFY2(marcar(temp, marca), "the file system keeps no extended attributes");
    // Declared outside the condition so that the lock lives until the test ends and is still held
    // while the merge runs.
    std::optional<Cerrojo> cerrojo;
    if (enUso)
        QVERIFY(cerrojo.emplace(temp).tomado());

    const auto r = FusionarFormulario(c.ruta(), resultadoDePrueba());

    if (motivo.isEmpty()) {
        QCOMPARE(r.desenlace, DesenlaceFusion::Extendido);
        QCOMPARE(leer(c.ruta()), extendido(formulario, resultadoDePrueba1252()));
        QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
        // A rename carries extended attributes along, so the mark would end up on the form if the
        // merge did not take it off.
        QCOMPARE(marcaDe(c.ruta()), QByteArray());
    } else {
        QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
        QCOMPARE(r.motivo, motivo);
        QCOMPARE(leer(c.ruta()), formulario);
        // The refused copy keeps its content, and below its mark, so the merge that owns it can
        // carry on.
        QCOMPARE(leer(temp), QByteArray("a medias"));
        QCOMPARE(marcaDe(temp), marca);
    }
#endif
}

// From the moment it has its name until the rename, the copy carries the mark and the lock.
void TstFusionFormulario::copiaMarcadaMientrasSeEscribe() {
#ifdef Q_OS_WIN
    QSKIP("marcas en atributos extendidos y cerrojos flock: Windows marca con un archivo compañero");
#else
    Carpeta c;
    QVERIFY(escribir(c.ruta(), formulariosDePrueba().at(0).second));
    const QString temp = c.ruta("TempForm.txt");
    // Collects mark and lock state from inside the merge, since both are gone by the time it
    // returns.
    QList<QPair<QByteArray, bool>> vistos;
    // The injector is called at the steps of the merge. Returning 0 lets a step proceed, so here
    // it only observes.
    fijarInyectorFallos([&](PasoArchivo paso) {
        if (paso == PasoArchivo::Escribir || paso == PasoArchivo::Renombrar)
            vistos.append({marcaDe(temp), bloqueado(temp)});
        return 0;
    });
    const auto r = FusionarFormulario(c.ruta(), resultadoDePrueba());
    // Removed before the first comparison: a failed one leaves the function, and the injector
    // would then hold references to local variables that no longer exist.
    fijarInyectorFallos({});
    QCOMPARE(r.desenlace, DesenlaceFusion::Extendido);
    // This short text takes one write, and the rename is the second observation. Fewer would mean
    // that a step was never seen.
    QCOMPARE(vistos.size(), 2);
    for (const auto& [marca, cerrado] : vistos) {
        // The mark holds the number of this process, and the space after it prevents 42 from
        // matching 421.
        QVERIFY2(marca.startsWith("Quertix " + QByteArray::number(::getpid()) + ' '), marca.constData());
        QVERIFY(cerrado);
    }
    // After the rename the form must not look like an unfinished copy to a later merge.
    QCOMPARE(marcaDe(c.ruta()), QByteArray());
#endif
}

void TstFusionFormulario::formularioQueNoSePuedeReemplazar_data() {
    // The four rows combine two obstacles, the file and its folder, with choosing the form
    // directly or through a link.
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("formulario de solo lectura") << "solo lectura"
                                                << "el archivo es de solo lectura";
    QTest::newRow("carpeta del formulario de solo lectura") << "carpeta"
                                                            << "la carpeta es de solo lectura";
    // The bits that count are those of the form at the end of the link, and in the next row those
    // of the folder that holds it.
    QTest::newRow("enlace a un formulario de solo lectura") << "enlace"
                                                            << "el archivo es de solo lectura";
    QTest::newRow("enlace a una carpeta de solo lectura") << "carpeta del destino"
                                                          << "la carpeta es de solo lectura";
}

void TstFusionFormulario::formularioQueNoSePuedeReemplazar() {
    QFETCH(QString, situacion);
    QFETCH(QString, motivo);
#ifdef Q_OS_WIN
    if (situacion.startsWith("enlace") || situacion.startsWith("carpeta"))
        QSKIP("enlaces simbólicos y carpetas de solo lectura por sus bits son de POSIX");
#endif
    Carpeta c;
    // The form lives one level down so that its folder can lose the write permission while the
    // outer one stays usable for links and cleanup.
    QVERIFY(QDir(c.dir.path()).mkdir("sub"));
    const QString real = c.ruta("sub/Form1.frm");
    const QByteArray bytes = formulariosDePrueba().at(2).second;
    QVERIFY(escribir(real, bytes));
    QString elegido = real;
    if (situacion == "enlace" || situacion == "carpeta del destino") {
        QVERIFY(crearEnlace("sub/Form1.frm", c.ruta("Enlace.frm")));
        elegido = c.ruta("Enlace.frm");
    }
    if (situacion == "solo lectura" || situacion == "enlace")
        QVERIFY(fijarPermisos(real, 0444));
    // Done last, because a folder without the write bit accepts no new entries, for example the
    // form itself.
    if (situacion == "carpeta" || situacion == "carpeta del destino")
        QVERIFY(fijarPermisos(c.ruta("sub"), 0555));
    const QStringList antes = entradas(c.dir.path());
    const mode_t modo = modoDe(real);

    const auto r = FusionarFormulario(elegido, resultadoDePrueba());

    // Restored before the comparisons, since a failed one returns at once and the temporary folder
    // could then not be emptied.
    fijarPermisos(c.ruta("sub"), 0755);
    QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
    QCOMPARE(r.motivo, motivo);
    QCOMPARE(leer(real), bytes);
    // The form's own bits must be as they were: a merge that made it writable to get its way would
    // fail here.
    QCOMPARE(modoDe(real), modo);
    QCOMPARE(entradas(c.dir.path()), antes);
    QCOMPARE(entradas(c.ruta("sub")), QStringList{"Form1.frm"});
}

void TstFusionFormulario::archivoIncorrecto_data() {
    // The rows are paths with nothing to extend: absent, not a regular file, or empty.
    QTest::addColumn<QString>("situacion");
    QTest::newRow("no existe") << "nada";
    QTest::newRow("una carpeta") << "carpeta";
    // Opening a FIFO to read blocks until somebody writes to it, so the kind of file has to be
    // known before it is opened.
    QTest::newRow("una FIFO") << "fifo";
    QTest::newRow("un dispositivo") << "dispositivo";
    QTest::newRow("un enlace roto") << "enlace roto";
    QTest::newRow("ruta vacia") << "vacia";
}

void TstFusionFormulario::archivoIncorrecto() {
    QFETCH(QString, situacion);
#ifdef Q_OS_WIN
    if (situacion == "fifo" || situacion == "dispositivo" || situacion == "enlace roto")
        QSKIP("FIFOs, nodos de dispositivo y enlaces simbólicos son de POSIX");
#endif
    Carpeta c;
    QString ruta = c.ruta();
    if (situacion == "carpeta")
        QVERIFY(QDir(c.dir.path()).mkdir("Form1.frm"));
    if (situacion == "fifo")
        QVERIFY(crearFifo(ruta));
    // Creating a device node needs privileges, so a failure to create it skips the row instead of
    // failing it.
    if (situacion == "dispositivo" && !crearDispositivo(ruta))
        QSKIP("solo el superusuario puede crear un nodo de dispositivo");
    if (situacion == "enlace roto")
        QVERIFY(crearEnlace("perdido.frm", ruta));
    // The other rows use the Form1.frm path; here the merge receives an empty string while the
    // folder is watched all the same.
    if (situacion == "vacia")
        ruta.clear();
    const QStringList antes = entradas(c.dir.path());
    const mode_t modo = modoDe(c.ruta());
    QCOMPARE(FusionarFormulario(ruta, resultadoDePrueba()).desenlace, DesenlaceFusion::ArchivoIncorrecto);
    QCOMPARE(entradas(c.dir.path()), antes);
    // The entry must keep its kind, so a link to nothing is not turned into a new file at either
    // end.
    QCOMPARE(modoDe(c.ruta()), modo);
}

void TstFusionFormulario::caracterSinByteNoTocaNada() {
    Carpeta c;
    QVERIFY(escribir(c.ruta(), formulariosDePrueba().at(0).second));
    const auto r = FusionarFormulario(c.ruta(), QString::fromUtf16(u"Private Sub a()\r\n' \u2603\r\nEnd Sub"));
    QCOMPARE(r.desenlace, DesenlaceFusion::TextoNoRepresentable);
    QCOMPARE(r.motivo, QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\u2603» "
                                          u"(U+2603), en la línea 2"));
    // The text is rejected before the form is touched, and no temporary copy is left in the
    // folder.
    QCOMPARE(leer(c.ruta()), formulariosDePrueba().at(0).second);
    QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
}

// One row per step of the merge, each failing with a system error: the form file keeps its
// bytes and bits and nothing is left in the folder.
void TstFusionFormulario::falloEnUnPaso_data() {
    // An entry gives the step, which occurrence of it fails, and the system error it fails with.
    QTest::addColumn<Fallos>("fallos");
    QTest::addColumn<QString>("motivo");
#ifdef Q_OS_WIN // Windows' words for these two
    const QString ocupado = QString::fromUtf16(u"otro programa está usando el archivo");
    const QString soloLectura = QString::fromUtf16(u"el disco está protegido contra escritura");
#else
    // The motive for this error is the system's own wording, so it is asked for at run time
    // instead of being written here.
    const QString ocupado = QString::fromLocal8Bit(strerror(EBUSY));
    const QString soloLectura = "el sistema de archivos es de solo lectura";
#endif
    QTest::newRow("al crear TempForm.txt") << Fallos{{PasoArchivo::Abrir, 1, EACCES}} << "permiso denegado";
    QTest::newRow("al escribir la copia")
        << Fallos{{PasoArchivo::Escribir, 1, ENOSPC}} << "no queda espacio en el disco";
    QTest::newRow("al renombrar sobre el formulario") << Fallos{{PasoArchivo::Renombrar, 1, EBUSY}} << ocupado;
    // EXDEV is the error for a rename across file systems. It makes the merge copy back, the path
    // in which the second fault then strikes.
    QTest::newRow("al copiar de vuelta") << Fallos{{PasoArchivo::Renombrar, 1, EXDEV},
                                                   {PasoArchivo::CopiarDeVuelta, 1, EIO}}
                                         << "error de lectura o escritura en el disco";
    // The first write is the one to TempForm.txt and the second is the copy back, hence occurrence
    // 2.
    QTest::newRow("al escribir la copia de vuelta")
        << Fallos{{PasoArchivo::Renombrar, 1, EXDEV}, {PasoArchivo::Escribir, 2, ENOSPC}}
        << "no queda espacio en el disco";
    // The copy back is itself put in place by a rename, the second one. That is why a failure at
    // this late point still leaves the old form whole.
    QTest::newRow("al poner en su lugar la copia de vuelta")
        << Fallos{{PasoArchivo::Renombrar, 1, EXDEV}, {PasoArchivo::Renombrar, 2, EROFS}} << soloLectura;
}

void TstFusionFormulario::falloEnUnPaso() {
    QFETCH(Fallos, fallos);
    QFETCH(QString, motivo);
    Carpeta c;
    const QByteArray bytes = formulariosDePrueba().at(1).second;
    QVERIFY(escribir(c.ruta(), bytes));
#ifndef Q_OS_WIN // Windows has no such bits to keep
    // Bits that differ from the usual defaults, so a form that had been created anew would be
    // noticed.
    QVERIFY(fijarPermisos(c.ruta(), 0640));
#endif
    // Must exist before the merge is called, so that its steps meet the programmed faults.
    FallosProgramados programa(fallos);
    const auto r = FusionarFormulario(c.ruta(), resultadoDePrueba());
    // Without this a row could pass because of some other error while its own step was never
    // reached.
    QVERIFY(programa.todosAlcanzados());
    QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
    QCOMPARE(r.motivo, motivo);
    QCOMPARE(leer(c.ruta()), bytes);
#ifndef Q_OS_WIN
    QCOMPARE(modoDe(c.ruta()), mode_t(S_IFREG | 0640));
#endif
    // The temporary copy has to be removed on the failing path too; a leftover would stop the next
    // merge until it was dealt with.
    QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
}

// The disk refuses the bytes when they are flushed, before the rename: the form file is as
// it was, the copy is gone, and the merge itself says why.
void TstFusionFormulario::discoQueNoConfirmaNoTocaElFormulario() {
    Carpeta c;
    const QByteArray bytes = formulariosDePrueba().at(1).second;
    QVERIFY(escribir(c.ruta(), bytes));
    // The flush comes after the write, so at this point the copy is complete but its bytes are not
    // yet known to be on the disk.
    FallosProgramados programa({{PasoArchivo::Confirmar, 1, EIO}});
    const auto r = FusionarFormulario(c.ruta(), resultadoDePrueba());
    QVERIFY(programa.todosAlcanzados());
    // The recorded steps prove the order: without a confirmed copy the rename is not even tried.
    QVERIFY(!programa.pasos.contains(PasoArchivo::Renombrar));
    QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
    QCOMPARE(r.motivo,
             QString::fromUtf16(u"el disco no confirmó lo escrito: error de lectura o escritura en el disco"));
    QCOMPARE(leer(c.ruta()), bytes);
    QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
}

// The folder's flush comes after the rename: the form file then holds the code, and the
// merge says so rather than counting as done (a second try would append it twice).
void TstFusionFormulario::carpetaQueNoConfirma() {
    Carpeta c;
    const QByteArray bytes = formulariosDePrueba().at(1).second;
    QVERIFY(escribir(c.ruta(), bytes));
    FallosProgramados programa({{PasoArchivo::ConfirmarCarpeta, 1, EIO}});
    const auto r = FusionarFormulario(c.ruta(), resultadoDePrueba());
    // The complete sequence of a merge by rename: create, write, flush, rename, flush the folder.
    // Changing the order breaks this comparison.
    QCOMPARE(programa.pasos, (QList<PasoArchivo>{PasoArchivo::Abrir, PasoArchivo::Escribir, PasoArchivo::Confirmar,
                                                 PasoArchivo::Renombrar, PasoArchivo::ConfirmarCarpeta}));
    QCOMPARE(r.desenlace, DesenlaceFusion::ErrorCopia);
    // Only the beginning is compared: the part that tells the user not to repeat the merge.
    QVERIFY(r.motivo.startsWith(QString::fromUtf16(u"el formulario ya tiene el código añadido")));
    QCOMPARE(leer(c.ruta()), extendido(bytes, resultadoDePrueba1252()));
    QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
}

void TstFusionFormulario::sinRenombrarSeCopiaDeVuelta() {
    // As when a link leads to another file system: the copy back gives the same file.
    Carpeta c;
    const QByteArray bytes = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(c.ruta(), bytes));
#ifndef Q_OS_WIN
    // An unusual set of bits, read and write for the owner and read for others but none for the
    // group, so a default mode cannot pass for it.
    QVERIFY(fijarPermisos(c.ruta(), 0604));
#endif
    // Only the first rename fails, so the one that puts the copied-back file in place goes
    // through.
    FallosProgramados programa({{PasoArchivo::Renombrar, 1, EXDEV}});
    QCOMPARE(FusionarFormulario(c.ruta(), resultadoDePrueba()).desenlace, DesenlaceFusion::Extendido);
    QVERIFY(programa.pasos.contains(PasoArchivo::CopiarDeVuelta));
    QCOMPARE(leer(c.ruta()), extendido(bytes, resultadoDePrueba1252()));
#ifndef Q_OS_WIN
    // The bits have to survive the second copy as well, not just the temporary one.
    QCOMPARE(modoDe(c.ruta()), mode_t(S_IFREG | 0604));
#endif
    QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
}

// The part follows the form it goes into, as its reading saw it: LF for a form whose lines
// mostly end with LF alone, CR LF otherwise; UTF-8 for a UTF-8 form, Windows-1252 otherwise,
// byte for byte as before.
void TstFusionFormulario::sigueLaFormaDelFormulario_data() {
    QTest::addColumn<QByteArray>("formulario");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("anexo"); // what follows the form's bytes
    const QByteArray crLf = formulariosDePrueba().at(0).second;
    // The variants derive from one sample, so they differ only in line breaks and encoding.
    const QByteArray lf = QByteArray(crLf).replace("\r\n", "\n");
    // Turns the sample's letters into UTF-8: F1 becomes C3 B1, BF becomes C2 BF and E1 becomes C3
    // A1. The literals are split before "al" because the a would otherwise be read as one more hex
    // digit.
    const QByteArray utf8Lf = QByteArray(lf)
                                  .replace("A\xf1o", "A\xc3\xb1o")
                                  .replace("\xbfSe\xf1"
                                           "al? \xe1",
                                           "\xc2\xbfSe\xc3\xb1"
                                           "al? \xc3\xa1");
    const QByteArray utf8 = "\xc3\xb1o \xe2\x98\x83";
    // Ends with U+2603, which UTF-8 can hold and Windows-1252 cannot, so the rows that use it fail
    // if the merge picks the wrong encoding.
    const QString ultimo = QString::fromUtf16(u"' \u00f1o \u2603");
    const QByteArray banner = kBanner;
    QTest::newRow("CR LF y Windows-1252: lo de siempre")
        << crLf << resultadoDePrueba() << "\r\n" + banner + "\r\n" + resultadoDePrueba1252();
    // The line breaks around the banner change along with those of the code, so the whole part is
    // uniform.
    QTest::newRow("LF: todo el anexo en LF")
        << lf << resultadoDePrueba()
        << "\n" + banner + "\n" + QByteArray(resultadoDePrueba1252()).replace("\r\n", "\n");
    // The form's last line has no end, so the line break before the banner is also what keeps the
    // two apart.
    QTest::newRow("LF sin salto final ni letras fuera de ASCII")
        << QByteArray("VERSION 5.00\nBegin VB.Form f\nEnd\nAttribute VB_Name = \"f\"") << QString("x\r\ny")
        << "\n" + banner + "\nx\ny";
    QTest::newRow("UTF-8 con LF: el anexo en UTF-8, aun con lo que Windows-1252 no tiene")
        << utf8Lf << resultadoDePrueba() + ultimo
        << "\n" + banner + "\n" + QString(resultadoDePrueba() + ultimo).replace("\r\n", "\n").toUtf8();
    QTest::newRow("UTF-8 con CR LF") << QByteArray(utf8Lf).replace("\n", "\r\n") << ultimo
                                     << "\r\n" + banner + "\r\n' " + utf8;
    // Bytes that are all ASCII read the same in both encodings and do not show UTF-8, so the ñ of
    // the code is added as the single byte F1.
    QTest::newRow("solo ASCII: Windows-1252")
        << QByteArray("VERSION 5.00\r\nBegin VB.Form f\r\nEnd\r\n") << resultadoDePrueba()
        << "\r\n" + banner + "\r\n" + resultadoDePrueba1252();
}

void TstFusionFormulario::sigueLaFormaDelFormulario() {
    QFETCH(QByteArray, formulario);
    QFETCH(QString, texto);
    QFETCH(QByteArray, anexo);
    Carpeta c;
    QVERIFY(escribir(c.ruta(), formulario));
    // The form is read before merging, because its line breaks and encoding come from the bytes it
    // had then.
    const LecturaFormulario lectura = LeerFormulario(c.ruta());
    QVERIFY2(lectura.ok, qPrintable(lectura.error));
    const FormaDelAnexo forma = FormaDelFormulario(lectura);
    const auto r = FusionarFormulario(c.ruta(), texto, forma);
    QCOMPARE(r.desenlace, DesenlaceFusion::Extendido);
    // In this test anexo includes the line breaks and the banner, because those vary with the
    // form; extendido would fix them as CR LF.
    QCOMPARE(leer(c.ruta()), formulario + anexo);
    // Not one CR more than the form had in an LF form.
    if (forma.soloLf)
        QCOMPARE(leer(c.ruta()).count('\r'), formulario.count('\r'));
    QCOMPARE(entradas(c.dir.path()), QStringList{"Form1.frm"});
}

// A text of several of the writer's pieces, with a CR LF and a character of two halves
// across the cuts: every form gets the bytes BytesDelAnexo says, and a character Windows-1252
// lacks still stops a Windows-1252 merge before anything is written.
void TstFusionFormulario::textoLargoEnCadaForma_data() {
    // The four combinations are given directly instead of being deduced from a form, so the
    // sample's own line breaks play no part.
    QTest::addColumn<bool>("soloLf");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("CR LF, Windows-1252") << false << false;
    QTest::newRow("LF, Windows-1252") << true << false;
    QTest::newRow("CR LF, UTF-8") << false << true;
    QTest::newRow("LF, UTF-8") << true << true;
}

void TstFusionFormulario::textoLargoEnCadaForma() {
    QFETCH(bool, soloLf);
    QFETCH(bool, utf8);
    QString texto;
    // Grows the text past 3 * 64 * 4096 = 786432 UTF-16 units. The filler length changes with the
    // size reached, which keeps the line breaks from falling at regular distances.
    while (texto.size() < 3 * 64 * 4096)
        texto += resultadoDePrueba() + QString(texto.size() % 97, QLatin1Char('x')) + "\r\n";
    // Puts the CR at index 262143, the last unit of the first 262144, and its LF at the start of
    // the next piece. Converting each piece on its own would miss this pair.
    texto.insert(64 * 4096 - 1, "\r\n");
    // The emoji is a surrogate pair, placed so that its halves fall at 524287 and 524288. It lies
    // further on than the CR LF inserted before, so that one does not move. Only UTF-8 gets it, as
    // Windows-1252 has no byte for it.
    if (utf8)
        texto.insert(2 * 64 * 4096 - 1, QString::fromUtf16(u"\U0001F600"));
    const FormaDelAnexo forma{soloLf, utf8};
    // Dereferenced directly because the text built above can be represented in the chosen
    // encoding.
    const QByteArray esperado = *BytesDelAnexo(texto, forma);
    // Checks the expected bytes themselves first: no CR at all with LF alone, otherwise as many as
    // the text has.
    QCOMPARE(esperado.count('\r'), soloLf ? 0 : texto.count('\r'));
    Carpeta c;
    const QByteArray formulario = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(c.ruta(), formulario));
    QCOMPARE(FusionarFormulario(c.ruta(), texto, forma).desenlace, DesenlaceFusion::Extendido);
    const QByteArray salto = soloLf ? "\n" : "\r\n";
    QCOMPARE(leer(c.ruta()), formulario + salto + kBanner + salto + esperado);

    // Writes the original form again, so the second merge does not start from the extended one.
    QVERIFY(escribir(c.ruta(), formulario));
    // The character sits at the very end, in the last piece. A merge that checked piece by piece
    // while writing would already have written the earlier ones when it found it.
    const auto r = FusionarFormulario(c.ruta(), texto + QString::fromUtf16(u"\u2603"), forma);
    // UTF-8 accepts the same text, so the refusal depends on the encoding and not on the length.
    QCOMPARE(r.desenlace, utf8 ? DesenlaceFusion::Extendido : DesenlaceFusion::TextoNoRepresentable);
    if (!utf8)
        QCOMPARE(leer(c.ruta()), formulario);
}

// No widgets are used here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TstFusionFormulario)
#include "tst_fusion_formulario.moc"
