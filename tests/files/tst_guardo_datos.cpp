/*
 * Runs the save, copy, name and delete functions against real files and checks what is left on
 * disk as well as what they return. The tests that touch the disk each build a situation in a
 * fresh QTemporaryDir, make one call, then compare content, permission bits or the folder's
 * listing with what was there before; an extra name in the listing betrays a forgotten working
 * file. Rows come from the paired "_data" slots, often as a situation name that the test turns
 * into files. Faults that a real disk seldom gives are injected per PasoArchivo step, and that
 * injector must be in place before the save starts. POSIX-only situations are skipped on Windows.
 */
#include "files/GuardoDatos.h"

#include "files/ArchivosDePrueba.h"
#include "files/FallosProgramados.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace quertix;
using namespace quertix::pruebas;

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot named like another plus "_data" supplies its rows, so renaming one of a pair without the
// other leaves the test without its data.
class TstGuardoDatos : public QObject {
    Q_OBJECT
private slots:
    void guardarTexto_data();
    void guardarTexto();
    void caracterSinByteNoSeEscribe_data();
    void caracterSinByteNoSeEscribe();
    void destinoQueNoSeReemplaza_data();
    void destinoQueNoSeReemplaza();
    void reemplazoConservaPermisos_data();
    void reemplazoConservaPermisos();
    void reemplazoConservaDueno();
    void archivoNuevoConPermisosComunes();
    void guardarPorUnEnlaceEscribeSuDestino();
    void falloEnUnPaso_data();
    void falloEnUnPaso();
    void carpetaQueNoConfirma();
    void limiteDeTamanoNoMata();
    void sinNombreHastaElFinal();
    void restosDeGuardadosMatados();
    void copiarArchivo_data();
    void copiarArchivo();
    void nombreArchivo_data();
    void nombreArchivo();
    void borrarArchivo_data();
    void borrarArchivo();
};

// In these rows the expected bytes are the text in Windows-1252 plus one closing CR LF.
// habiaArchivo is a column of its own because an empty previo can mean either no file or an
// existing file of zero bytes.
void TstGuardoDatos::guardarTexto_data() {
    QTest::addColumn<bool>("habiaArchivo");
    QTest::addColumn<QByteArray>("previo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("esperado");
    QTest::newRow("texto vacio: solo CR LF") << false << QByteArray() << QString() << QByteArray("\r\n");
    // Expected bytes are spelled out so that the test does not lean on a converter of its own:
    // U+00E1 becomes 0xE1, while the euro, U+20AC, lies outside Latin-1 and becomes 0x80.
    QTest::newRow("letras del codigo de una sola byte")
        << false << QByteArray() << QString::fromUtf16(u"\u00e1\u00f1\u00bf\u00c1\u00d1\u00ba\u00aa\u00a1\u20ac")
        << QByteArray("\xe1\xf1\xbf\xc1\xd1\xba\xaa\xa1\x80\r\n");
    QTest::newRow("lineas CR LF intactas y una mas al final")
        << false << QByteArray() << QString("Private Sub a()\r\n    x\r\nEnd Sub")
        << QByteArray("Private Sub a()\r\n    x\r\nEnd Sub\r\n");
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D. Here the control
    // characters with those same numbers must come out as those bytes, so that U+0081 is written
    // as 0x81 rather than refused.
    QTest::newRow("de 0x80 a 0x9F: euro, comillas y los cinco bytes sin caracter")
        << false << QByteArray() << QString::fromUtf16(u"\u20ac\u201c\u201d\u0081\u008d\u008f\u0090\u009d")
        << QByteArray("\x80\x93\x94\x81\x8d\x8f\x90\x9d\r\n");
    {
        // Long enough to be written in several pieces, with letters of every kind on the
        // edges between them.
        QString texto(600000, QLatin1Char('a'));
        QByteArray bytes(600000, 'a');
        // The positions sit on both sides of 4096 and of 262144, on 524288 (twice 262144) and on
        // the last character. Odd positions get the euro and even ones U+00F1, so 4095 expects
        // 0x80 and 4096 expects 0xF1; a piece that is lost, repeated or shifted changes the
        // comparison.
        for (qsizetype i : {4095, 4096, 262143, 262144, 524288, 599999}) {
            texto[i] = i % 2 ? QChar(0x20ac) : QChar(0xf1);
            bytes[i] = i % 2 ? '\x80' : '\xf1';
        }
        QTest::newRow("texto largo con letras especiales en los bordes de los tramos")
            << false << QByteArray() << texto << bytes + "\r\n";
    }
    // The new content is 7 bytes against 5000 old ones, so writing over the start of the file
    // without cutting it would leave 4993 old bytes visible.
    QTest::newRow("reemplaza un archivo mas largo entero")
        << true << QByteArray(5000, 'v') << QString("corto") << QByteArray("corto\r\n");
    QTest::newRow("reemplaza un archivo vacio") << true << QByteArray() << QString("x") << QByteArray("x\r\n");
}

void TstGuardoDatos::guardarTexto() {
    QFETCH(bool, habiaArchivo);
    QFETCH(QByteArray, previo);
    QFETCH(QString, texto);
    QFETCH(QByteArray, esperado);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    if (habiaArchivo)
        QVERIFY(escribir(ruta, previo));
    const auto r = GuardarTexto(texto, ruta);
    QVERIFY2(r.ok, qPrintable(r.motivo));
    // Success has to come with an empty reason, so a caller may not find leftover text in motivo
    // after a good save.
    QVERIFY(r.motivo.isEmpty());
    QCOMPARE(leer(ruta), esperado);
    QCOMPARE(entradas(dir.path()), QStringList{"Resultado.txt"}); // no working file left behind
}

// The reason must name the character itself, its code point and its line counted from 1, so each
// expected message is written out whole.
void TstGuardoDatos::caracterSinByteNoSeEscribe_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("muneco de nieve en la primera linea")
        << QString::fromUtf16(u"a\u2603b")
        << QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\u2603» (U+2603), en la "
                              u"línea 1");
    QTest::newRow("emoji de dos unidades en la tercera linea")
        << QString::fromUtf16(u"uno\r\ndos\r\ntr\U0001F600s")
        << QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\U0001F600» (U+1F600), "
                              u"en la línea 3");
    QTest::newRow("muy adelante en un texto largo")
        << QString("x\r\n").repeated(150000) + QString::fromUtf16(u"\u2603")
        << QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\u2603» (U+2603), en la "
                              u"línea 150001");
    // Inside a run of sixteen characters checked together, not at a block's end.
    QTest::newRow("emoji entre letras comunes")
        << QString("x").repeated(100) + QString::fromUtf16(u"\U0001F600") + QString("x").repeated(100)
        << QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\U0001F600» (U+1F600), "
                              u"en la línea 1");
    // Byte 0x85 is taken by the ellipsis, U+2026, so the control U+0085 has no byte of its own. It
    // must be refused, unlike U+0081 and the other four controls that guardarTexto_data expects to
    // be written.
    QTest::newRow("control C1 sin byte entre letras comunes")
        << QString("x").repeated(40) + QChar(0x85) + QString("x").repeated(40)
        << QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\u0085» (U+0085), en la "
                              u"línea 1");
    // U+0100 is the first code point past Latin-1. Keeping only its low byte would write a NUL, so
    // the row catches a conversion that merely truncates.
    QTest::newRow("letra que parece latina")
        << QString::fromUtf16(u"\u0100")
        << QString::fromUtf16(u"el texto tiene un carácter que no existe en Windows-1252: «\u0100» (U+0100), en la "
                              u"línea 1");
}

void TstGuardoDatos::caracterSinByteNoSeEscribe() {
    // Writing "?" or dropping the character would change the saved code without a word.
    QFETCH(QString, texto);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    // An existing file makes the refusal observable: had the save opened or emptied the target
    // before finding the bad character, "anterior" would be gone.
    QVERIFY(escribir(ruta, "anterior"));
    const auto r = GuardarTexto(texto, ruta);
    QVERIFY(!r.ok);
    QCOMPARE(r.motivo, motivo);
    QCOMPARE(leer(ruta), QByteArray("anterior"));
    QCOMPARE(entradas(dir.path()), QStringList{"Resultado.txt"});
}

// Real faults: what is at (or around) the chosen path must survive a refused save
// exactly, kind and bits included. Permission cases are made with bits, which hold for the
// superuser as well (these tests run as root in CI).
void TstGuardoDatos::destinoQueNoSeReemplaza_data() {
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("carpeta que no existe") << "carpeta inexistente"
                                           << "la carpeta no existe";
    QTest::newRow("una carpeta donde iria el archivo") << "carpeta"
                                                       << "la ruta es una carpeta, no un archivo";
    QTest::newRow("una FIFO como ruta") << "fifo"
                                        << QString::fromUtf16(u"la ruta es una tubería (FIFO), no un archivo");
    QTest::newRow("un dispositivo como ruta") << "dispositivo"
                                              << "la ruta es un dispositivo, no un archivo";
    QTest::newRow("un socket como ruta") << "socket"
                                         << "la ruta es un socket, no un archivo";
    QTest::newRow("enlace a una FIFO") << "enlace a fifo"
                                       << QString::fromUtf16(u"la ruta es una tubería (FIFO), no un archivo");
    QTest::newRow("archivo de solo lectura r--r--r--") << "solo lectura 0444"
                                                       << "el archivo es de solo lectura";
    // 0466 lets group and others write but not the owner. The save must still be refused, so a
    // write bit in some other class is not enough to make the file replaceable.
    QTest::newRow("archivo sin escritura para su dueno r--rw-rw-") << "solo lectura 0466"
                                                                   << "el archivo es de solo lectura";
    QTest::newRow("carpeta de solo lectura") << "carpeta de solo lectura"
                                             << "la carpeta es de solo lectura";
    QTest::newRow("ruta que pasa por un archivo") << "ruta por un archivo"
                                                  << "una parte de la ruta no es una carpeta";
}

// Each situation picks a path to save to (ruta) and a path to watch (vigilada). The two differ
// when the thing at risk is not at the chosen path itself, such as the parent folder or the target
// of a link.
void TstGuardoDatos::destinoQueNoSeReemplaza() {
    QFETCH(QString, situacion);
    QFETCH(QString, motivo);
#ifdef Q_OS_WIN
    if (situacion == "fifo" || situacion == "dispositivo" || situacion == "socket" || situacion == "enlace a fifo")
        QSKIP("FIFOs, nodos de dispositivo, sockets y enlaces simbólicos son de POSIX");
    if (situacion == "carpeta de solo lectura")
        QSKIP("Windows no impide escribir en una carpeta por su atributo de solo lectura");
#endif
    QTemporaryDir dir;
    const QString base = dir.path();
    QString ruta = base + "/Resultado.txt";
    QString vigilada = ruta; // what must stay as it was
    // Nothing exists at vigilada in this case; the unchanged listing of base is what shows that
    // the save did not create the missing folder.
    if (situacion == "carpeta inexistente") {
        ruta = base + "/no/Resultado.txt";
    } else if (situacion == "carpeta") {
        QVERIFY(QDir(base).mkdir("Resultado.txt"));
    } else if (situacion == "fifo") {
        QVERIFY(crearFifo(ruta));
    } else if (situacion == "dispositivo") {
        // Creating a device node needs privileges, so failing to make one skips the row instead of
        // failing it.
        if (!crearDispositivo(ruta))
            QSKIP("solo el superusuario puede crear un nodo de dispositivo");
    } else if (situacion == "socket") {
        QVERIFY(crearSocket(ruta));
    } else if (situacion == "enlace a fifo") {
        // The link's text is relative, so it is resolved from the folder that holds the link. The
        // FIFO is watched rather than the link, because a save that followed the link would
        // replace the FIFO.
        QVERIFY(crearFifo(base + "/tubo"));
        QVERIFY(crearEnlace("tubo", ruta));
        vigilada = base + "/tubo";
    } else if (situacion.startsWith("solo lectura")) {
        QVERIFY(escribir(ruta, "no me toques"));
        QVERIFY(fijarPermisos(ruta, situacion.endsWith("0444") ? 0444 : 0466));
    } else if (situacion == "carpeta de solo lectura") {
        QVERIFY(QDir(base).mkdir("sub"));
        ruta = base + "/sub/Resultado.txt";
        vigilada = base + "/sub";
        // 0555 takes the write bit from everybody. The superuser could still create files here, so
        // under root the expected refusal has to come from looking at the bits and not from a
        // failed open.
        QVERIFY(fijarPermisos(vigilada, 0555));
    } else if (situacion == "ruta por un archivo") {
        QVERIFY(escribir(base + "/archivo", "x"));
        ruta = base + "/archivo/Resultado.txt";
        vigilada = base + "/archivo";
    }
    // The snapshot is taken after all the setup and just before the save. Content is read for
    // regular files only, since opening a FIFO for reading can block until a writer appears.
    const mode_t modoAntes = modoDe(vigilada);
    const QByteArray contenidoAntes = S_ISREG(modoAntes) ? leer(vigilada) : QByteArray();
    const QStringList antes = entradas(base);

    const auto r = GuardarTexto("nuevo", ruta);

    QVERIFY(!r.ok);
    QCOMPARE(r.motivo, motivo);
    QCOMPARE(modoDe(vigilada), modoAntes);
    if (S_ISREG(modoAntes))
        QCOMPARE(leer(vigilada), contenidoAntes);
    // The watched folders are created empty, so any entry in them now would have come from the
    // refused save, for example a working file made before the refusal.
    if (S_ISDIR(modoAntes))
        QCOMPARE(entradas(vigilada), QStringList());
    QCOMPARE(entradas(base), antes);
    fijarPermisos(base + "/sub", 0755); // so that the temporary folder can be removed
}

// Each mode allows the owner to write; without that bit the save would be refused, as
// destinoQueNoSeReemplaza expects.
void TstGuardoDatos::reemplazoConservaPermisos_data() {
    QTest::addColumn<int>("permisos");
    QTest::newRow("solo el dueno rw-------") << 0600;
    QTest::newRow("grupo lee rw-r-----") << 0640;
    QTest::newRow("grupo escribe rw-rw-r--") << 0664;
    QTest::newRow("ejecutable rwxr-xr-x") << 0755;
}

// A save puts a new file in the old one's place, so the mode survives only if it is carried over
// to the new file; otherwise the result would show the mode that file was created with.
void TstGuardoDatos::reemplazoConservaPermisos() {
    QFETCH(int, permisos);
#ifdef Q_OS_WIN
    QSKIP("los bits de permiso de POSIX: Windows solo guarda el atributo de solo lectura");
#endif
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    QVERIFY(escribir(ruta, "viejo"));
    QVERIFY(fijarPermisos(ruta, static_cast<mode_t>(permisos)));
    QVERIFY(GuardarTexto("nuevo", ruta).ok);
    QCOMPARE(leer(ruta), QByteArray("nuevo\r\n"));
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100640 & 07777 gives 0640.
    QCOMPARE(modoDe(ruta) & 07777, static_cast<mode_t>(permisos));
}

// The file that takes the old one's place is created by root here and would belong to root unless
// the save hands it to the former owner and group.
void TstGuardoDatos::reemplazoConservaDueno() {
#ifdef Q_OS_WIN
    QSKIP("el dueño y el grupo numéricos de un archivo son de POSIX");
#else
    if (!somosRoot())
        QSKIP("solo el superusuario puede dar un archivo a otro dueño");
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    QVERIFY(escribir(ruta, "viejo"));
    // chown takes numbers and needs no account behind them. What matters is that the ids differ
    // from root's 0, so that an owner that was not carried over shows up.
    QVERIFY(::chown(QFile::encodeName(ruta).constData(), 65534, 65534) == 0);
    QVERIFY(GuardarTexto("nuevo", ruta).ok);
    struct stat datos {};
    QVERIFY(::stat(QFile::encodeName(ruta).constData(), &datos) == 0);
    QCOMPARE(datos.st_uid, uid_t(65534));
    QCOMPARE(datos.st_gid, gid_t(65534));
#endif
}

void TstGuardoDatos::archivoNuevoConPermisosComunes() {
    // A new file is readable by others the way any new file of the user is (umask applies),
    // not private like a temporary file.
#ifdef Q_OS_WIN
    QSKIP("umask y los bits de permiso son de POSIX");
#else
    QTemporaryDir dir;
    // umask belongs to the whole process, so it is put back right after the save and before any
    // check that could return early. With 022, the usual request of 0666 becomes 0666 & ~022 =
    // 0644, whatever umask the tests were started with.
    const mode_t anterior = ::umask(022);
    const auto r = GuardarTexto("nuevo", dir.filePath("Nuevo.txt"));
    ::umask(anterior);
    QVERIFY(r.ok);
    QCOMPARE(modoDe(dir.filePath("Nuevo.txt")) & 07777, mode_t(0644));
#endif
}

// Renaming the new file onto the link's own path would turn the link into a regular file and leave
// the real one with its old text. The checks therefore look at both ends: the link's kind and
// text, then the target's content.
void TstGuardoDatos::guardarPorUnEnlaceEscribeSuDestino() {
#ifdef Q_OS_WIN
    QSKIP("enlaces simbólicos de POSIX (en Windows crearlos pide privilegios)");
#else
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    const QString destino = dir.filePath("real/Resultado.txt");
    const QString enlace = dir.filePath("Enlace.txt");
    QVERIFY(escribir(destino, "viejo"));
    // The target is given relative to the link's folder and lies in a subfolder, so a save that
    // resolved it from the current directory would miss it.
    QVERIFY(crearEnlace("real/Resultado.txt", enlace));
    QVERIFY(GuardarTexto("nuevo", enlace).ok);
    QVERIFY(S_ISLNK(modoDe(enlace)));
    QCOMPARE(destinoDeEnlace(enlace), QString("real/Resultado.txt"));
    QCOMPARE(leer(destino), QByteArray("nuevo\r\n"));
    // The folder of the real file is the one listed, since that is where a working file for the
    // rename may have been left.
    QCOMPARE(entradas(dir.filePath("real")), QStringList{"Resultado.txt"});
#endif
}

// One row per step before the new file takes the old one's place: the step fails with a
// system error, the user gets that error as the reason, and the old file is whole with
// nothing left beside it. The flush of the new file's data is one of these steps: it comes
// before the rename.
void TstGuardoDatos::falloEnUnPaso_data() {
    QTest::addColumn<Fallos>("fallos");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("al abrir") << Fallos{{PasoArchivo::Abrir, 1, EACCES}} << "permiso denegado";
    QTest::newRow("al escribir") << Fallos{{PasoArchivo::Escribir, 1, ENOSPC}} << "no queda espacio en el disco";
#ifdef Q_OS_WIN
    // The words for EROFS differ by platform, so the expectation is chosen here once and used by
    // the rename row.
    const QString soloLectura = QString::fromUtf16(u"el disco está protegido contra escritura"); // Windows' words
#else
    const QString soloLectura = "el sistema de archivos es de solo lectura";
#endif
    QTest::newRow("al renombrar") << Fallos{{PasoArchivo::Renombrar, 1, EROFS}} << soloLectura;
    QTest::newRow("al volcar al disco") << Fallos{{PasoArchivo::Confirmar, 1, EIO}}
                                        << QString::fromUtf16(u"el disco no confirmó lo escrito: error de lectura o "
                                                              u"escritura en el disco");
}

// The folder's flush makes the rename durable, so it comes after it: the file then holds the
// new text, yet the save does not count as done.
void TstGuardoDatos::carpetaQueNoConfirma() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    QVERIFY(escribir(ruta, "viejo\r\n"));
    FallosProgramados programa({{PasoArchivo::ConfirmarCarpeta, 1, EIO}});
    const auto r = GuardarTexto("nuevo", ruta);
    // The whole sequence is compared, so moving the data flush after the rename, or leaving out a
    // step, breaks this test even though the final content would be the same. The short text
    // accounts for the single Escribir.
    QCOMPARE(programa.pasos, (QList<PasoArchivo>{PasoArchivo::Abrir, PasoArchivo::Escribir, PasoArchivo::Confirmar,
                                                 PasoArchivo::Renombrar, PasoArchivo::ConfirmarCarpeta}));
    QVERIFY(!r.ok);
    QCOMPARE(r.motivo,
             QString::fromUtf16(u"el disco no confirmó lo escrito: error de lectura o escritura en el disco"));
    QCOMPARE(leer(ruta), QByteArray("nuevo\r\n"));
    QCOMPARE(entradas(dir.path()), QStringList{"Resultado.txt"});
}

// The rows of falloEnUnPaso_data run through here. Refusal, reason, old content, old mode and
// folder listing are checked together, because a save may report the right error and still leave
// damage or a working file behind.
void TstGuardoDatos::falloEnUnPaso() {
    QFETCH(Fallos, fallos);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    QVERIFY(escribir(ruta, "viejo\r\n"));
#ifndef Q_OS_WIN // Windows has no such bits to keep
    // 0640 is narrower than the common 0644, so a file recreated with default permissions would be
    // noticed at the end.
    QVERIFY(fijarPermisos(ruta, 0640));
#endif
    FallosProgramados programa(fallos);
    const auto r = GuardarTexto(QString(1 << 20, QLatin1Char('n')), ruta);
    // Guards against a hollow pass: if the save failed earlier for another reason, or never
    // reached the step, the programmed fault would not have fired.
    QVERIFY(programa.todosAlcanzados());
    QVERIFY(!r.ok);
    QCOMPARE(r.motivo, motivo);
    QCOMPARE(leer(ruta), QByteArray("viejo\r\n"));
#ifndef Q_OS_WIN
    QCOMPARE(modoDe(ruta) & 07777, mode_t(0640));
#endif
    QCOMPARE(entradas(dir.path()), QStringList{"Resultado.txt"});
}

// While it is written, the new file has no name in the folder, so a kill leaves nothing; the
// saved file keeps nothing of the mark it carried.
void TstGuardoDatos::sinNombreHastaElFinal() {
#ifdef Q_OS_WIN
    QSKIP("Windows no tiene archivos sin nombre ni atributos extendidos: el temporal tiene nombre desde el principio");
#else
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    QVERIFY(escribir(ruta, "viejo\r\n"));
    QStringList vistas;
    // The injector doubles as an observer. It lists the folder when the flush and the rename are
    // reached and returns 0, which lets the step go ahead. It captures locals by reference, so it
    // is removed right after the save, before a failing check can leave the function.
    fijarInyectorFallos([&](PasoArchivo paso) {
        if (paso == PasoArchivo::Confirmar || paso == PasoArchivo::Renombrar)
            vistas += entradas(dir.path());
        return 0;
    });
    const auto r = GuardarTexto("nuevo", ruta);
    fijarInyectorFallos({});
    QVERIFY(r.ok);
    // One entry per observed step, and both are the old file. A working file with a name would add
    // a second name to each listing; a missing step would shorten the list.
    QCOMPARE(vistas, (QStringList{"Resultado.txt", "Resultado.txt"}));
    QCOMPARE(leer(ruta), QByteArray("nuevo\r\n"));
    // The new file is marked while it is being written, and the mark must be gone once saved: a
    // later clean-up recognises leftovers by it.
    QCOMPARE(marcaDe(ruta), QByteArray());
#endif
}

// A save removes what killed saves left in its folder (their temporaries, marked and not
// locked) and nothing else: not an unmarked file, not one another save is writing, not a
// file named otherwise.
void TstGuardoDatos::restosDeGuardadosMatados() {
#ifdef Q_OS_WIN
    QSKIP("marcas en atributos extendidos y cerrojos flock: Windows marca con un archivo compañero");
#else
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    const QByteArray marca = "Quertix 4242 otra-maquina";
    // An empty marca means that no attribute is set. enUso asks for a lock held during the save,
    // and queda says whether the file must still be there afterwards.
    struct Entrada {
        const char* nombre;
        QByteArray marca;
        QByteArray contenido;
        bool enUso;
        bool queda;
    };
    const QByteArray medio = "a medias";
    // Read together, the rows expect removal when the name is ".quertix-" plus six characters,
    // nobody holds the lock, and the file either carries the mark or is both unmarked and empty.
    // Thus ".quertix-Qr90St" goes, while ".quertix-Ef34Gh", equally unmarked but with content,
    // stays. A held lock wins over everything: the marked ".quertix-Ij56Kl" stays.
    const Entrada casos[] = {
        {".quertix-Ab12Cd", marca, medio, false, false},
        {".quertix-zz99ZZ", marca, QByteArray(), false, false},
        {".quertix-Qr90St", QByteArray(), QByteArray(), false, false}, // killed before its mark
        {".quertix-Ef34Gh", QByteArray(), medio, false, true},         // not ours
        {".quertix-Ij56Kl", marca, medio, true, true},                 // a save in progress
        {".quertix-Uv12Wx", QByteArray(), QByteArray(), true, true},   // one just created
        {".quertix-Mn78Op", "Otro 1", medio, false, true},             // another program's attribute
        {".quertix-largo-1", marca, medio, false, true},               // not a temporary's name
        {"TempForm.txt", marca, medio, false, true},                   // a merge's: not for a save to judge
    };
    // The locks have to live until after the save, so they are kept outside the loop; one local to
    // the loop body would be released before GuardarTexto ran. Being declared after dir, they are
    // also destroyed before the temporary folder is removed.
    std::vector<std::unique_ptr<Cerrojo>> cerrojos;
    for (const Entrada& e : casos) {
        QVERIFY(escribir(dir.filePath(e.nombre), e.contenido));
        if (!e.marca.isEmpty())
            QVERIFY2(marcar(dir.filePath(e.nombre), e.marca), "the file system keeps no extended attributes");
        if (e.enUso) {
            cerrojos.push_back(std::make_unique<Cerrojo>(dir.filePath(e.nombre)));
            // Without this check a lock that was never taken would make the in-use rows fail later
            // as if the save had ignored it.
            QVERIFY(cerrojos.back()->tomado());
        }
    }

    QVERIFY(GuardarTexto("nuevo", ruta).ok);

    QStringList esperadas{"Resultado.txt"};
    for (const Entrada& e : casos)
        if (e.queda)
            esperadas << e.nombre;
    // The lists are compared in order, so the expected names need sorting: those starting with a
    // dot come before "Resultado.txt", which was put in first.
    esperadas.sort();
    QCOMPARE(entradas(dir.path()), esperadas);
    // Surviving by name is not enough; a file that was emptied or rewritten during the clean-up
    // would pass the listing and fail here.
    for (const Entrada& e : casos)
        if (e.queda)
            QCOMPARE(leer(dir.filePath(e.nombre)), e.contenido);
#endif
}

// copia is both the expected result and the switch for what is checked afterwards: the copied
// bytes when true, the untouched destination when false.
void TstGuardoDatos::copiarArchivo_data() {
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<bool>("copia");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("origen que no existe, destino intacto") << "sin origen" << false << "el archivo de origen no existe";
    QTest::newRow("origen que es una carpeta")
        << "origen carpeta" << false << QString::fromUtf16(u"el origen no es un archivo común");
    QTest::newRow("carpeta indicada que no existe") << "sin carpeta" << false << "la carpeta no existe";
    QTest::newRow("destino existente reemplazado byte a byte") << "reemplaza" << true << QString();
    QTest::newRow("destino nuevo") << "destino nuevo" << true << QString();
    QTest::newRow("destino de solo lectura intacto")
        << "destino solo lectura" << false << "el archivo es de solo lectura";
    QTest::newRow("destino que es una FIFO")
        << "destino fifo" << false << QString::fromUtf16(u"la ruta es una tubería (FIFO), no un archivo");
}

void TstGuardoDatos::copiarArchivo() {
    QFETCH(QString, situacion);
    QFETCH(bool, copia);
    QFETCH(QString, motivo);
#ifdef Q_OS_WIN
    if (situacion == "destino fifo")
        QSKIP("las FIFOs son de POSIX");
#endif
    QTemporaryDir dir;
    const QString carpeta = dir.path() + "/";
    const QString origen = carpeta + "Form1.frm";
    const QString destino = carpeta + "Copia.frm";
    // Bytes without a character and a NUL show that the copy works on raw bytes: a pass through
    // text could change them, and the CR LF that GuardarTexto appends would show as well.
    const QByteArray bytes = formulariosDePrueba().at(2).second; // undefined bytes and NUL
    // The folder is passed apart from the destination. In "sin carpeta" only this argument is
    // wrong: the destination still lies in a folder that exists, and the copy must be refused all
    // the same.
    QString carpetaIndicada = carpeta;
    if (situacion == "origen carpeta")
        QVERIFY(QDir(carpeta).mkdir("Form1.frm"));
    else if (situacion != "sin origen")
        QVERIFY(escribir(origen, bytes));
    if (situacion == "sin carpeta")
        carpetaIndicada = carpeta + "no/";
    // An old destination is written for the failing cases too, so that a copy that empties it
    // before looking at the origin is caught.
    if (situacion == "destino fifo")
        QVERIFY(crearFifo(destino));
    else if (situacion != "destino nuevo")
        QVERIFY(escribir(destino, "destino anterior, mas largo que nada"));
    if (situacion == "destino solo lectura")
        QVERIFY(fijarPermisos(destino, 0444));
    const mode_t modoDestino = modoDe(destino);

    const auto r = CopiarArchivo(origen, destino, carpetaIndicada);

    QCOMPARE(r.ok, copia);
    QCOMPARE(r.motivo, motivo);
    if (copia) {
        QCOMPARE(leer(destino), bytes);
    } else {
        QCOMPARE(modoDe(destino), modoDestino);
        // A FIFO is compared by mode alone, as reading it could block.
        if (S_ISREG(modoDestino))
            QCOMPARE(leer(destino), QByteArray("destino anterior, mas largo que nada"));
    }
    // "sin origen" leaves only the destination, so 1 entry; the other two have origin and
    // destination, so 2. A higher count means that a working file was left.
    if (situacion == "reemplaza" || situacion == "sin origen" || situacion == "destino solo lectura")
        QCOMPARE(entradas(carpeta).size(), situacion == "sin origen" ? 1 : 2);
}

void TstGuardoDatos::nombreArchivo_data() {
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("ruta completa") << "/home/ana/Proyectos/Form1.frm"
                                   << "Form1.frm";
    QTest::newRow("espacios y acentos") << QString::fromUtf16(u"/home/ana/Año 2/Mi Formulario ñ.frm")
                                        << QString::fromUtf16(u"Mi Formulario ñ.frm");
    QTest::newRow("nombre sin carpeta") << "Form1.frm"
                                        << "Form1.frm";
    // Dots in the folder name and several in the file name must not matter: only the last
    // separator decides where the name starts.
    QTest::newRow("varios puntos") << "/tmp/a.b/copia.de.Form1.frm"
                                   << "copia.de.Form1.frm";
    QTest::newRow("en la raiz") << "/Form1.frm"
                                << "Form1.frm";
}

// The last two checks together require the name to be an exact tail of the path. For "/Form1.frm",
// 10 characters minus 9 leave "/"; for a bare "Form1.frm" nothing is left, which is why an empty
// folder is accepted.
void TstGuardoDatos::nombreArchivo() {
    QFETCH(QString, ruta);
    QFETCH(QString, nombre);
    QCOMPARE(NombreArchivo(ruta), nombre);
    // What the merge relies on: cutting the name off leaves the folder with its separator.
    const QString carpeta = ruta.left(ruta.size() - NombreArchivo(ruta).size());
    QVERIFY(carpeta.isEmpty() || carpeta.endsWith('/'));
    QCOMPARE(carpeta + nombre, ruta);
}

// The expected names are in the order of the listing, with upper case before lower: "TempForm.txt"
// precedes "otro".
void TstGuardoDatos::borrarArchivo_data() {
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QStringList>("quedan");
    QTest::newRow("archivo que no existe: nada") << "nada" << QStringList{"otro"};
    // On POSIX the folder's permissions decide whether a name can be removed, not the file's. On
    // Windows the read-only attribute blocks an ordinary delete, so this row matters there too.
    QTest::newRow("archivo de solo lectura: se borra") << "solo lectura" << QStringList{"otro"};
    // The folder is empty, so a call that also removes empty directories would succeed in deleting
    // it; the row rules that out.
    QTest::newRow("carpeta: no se toca") << "carpeta" << QStringList{"TempForm.txt", "otro"};
    QTest::newRow("enlace: se borra el enlace, no su destino") << "enlace" << QStringList{"otro"};
}

// "otro" is there in each case as a bystander and, in the link case, as the target, so its name
// and content at the end show that the deletion reached nothing but the given path.
void TstGuardoDatos::borrarArchivo() {
    QFETCH(QString, situacion);
    QFETCH(QStringList, quedan);
#ifdef Q_OS_WIN
    if (situacion == "enlace")
        QSKIP("enlaces simbólicos de POSIX (en Windows crearlos pide privilegios)");
#endif
    QTemporaryDir dir;
    const QString ruta = dir.filePath("TempForm.txt");
    QVERIFY(escribir(dir.filePath("otro"), "queda"));
    if (situacion == "solo lectura") {
        QVERIFY(escribir(ruta, "x"));
        QVERIFY(fijarPermisos(ruta, 0444));
    } else if (situacion == "carpeta") {
        QVERIFY(QDir(dir.path()).mkdir("TempForm.txt"));
    } else if (situacion == "enlace") {
        QVERIFY(crearEnlace("otro", ruta));
    }
    // No result is looked at, and a missing file or a folder must simply pass without effect, so
    // the listing is the only evidence.
    BorrarArchivo(ruta);
    QCOMPARE(entradas(dir.path()), quedan);
    QCOMPARE(leer(dir.filePath("otro")), QByteArray("queda"));
}

// Past the user's file-size limit a save fails with its reason and the old file stays; the
// process lives on (without the signal ignored, the kernel would end it with SIGXFSZ). Run in
// a child, whose limit cannot reach the other tests.
void TstGuardoDatos::limiteDeTamanoNoMata() {
#ifdef Q_OS_WIN
    QSKIP("el límite de tamaño de archivo (RLIMIT_FSIZE, SIGXFSZ) y fork son de POSIX");
#else
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Resultado.txt");
    QVERIFY(escribir(ruta, "viejo\r\n"));
    const pid_t hijo = ::fork();
    QVERIFY(hijo >= 0);
    // The child leaves through _exit on each path. A normal return would run the destructor of
    // dir, deleting the folder that the parent is about to inspect, and would carry on with the
    // remaining tests in a second process.
    if (hijo == 0) {
        IgnorarLimiteDeTamano();
        struct rlimit limite {};
        // The limit is 65536 bytes and the text needs 1048576 plus the final CR LF, so the write
        // must hit it. With the signal ignored, the write fails with EFBIG instead, and the save
        // can turn that into a reason.
        limite.rlim_cur = limite.rlim_max = 64 * 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limite) != 0)
            ::_exit(10);
        // The exit status is all that the parent learns: 0 for the expected refusal, 11 for a save
        // that succeeded or gave another reason, and 10 above for a limit that could not be set.
        const auto r = GuardarTexto(QString(1 << 20, QLatin1Char('n')), ruta);
        ::_exit(!r.ok && r.motivo == QStringLiteral("el archivo es demasiado grande") ? 0 : 11);
    }
    int estado = 0;
    QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
    // The exit code has a meaning only if the child ended by itself, so this check has to come
    // before WEXITSTATUS is used.
    QVERIFY2(WIFEXITED(estado), "the child was killed by a signal");
    QCOMPARE(WEXITSTATUS(estado), 0);
    QCOMPARE(leer(ruta), QByteArray("viejo\r\n"));
    QCOMPARE(entradas(dir.path()), QStringList{"Resultado.txt"});
#endif
}

// No application object is created, so the tests cannot rely on an event loop. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TstGuardoDatos)
#include "tst_guardo_datos.moc"
