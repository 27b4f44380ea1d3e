#include "files/Recuperacion.h"

#include "files/ArchivosDePrueba.h"
#include "files/FallosProgramados.h"
#ifdef Q_OS_WIN
#include "files/CerrojoAjeno.h"
#endif

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace quertix;
using namespace quertix::pruebas;

namespace {

QStringList recuperaciones(const QString& carpeta) {
    return QDir(carpeta).entryList({"sin-guardar-*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A file as an ended run leaves it: the recovery file and no lock beside it.
QString dejar(const QString& carpeta, const QString& nombre, const QByteArray& bytes, qint64 segundosAtras) {
    const QString ruta = carpeta + "/sin-guardar-" + nombre + ".recuperacion";
    escribir(ruta, bytes);
    QFile f(ruta);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-segundosAtras), QFileDevice::FileModificationTime);
    return ruta;
}

// What a guardian tells the user, gathered from its thread. Made before the guardian, so that
// it outlives the guardian's thread.
struct Avisos {
    std::function<void(const QString&)> receptor() {
        return [this](const QString& motivo) {
            std::lock_guard<std::mutex> l(m_cerrojo);
            m_lista << motivo;
        };
    }
    QStringList lista() const {
        std::lock_guard<std::mutex> l(m_cerrojo);
        return m_lista;
    }

private:
    mutable std::mutex m_cerrojo;
    QStringList m_lista;
};

} // namespace

class TstRecuperacion : public QObject {
    Q_OBJECT
private slots:
    void idaYVuelta_data();
    void idaYVuelta();
    void bytesQueNoSonUnaRecuperacion_data();
    void bytesQueNoSonUnaRecuperacion();
    void carpetaDelUsuario_data();
    void carpetaDelUsuario();
    void guardarQuitarSellar();
    void enlacePlantadoNoSeSigue();
    void copiaQueNoSePuedeGuardar();
    void carpetaQueNoSeConfirma();
    void buscarLaMasNuevaDeUnaEjecucionTerminada();
    void copiaQueQuedoAtrasSeDice_data();
    void copiaQueQuedoAtrasSeDice();
};

void TstRecuperacion::idaYVuelta_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("vacía") << QString() << QStringList();
    QTest::newRow("un manejador") << "Private Sub txtA_KeyPress(KeyAscii As Integer)\r\nEnd Sub" << QStringList{"txta"};
    QTest::newRow("líneas vacías al principio y al final") << "\r\n\r\n' x\r\n\n" << QStringList{"a", "b"};
    QTest::newRow("caracteres fuera de Windows-1252")
        << QString::fromUtf16(u"' \u2603 \U0001F600 ñ \u0000 fin") << QStringList{QString::fromUtf16(u"txtÑandú")};
    QTest::newRow("un texto que imita la cabecera")
        << QString::fromUtf16(u"Quertix: código sin guardar, versión 1\nnombres: 9\n") << QStringList{"x"};
}

void TstRecuperacion::idaYVuelta() {
    QFETCH(QString, texto);
    QFETCH(QStringList, nombres);
    const CopiaRecuperacion copia{texto, nombres};
    QCOMPARE(LeerRecuperacion(SerializarRecuperacion(copia)), std::optional<CopiaRecuperacion>(copia));
}

void TstRecuperacion::bytesQueNoSonUnaRecuperacion_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray cabecera = QString::fromUtf16(u"Quertix: código sin guardar, versión 1\n").toUtf8();
    QTest::newRow("vacío") << QByteArray();
    QTest::newRow("otro archivo") << QByteArray("[txtResultado]\nFont=Arial\n");
    QTest::newRow("cortado tras la cabecera") << cabecera;
    QTest::newRow("cuenta que no es un número") << cabecera + "nombres: x\n\n";
    QTest::newRow("cuenta negativa") << cabecera + "nombres: -1\n\n";
    QTest::newRow("menos nombres que la cuenta") << cabecera + "nombres: 3\na\nb\n";
    QTest::newRow("cuenta enorme") << cabecera + "nombres: 99999999999\na\n\n";
    QTest::newRow("sin la línea vacía") << cabecera + "nombres: 1\na\ntexto";
}

void TstRecuperacion::bytesQueNoSonUnaRecuperacion() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!LeerRecuperacion(bytes).has_value());
}

void TstRecuperacion::carpetaDelUsuario_data() {
    QTest::addColumn<QByteArray>("estado");
    QTest::addColumn<QString>("esperada");
#ifdef Q_OS_WIN
    // The user's local application data, not roamed to other machines; the desktop's state
    // folder of Linux means nothing there.
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + "/quertix";
    QTest::newRow("los datos locales del usuario") << QByteArray() << local;
    QTest::newRow("XDG_STATE_HOME no cuenta") << QByteArray("C:/estado/") << local;
#else
    QTest::newRow("XDG_STATE_HOME") << QByteArray("/srv/estado/") << "/srv/estado/quertix";
    QTest::newRow("sin XDG_STATE_HOME") << QByteArray() << QDir::homePath() + "/.local/state/quertix";
    QTest::newRow("XDG_STATE_HOME relativa: no vale")
        << QByteArray("estado") << QDir::homePath() + "/.local/state/quertix";
#endif
}

void TstRecuperacion::carpetaDelUsuario() {
    QFETCH(QByteArray, estado);
    QFETCH(QString, esperada);
    const QByteArray antes = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", estado);
    const QString carpeta = CarpetaRecuperacion();
    qputenv("XDG_STATE_HOME", antes);
    QCOMPARE(carpeta, esperada);
}

// The file is created with its folders (private to the user), holds the last copy asked, goes
// when asked; once sealed, nothing asked changes it.
void TstRecuperacion::guardarQuitarSellar() {
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("state/quertix");
    GuardianRecuperacion g(carpeta);
    for (int i = 0; i < 20; ++i)
        g.guardar({QString("texto %1").arg(i), {"a"}});
    QVERIFY(g.esperar());
#ifdef Q_OS_WIN
    // The user's local data keeps the folder the user's alone; of the bits, Windows keeps only
    // the read-only attribute, which the copy must not carry.
    QVERIFY(S_ISDIR(modoDe(carpeta)));
    QCOMPARE(modoDe(g.ruta()) & (S_IFMT | _S_IWRITE), mode_t(S_IFREG | _S_IWRITE));
#else
    QCOMPARE(modoDe(carpeta) & 0777, mode_t(0700));
    QCOMPARE(modoDe(g.ruta()) & 0777, mode_t(0600));
#endif
    QCOMPARE(LeerRecuperacion(leer(g.ruta())), (std::optional<CopiaRecuperacion>({"texto 19", {"a"}})));
    // While this run lives, its lock tells other starts to leave the file alone.
    QVERIFY(!BuscarRecuperacion(carpeta).has_value());

    g.quitar();
    QVERIFY(g.esperar());
    QVERIFY(!QFile::exists(g.ruta()));
    g.guardar({"otra vez", {}});
    QVERIFY(g.esperar());
    g.sellar();
    g.quitar();
    g.guardar({"después del sello", {}});
    QVERIFY(g.esperar());
    QCOMPARE(LeerRecuperacion(leer(g.ruta())), (std::optional<CopiaRecuperacion>({"otra vez", {}})));
    QCOMPARE(recuperaciones(carpeta).size(), 2); // the file and its lock
}

// A link planted under the name of the copy's temporary is never written through, and does
// not stop the copy either: the temporary is made anew, exclusively.
void TstRecuperacion::enlacePlantadoNoSeSigue() {
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("state/quertix");
    GuardianRecuperacion g(carpeta);
    g.guardar({"primero", {}});
    QVERIFY(g.esperar());
    const QString victima = dir.filePath("victima.txt");
    QVERIFY(escribir(victima, "intacto"));
    const QString temporal = g.ruta().left(g.ruta().lastIndexOf('.')) + ".nuevo";
#ifdef Q_OS_WIN
    // A symbolic link asks for a privilege there; a hard link, which anyone may make, is the
    // link that would be written through.
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(temporal).utf16()),
                            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(victima).utf16()), nullptr));
#else
    QVERIFY(QFile::link(victima, temporal));
#endif
    g.guardar({"segundo", {}});
    QVERIFY(g.esperar());
    QCOMPARE(leer(victima), QByteArray("intacto"));
    QCOMPARE(LeerRecuperacion(leer(g.ruta())), (std::optional<CopiaRecuperacion>({"segundo", {}})));
    QVERIFY(!QFileInfo::exists(temporal) && !QFileInfo(temporal).isSymLink());
}

// A folder that cannot be made (a file stands at its path) fails every write; that is told
// once, with the reason, and again only after a write has worked in between.
void TstRecuperacion::copiaQueNoSePuedeGuardar() {
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("state");
    QVERIFY(escribir(carpeta, "no es una carpeta"));
    Avisos avisos;
    GuardianRecuperacion g(carpeta);
    g.alFallar(avisos.receptor());
    g.guardar({"uno", {}});
    QVERIFY(!g.esperar());
    g.guardar({"dos", {}});
    QVERIFY(!g.esperar());
    QCOMPARE(avisos.lista().size(), 1);
    QVERIFY2(avisos.lista().first().startsWith(
                 QString::fromUtf16(u"No se puede guardar la copia del código sin guardar en ") + carpeta + ": "),
             qPrintable(avisos.lista().first()));
    QVERIFY(QFile::remove(carpeta));
    g.guardar({"tres", {}});
    QVERIFY(g.esperar());
    QCOMPARE(LeerRecuperacion(leer(g.ruta()))->texto, QString("tres"));
    QVERIFY(QFile::rename(carpeta, carpeta + "-apartada"));
    QVERIFY(escribir(carpeta, "otra vez no"));
    g.guardar({"cuatro", {}});
    QVERIFY(!g.esperar());
    QCOMPARE(avisos.lista().size(), 2);
}

// The copy took its name, but the disk did not confirm the folder: the name may not survive a
// power cut, so the write has not worked, and the user hears why.
void TstRecuperacion::carpetaQueNoSeConfirma() {
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("state");
    Avisos avisos;
    GuardianRecuperacion g(carpeta);
    g.alFallar(avisos.receptor());
    {
        FallosProgramados programa({{PasoArchivo::ConfirmarCarpeta, 1, EIO}});
        g.guardar({"uno", {}});
        QVERIFY(!g.esperar());
        QVERIFY(programa.todosAlcanzados());
    }
    QCOMPARE(avisos.lista(),
             QStringList{QString::fromUtf16(u"No se puede guardar la copia del código sin guardar en ") + carpeta +
                         ": error de lectura o escritura en el disco."});
    g.guardar({"dos", {}});
    QVERIFY(g.esperar());
    QCOMPARE(LeerRecuperacion(leer(g.ruta()))->texto, QString("dos"));
}

// Of the files ended runs left, the newest readable one is offered; one that cannot be read is
// set aside, not deleted; what a run was still writing when it ended goes.
void TstRecuperacion::buscarLaMasNuevaDeUnaEjecucionTerminada() {
    QTemporaryDir dir;
    const QString carpeta = dir.path();
    const CopiaRecuperacion vieja{"vieja", {"a"}};
    const CopiaRecuperacion nueva{"nueva", {"b"}};
    dejar(carpeta, "1-1", SerializarRecuperacion(vieja), 300);
    const QString rutaNueva = dejar(carpeta, "2-2", SerializarRecuperacion(nueva), 200);
    QVERIFY(escribir(carpeta + "/sin-guardar-2-2.nuevo", "a medi"));
    // The newest of all, damaged.
    dejar(carpeta, "3-3", "basura", 100);
    // One of a run still going: its lock is held.
    const QString viva = dejar(carpeta, "4-4", SerializarRecuperacion({"viva", {}}), 0);
    QVERIFY(escribir(carpeta + "/sin-guardar-4-4.cerrojo", ""));
#ifdef Q_OS_WIN
    CerrojoAjeno cerrojo(carpeta + "/sin-guardar-4-4.cerrojo");
#else
    Cerrojo cerrojo(carpeta + "/sin-guardar-4-4.cerrojo");
#endif
    QVERIFY(cerrojo.tomado());

    const auto hallada = BuscarRecuperacion(carpeta);
    QVERIFY(hallada.has_value());
    QCOMPARE(hallada->ruta, rutaNueva);
    QCOMPARE(hallada->copia, nueva);
    const QStringList quedan = recuperaciones(carpeta);
    QVERIFY(!quedan.contains("sin-guardar-2-2.nuevo"));
    QVERIFY(!quedan.contains("sin-guardar-3-3.recuperacion"));
    const QStringList apartadas = QDir(carpeta).entryList({"sin-guardar-3-3.recuperacion.danado-*"}, QDir::Files);
    QCOMPARE(apartadas.size(), 1);
    QCOMPARE(leer(carpeta + "/" + apartadas.first()), QByteArray("basura"));
    QVERIFY(QFile::exists(viva));

    DescartarRecuperacion(hallada->ruta);
    QVERIFY(!QFile::exists(rutaNueva));
    QCOMPARE(BuscarRecuperacion(carpeta)->copia, vieja);
}

// A write that fails after one that worked (the folder full, or no longer writable: here a
// folder stands where the new copy is made, which stops root too) leaves the older copy; the
// next start finds it and knows that it is older than the pane was, and when it was written. A
// write that fails after the copy took its name leaves the newest copy, which is not older; a
// write that works again takes the mark away.
void TstRecuperacion::copiaQueQuedoAtrasSeDice_data() {
    QTest::addColumn<QString>("falla");    // "crear", "confirmar" or nothing
    QTest::addColumn<bool>("despuesBien"); // one more write, which works, before the run ends
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("anticuada");
    QTest::newRow("la copia nueva no se puede crear") << "crear" << false << "uno" << true;
    QTest::newRow("nombre puesto, carpeta sin confirmar") << "confirmar" << false << "dos" << false;
    QTest::newRow("falla y luego vuelve a funcionar") << "crear" << true << "tres" << false;
    QTest::newRow("nada falla") << QString() << false << "dos" << false;
}

void TstRecuperacion::copiaQueQuedoAtrasSeDice() {
    QFETCH(QString, falla);
    QFETCH(bool, despuesBien);
    QFETCH(QString, texto);
    QFETCH(bool, anticuada);
    QTemporaryDir dir;
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    {
        GuardianRecuperacion g(dir.path());
        g.guardar({"uno", {}});
        QVERIFY(g.esperar());
        const QString nueva = g.ruta().chopped(QString(".recuperacion").size()) + ".nuevo";
        if (falla == "crear")
            QVERIFY(QDir().mkdir(nueva));
        {
            FallosProgramados programa(falla == "confirmar" ? Fallos{{PasoArchivo::ConfirmarCarpeta, 1, EIO}}
                                                            : Fallos{});
            g.guardar({"dos", {}});
            QCOMPARE(g.esperar(), falla.isEmpty());
        }
        if (despuesBien) {
            QVERIFY(QDir().rmdir(nueva));
            g.guardar({"tres", {}});
            QVERIFY(g.esperar());
        }
    }
    const auto hallada = BuscarRecuperacion(dir.path());
    QVERIFY(hallada.has_value());
    QCOMPARE(hallada->copia.texto, texto);
    QCOMPARE(hallada->anticuada, anticuada);
    QVERIFY(hallada->momento >= antes && hallada->momento <= QDateTime::currentDateTime().addSecs(1));
}

QTEST_APPLESS_MAIN(TstRecuperacion)
#include "tst_recuperacion.moc"
