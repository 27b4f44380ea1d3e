/*
 * Exercises a settings store that keeps its values in an INI file: what it reads, what it sets
 * aside, how it writes and what it tells the user. Every run gets configuration and state folders
 * of its own through the XDG variables, set before the store's path is asked for. A typical test
 * puts something at that path, runs a store on it, and then judges the disk by other means: stat,
 * QSettings, a fresh store, or a folder watch that counts events. Where events are counted, the
 * watch must start after the test's own setup and be read before the test opens the file again.
 */
#include "platform/AlmacenConfiguracion.h"
#include "support/ArchivosPrueba.h"
#include "support/VigiaCarpeta.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quertix;
using namespace quertix::pruebas;

namespace {
const QString kApp = QStringLiteral("quertix");
// The expected notices are compared word for word with what the store says; %1 is the bare name of
// the file set aside, without its folder.
const QString kDanada =
    QStringLiteral("La configuración guardada estaba dañada: se apartó como %1 y se empezará una nueva.");
const QString kGrande =
    QStringLiteral("La configuración guardada ocupaba más de 1 MB: se apartó como %1 y se empezará una nueva.");

// Settings in good form, the program's font among them, filled out to exactly that size.
QByteArray AjustesDeTamano(qint64 tamano) {
    // These four lines take 43 bytes, and each filler line below takes 64 (5 + 8 + 1 + 49 + 1).
    // For a size of 235 the loop adds two, reaching 171, and stops because 171 + 64 is not below
    // 235.
    QByteArray texto("[txtResultado]\nFont=Courier New\n\n[Relleno]\n");
    for (int i = 0; texto.size() + 64 < tamano; ++i)
        texto += "Clave" + QByteArray::number(i).rightJustified(8, '0') + '=' + QByteArray(49, 'v') + '\n';
    // "Final=" and the newline account for the 7. With 64 bytes left, 57 letters close the gap
    // exactly. The size comes out right only if at least 7 bytes remain after the loop.
    texto += "Final=" + QByteArray(tamano - texto.size() - 7, 'v') + '\n';
    return texto;
}

// The seven values a close stores.
std::vector<ValorConfiguracion> ValoresDeCierre(const QString& fuente = QStringLiteral("Courier New")) {
    // Tests pass another font for a second write, so that its result can't be mistaken for the
    // first one. The count matters too: some tests expect exactly 7 keys in the file afterwards.
    const QString t = QStringLiteral("txtResultado");
    return {{t, "Font", fuente},
            {t, "FontBold", "Falso"},
            {t, "FontItalic", "Verdadero"},
            {t, "FontSize", "10,5"},
            {t, "FontColor", "-2147483640"},
            {t, "BackColor", "4194304"},
            {"Opciones", "FiltrarPegado", "Verdadero"}};
}

// Reads through a new store, so the answer doesn't come from anything the writing store holds in
// memory. A failed QCOMPARE leaves only this helper: the test is marked as failed, but its caller
// goes on.
void LeeLosValores(const std::vector<ValorConfiguracion>& valores) {
    AlmacenQSettings otro;
    for (const ValorConfiguracion& v : valores)
        QCOMPARE(otro.leer(kApp, v.seccion, v.clave), v.valor);
}

// Should anything open the FIFO and wait on it, this opens it itself after a while, so that the
// test fails instead of hanging.
class Destrabador {
public:
    // The thread gets its own copy of the encoded path and the future of m_fin, so besides those
    // it touches only m_hizoFalta.
    explicit Destrabador(const QString& fifo)
        : m_hilo([this, fifo = QFile::encodeName(fifo), fin = m_fin.get_future()] {
              // Ready means that the destructor ran in time, and the FIFO is left alone.
              if (fin.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
                  return;
              // Set before the open below, because that open may release the waiting thread at
              // once, and the test then asks hizoFalta().
              m_hizoFalta = true;
              // On Linux, O_RDWR makes this end both reader and writer, which releases an open
              // waiting for either, and O_NONBLOCK keeps it from waiting itself. On a folder the
              // open just fails, so the same guard serves that row too.
              const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          }) {}
    // Fulfilling the promise wakes the thread straight away instead of after the 20 seconds. The
    // join must follow, since destroying a std::thread that is still joinable ends the program.
    ~Destrabador() {
        m_fin.set_value();
        m_hilo.join();
    }
    bool hizoFalta() const { return m_hizoFalta; }

private:
    // Members are built in this order. The thread starts in the constructor and uses the future
    // and the flag, so m_hilo has to stay last.
    std::promise<void> m_fin;
    std::atomic<bool> m_hizoFalta{false};
    std::thread m_hilo;
};
} // namespace

// QtTest calls init() before and cleanup() after each test function, and for a function with data
// around each of its rows, so no row sees files left by another.
class TstAlmacenConfiguracion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // QtTest pairs a test with its rows by name: the function ending in _data fills the table, and
    // the test of the same name runs once for each row.
    void apartaLoQueNoEsConfiguracion_data();
    void apartaLoQueNoEsConfiguracion();
    void noPisaLoApartadoAntes();
    void basuraPuestaMientrasCorre_data();
    void basuraPuestaMientrasCorre();
    void noAbreNiEscribeLoQueNoEsArchivo_data();
    void noAbreNiEscribeLoQueNoEsArchivo();
    void unLoteEsUnaEscrituraConLoAjeno();
    void loQueNoCabeNoSeEscribe();
    void enlaceSoloAUnArchivoPropio_data();
    void enlaceSoloAUnArchivoPropio();
    void loQueNoCambioCedeAnteLoGuardado();
    void cadaFalloDiceSuMotivo_data();
    void cadaFalloDiceSuMotivo();
    void avisosQueEsperanAlArranque();

private:
    // The folder that holds the settings file, its lock and whatever was set aside.
    QString carpeta() const { return m_config->path() + QStringLiteral("/Quertix"); }
    // QDir::Files leaves out links that are broken or that lead to something other than a file, so
    // the test on links lists the folder with wider filters.
    QStringList apartados() const {
        return QDir(carpeta()).entryList({QStringLiteral("quertix.ini.danado-*")}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_estado;
    // Values of the two variables before the test, put back by cleanup().
    QByteArray m_xdgAnterior;
    QByteArray m_estadoAnterior;
};

// Must finish before a test calls rutaArchivo(), as the store's path is expected inside this
// folder. The old values are saved before they are replaced.
void TstAlmacenConfiguracion::init() {
    m_config = std::make_unique<QTemporaryDir>();
    m_estado = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid() && m_estado->isValid());
    m_xdgAnterior = qgetenv("XDG_CONFIG_HOME");
    m_estadoAnterior = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    // The notices left for the next start, of this test only.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_estado->path()));
}

// A variable that was not set comes back as an empty one, which the XDG base directory rules treat
// alike. Resetting the pointers deletes both folders with their contents.
void TstAlmacenConfiguracion::cleanup() {
    qputenv("XDG_CONFIG_HOME", m_xdgAnterior);
    qputenv("XDG_STATE_HOME", m_estadoAnterior);
    m_config.reset();
    m_estado.reset();
}

void TstAlmacenConfiguracion::apartaLoQueNoEsConfiguracion_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("aviso"); // empty: the file is settings, and stays
    QTest::newRow("bytes al azar") << AlAzar(64 * 1024, 20261222) << kDanada;
    QTest::newRow("bytes nulos") << QByteArray(4096, '\0') << kDanada;
    QTest::newRow("texto sin signos igual") << QByteArray("Esto no es una configuración.\nNi esto.\n") << kDanada;
    // One stray line is enough to condemn the whole file, even with good settings after it.
    QTest::newRow("una linea suelta antes de los ajustes")
        << QByteArray("basura\n[txtResultado]\nFont=Courier New\n") << kDanada;
    QTest::newRow("una seccion sin cerrar") << QByteArray("[txtResultado\nFont=Courier New\n") << kDanada;
    // This row and the next mark the limit: a file of exactly kTamanoMaximo bytes is read, and one
    // byte more sets it aside, however well formed it is.
    QTest::newRow("ajustes en regla de mas de 1 MB") << AjustesDeTamano(AlmacenQSettings::kTamanoMaximo + 1) << kGrande;
    QTest::newRow("ajustes en regla de 1 MB justo se leen")
        << AjustesDeTamano(AlmacenQSettings::kTamanoMaximo) << QString();
    QTest::newRow("comentarios y lineas vacias se leen")
        << QByteArray("; notas\n\n[txtResultado]\n; mas notas\nFont=Courier New\n\n") << QString();
}

void TstAlmacenConfiguracion::apartaLoQueNoEsConfiguracion() {
    QFETCH(QByteArray, contenido);
    QFETCH(QString, aviso);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, contenido);
    // The name given to the file carries whole seconds only. Set aside at 12:00:05.400, it says
    // 12:00:05, which would seem earlier than a start at 12:00:05.300; moved back 999 ms, the
    // start is 12:00:04.301 and the comparison holds.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-999);
    AlmacenQSettings almacen;
    const QString fuente = almacen.leer(kApp, "txtResultado", "Font");
    const QDateTime despues = QDateTime::currentDateTime();
    // Good settings must leave no trace: nothing set aside, no notice, and the file still the same
    // byte for byte.
    if (aviso.isEmpty()) {
        QCOMPARE(fuente, QString("Courier New"));
        QCOMPARE(apartados(), QStringList());
        QCOMPARE(almacen.tomarAviso(), QString());
        QCOMPARE(Contenido(ruta), contenido);
        return;
    }

    // Nothing is read from it; it is renamed beside itself, as it was, and said once.
    QCOMPARE(fuente, QString());
    QCOMPARE(apartados().size(), 1);
    const QString nombre = apartados().at(0);
    const QRegularExpressionMatch fecha = QRegularExpression("^quertix\\.ini\\.danado-(\\d{8}-\\d{6})$").match(nombre);
    QVERIFY2(fecha.hasMatch(), qPrintable(nombre));
    const QDateTime cuando = QDateTime::fromString(fecha.captured(1), "yyyyMMdd-HHmmss");
    QVERIFY2(cuando >= antes && cuando <= despues, qPrintable(nombre));
    QCOMPARE(Contenido(carpeta() + '/' + nombre), contenido);
    QVERIFY(!QFile::exists(ruta));
    QCOMPARE(almacen.tomarAviso(), aviso.arg(nombre));
    // Taking the notice empties it, so the user is told once.
    QCOMPARE(almacen.tomarAviso(), QString());

    // The close then starts a new store with its own values, and nothing of the old one.
    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre()));
    LeeLosValores(ValoresDeCierre());
    // QSettings counts the keys independently of the store: 7 are the close's own, and an eighth
    // would be a leftover of the old content.
    QCOMPARE(QSettings(ruta, QSettings::IniFormat).allKeys().size(), 7);
    QCOMPARE(Contenido(carpeta() + '/' + nombre), contenido);
    QCOMPARE(apartados(), QStringList{nombre});
    QCOMPARE(almacen.tomarAviso(), QString());
}

void TstAlmacenConfiguracion::noPisaLoApartadoAntes() {
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, "basura sin signo igual\n");
    // Files set aside earlier under every name this second and the next ones could give.
    const QDateTime ahora = QDateTime::currentDateTime();
    // Six names, for this second and the five after it, leave room for a slow run: whichever of
    // those seconds the store acts in, its first choice of name is taken.
    QStringList anteriores;
    for (int s = 0; s < 6; ++s) {
        anteriores << ruta + ".danado-" + ahora.addSecs(s).toString("yyyyMMdd-HHmmss");
        Escribir(anteriores.last(), "anterior " + QByteArray::number(s));
    }
    AlmacenQSettings almacen;
    QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString());
    // The earlier files must keep their own contents, which differ by number so that a swap
    // between them would show too.
    for (int s = 0; s < anteriores.size(); ++s)
        QCOMPARE(Contenido(anteriores.at(s)), "anterior " + QByteArray::number(s));
    // Taking the known names out of the list leaves what the store added. If it acted in the
    // second 10:00:02, the name ending in -100002 was in use, so the new one ends in -100002-2.
    QStringList nuevos = apartados();
    for (const QString& a : anteriores)
        nuevos.removeOne(QFileInfo(a).fileName());
    QCOMPARE(nuevos.size(), 1);
    QVERIFY2(QRegularExpression("^quertix\\.ini\\.danado-\\d{8}-\\d{6}-2$").match(nuevos.at(0)).hasMatch(),
             qPrintable(nuevos.at(0)));
    QCOMPARE(Contenido(carpeta() + '/' + nuevos.at(0)), QByteArray("basura sin signo igual\n"));
    QCOMPARE(almacen.tomarAviso(), kDanada.arg(nuevos.at(0)));
}

void TstAlmacenConfiguracion::basuraPuestaMientrasCorre_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<qint64>("disperso"); // a file of that size with no data written, when not 0
    QTest::addColumn<QString>("aviso");
    QTest::newRow("basura pequena") << AlAzar(4096, 20261222) << qint64(0) << kDanada;
    // Reading it would take gigabytes of memory: the write must judge it by its size alone.
    QTest::newRow("tres gigabytes que no se leen") << QByteArray() << (qint64(3) << 30) << kGrande;
}

void TstAlmacenConfiguracion::basuraPuestaMientrasCorre() {
    QFETCH(QByteArray, contenido);
    QFETCH(qint64, disperso);
    QFETCH(QString, aviso);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    AlmacenQSettings almacen;
    // The store has written and read a good file by now, so the next write can't rely on what it
    // found earlier and has to look at the path again.
    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre()));
    QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString("Courier New"));

    // Another program puts something else in its place while this one runs.
    const QString otra = carpeta() + "/otra";
    Escribir(otra, contenido);
    // Growing the file writes no data, so on a file system with sparse files the three gigabytes
    // take up almost no disk.
    if (disperso > 0)
        QVERIFY(QFile::resize(otra, disperso));
    // The system call replaces an existing target in one step; QFile::rename would refuse because
    // the file is there.
    QVERIFY(::rename(QFile::encodeName(otra).constData(), QFile::encodeName(ruta).constData()) == 0);
    struct stat puesto {};
    QCOMPARE(::stat(QFile::encodeName(ruta).constData(), &puesto), 0);

    // A write succeeds in spite of the junk: it sets it aside and stores its values in a new file.
    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre("DejaVu Sans")));
    QCOMPARE(apartados().size(), 1);
    const QString apartado = carpeta() + '/' + apartados().at(0);
    struct stat datos {};
    QCOMPARE(::stat(QFile::encodeName(apartado).constData(), &datos), 0);
    // The same inode and size show that the file was renamed and not copied, without having to
    // read the large one.
    QCOMPARE(datos.st_ino, puesto.st_ino);
    QCOMPARE(datos.st_size, puesto.st_size);
    if (disperso == 0)
        QCOMPARE(Contenido(apartado), contenido);
    QCOMPARE(almacen.tomarAviso(), aviso.arg(apartados().at(0)));
    LeeLosValores(ValoresDeCierre("DejaVu Sans"));
    QCOMPARE(QSettings(ruta, QSettings::IniFormat).allKeys().size(), 7);
}

void TstAlmacenConfiguracion::noAbreNiEscribeLoQueNoEsArchivo_data() {
    QTest::addColumn<QString>("cosa");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("una carpeta") << "carpeta" << QStringLiteral("la ruta es una carpeta, no un archivo");
    QTest::newRow("una tuberia") << "fifo" << QStringLiteral("la ruta es una tubería (FIFO), no un archivo");
}

void TstAlmacenConfiguracion::noAbreNiEscribeLoQueNoEsArchivo() {
    QFETCH(QString, cosa);
    QFETCH(QString, motivo);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    const QByteArray nativa = QFile::encodeName(ruta);
    QVERIFY(QDir().mkpath(carpeta()));
    if (cosa == "carpeta")
        QVERIFY(QDir().mkpath(ruta));
    else
        QCOMPARE(::mkfifo(nativa.constData(), 0600), 0);
    // Started once the folder or FIFO is in place, so that what it counts comes from the store.
    VigiaCarpeta vigia(carpeta());
    QVERIFY(vigia.valida());
    const Destrabador destrabador(ruta);

    AlmacenQSettings almacen;
    QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString());
    // The reading and the writing side give the same text through different calls: the read leaves
    // it for tomarAviso(), while the failed write leaves that one empty and answers through
    // avisoDeFallo().
    const QString aviso = "La configuración no se puede guardar en " + ruta + ": " + motivo + ".";
    QCOMPARE(almacen.tomarAviso(), aviso);
    QVERIFY(!almacen.escribirVarios(kApp, ValoresDeCierre()));
    QCOMPARE(almacen.tomarAviso(), QString());
    QCOMPARE(almacen.avisoDeFallo(), aviso);

    QVERIFY(!destrabador.hizoFalta());
    // Opening a FIFO can block, so the store has to judge the path without opening it, not merely
    // survive the open.
    QCOMPARE(VigiaCarpeta::veces(vigia.eventos(), "quertix.ini", IN_OPEN), 0);
    struct stat datos {};
    QCOMPARE(::lstat(nativa.constData(), &datos), 0);
    if (cosa == "carpeta")
        QVERIFY(S_ISDIR(datos.st_mode));
    else
        QVERIFY(S_ISFIFO(datos.st_mode));
    // The thing stays under its own name and nothing appears beside it, neither a lock nor a file
    // set aside. QDir lists a FIFO only with the System filter.
    QCOMPARE(QDir(carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"quertix.ini"});
}

void TstAlmacenConfiguracion::unLoteEsUnaEscrituraConLoAjeno() {
    // A store as QSettings itself leaves it, with keys of others beside the program's own.
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    QVERIFY(QDir().mkpath(carpeta()));
    {
        // The braces matter: QSettings writes its pending changes when destroyed, so the file is
        // complete before it is copied.
        QSettings s(ruta, QSettings::IniFormat);
        s.setValue("txtResultado/Font", "Arial");
        s.setValue("txtResultado/DeOtraVersion", "se queda");
        s.setValue("Otra/Texto", "hola, mundo");
        s.setValue("Otra/Lista", QStringList{"a", "b"});
        s.setValue("Otra/Rect", QRect(1, 2, 3, 4));
        s.setValue("Suelta", "@en General");
    }
    // What QSettings makes of the same file with the values set on it, one by one.
    QTemporaryDir otraCarpeta;
    const QString referencia = otraCarpeta.filePath("referencia.ini");
    QVERIFY(QFile::copy(ruta, referencia));
    std::vector<ValorConfiguracion> valores = ValoresDeCierre();
    // Gathers what the INI format has to escape or quote: a leading @, which QSettings uses for
    // its own typed values, a comma, quotes, a newline, a null character, outer spaces, accents
    // and a character that takes two UTF-16 units.
    valores[0].valor = QString("@Fira, \"Mono\"\n") + QChar(0) + QString::fromUtf16(u" Ñandú \U0001F600 ");
    for (const ValorConfiguracion& v : valores) {
        // A new QSettings for each value forces a separate write to disk. The store's single write
        // must end in the same bytes as these seven.
        QSettings s(referencia, QSettings::IniFormat);
        s.setValue(v.seccion + '/' + v.clave, v.valor);
    }

    // The copy above opened the settings file, so a watch started earlier would count that open as
    // well.
    VigiaCarpeta vigia(carpeta());
    QVERIFY(vigia.valida());
    AlmacenQSettings almacen;
    QVERIFY(almacen.escribirVarios(kApp, valores));
    // Fetched before the comparisons below, which open the file themselves.
    const QList<VigiaCarpeta::Evento> eventos = vigia.eventos();
    // One lock, one new file in place, the old one read once.
    QCOMPARE(VigiaCarpeta::veces(eventos, "quertix.ini.lock", IN_CREATE), 1);
    QCOMPARE(VigiaCarpeta::veces(eventos, "quertix.ini", IN_CREATE | IN_MOVED_TO), 1);
    QCOMPARE(VigiaCarpeta::veces(eventos, "quertix.ini", IN_OPEN), 1);
    QCOMPARE(Contenido(ruta), Contenido(referencia));
    const QSettings leido(ruta, QSettings::IniFormat);
    QCOMPARE(leido.value("Otra/Rect"), QVariant(QRect(1, 2, 3, 4)));
    QCOMPARE(leido.value("Otra/Lista"), QVariant(QStringList{"a", "b"}));
    QCOMPARE(leido.value("Suelta"), QVariant("@en General"));
    LeeLosValores(valores);
}

void TstAlmacenConfiguracion::loQueNoCabeNoSeEscribe() {
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    AlmacenQSettings almacen;
    QVERIFY(almacen.escribir(kApp, "txtResultado", "Font", "Arial"));
    const QByteArray antes = Contenido(ruta);
    // The next start would take such a file for junk.
    QVERIFY(!almacen.escribir(kApp, "txtResultado", "Font", QString(AlmacenQSettings::kTamanoMaximo, 'w')));
    QCOMPARE(Contenido(ruta), antes);
    QCOMPARE(AlmacenQSettings().leer(kApp, "txtResultado", "Font"), QString("Arial"));
}

void TstAlmacenConfiguracion::enlaceSoloAUnArchivoPropio_data() {
    QTest::addColumn<QString>("destino");
    QTest::addColumn<bool>("puestoAlCorrer"); // found by the close's write, not by the first read
    QTest::addColumn<QString>("motivo");      // empty: the link is followed
    const QString ajeno = QStringLiteral("un archivo que no es suyo");
    const QString noEsArchivo = QStringLiteral("que no es un archivo común");
    const QString aNada = QStringLiteral("que no lleva a ningún archivo");
    QTest::newRow("a un archivo propio: se lee y se escribe el archivo") << "propio" << false << QString();
    QTest::newRow("a un archivo propio, puesto mientras corre") << "propio" << true << QString();
    QTest::newRow("a un archivo de otro usuario") << "ajeno" << false << ajeno;
    QTest::newRow("a un archivo de otro usuario, puesto mientras corre") << "ajeno" << true << ajeno;
    QTest::newRow("a /dev/null") << "/dev/null" << false << noEsArchivo;
    QTest::newRow("a una carpeta, puesto mientras corre") << "carpeta" << true << noEsArchivo;
    QTest::newRow("roto: no se crea lo que nombra") << "roto" << false << aNada;
    QTest::newRow("roto, puesto mientras corre") << "roto" << true << aNada;
    QTest::newRow("a si mismo") << "bucle" << false << aNada;
}

void TstAlmacenConfiguracion::enlaceSoloAUnArchivoPropio() {
    QFETCH(QString, destino);
    QFETCH(bool, puestoAlCorrer);
    QFETCH(QString, motivo);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    const QByteArray nativa = QFile::encodeName(ruta);
    QVERIFY(QDir().mkpath(carpeta()));
    QTemporaryDir fuera;
    QString apunta = destino;
    const QByteArray ajenos("[txtResultado]\nFont=Ajena\n");
    if (destino == "propio" || destino == "ajeno") {
        apunta = fuera.filePath("ajustes.ini");
        Escribir(apunta, ajenos);
        // The target must belong to someone other than the user running the test, and only root
        // can give a file away.
        if (destino == "ajeno") {
            // Run as root, the file is given away; otherwise one of the system's stands in.
            if (::geteuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(apunta).constData(), 65534, 65534), 0);
            else
                apunta = "/etc/passwd";
        }
    } else if (destino == "carpeta") {
        apunta = fuera.path();
    } else if (destino == "roto") {
        apunta = fuera.filePath("no-existe.ini");
    } else if (destino == "bucle") {
        // The link will name its own path, so following it never ends and stat fails.
        apunta = ruta;
    }
    // Taken before the store runs, and with stat, which follows links: this is the state that the
    // target must still have at the end.
    struct stat antes {};
    const bool habia = ::stat(QFile::encodeName(apunta).constData(), &antes) == 0;
    const QByteArray bytesAntes = habia && S_ISREG(antes.st_mode) ? Contenido(apunta) : QByteArray();

    AlmacenQSettings almacen;
    // For these rows the store first makes a good file of its own, which is then swapped for the
    // link, so it's the next write that meets it.
    if (puestoAlCorrer) {
        QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre()));
        QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString("Courier New"));
        QCOMPARE(::unlink(nativa.constData()), 0);
    }
    QCOMPARE(::symlink(QFile::encodeName(apunta).constData(), nativa.constData()), 0);
    if (!puestoAlCorrer)
        QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), motivo.isEmpty() ? QString("Ajena") : QString());
    // Succeeds in every row: through the link when its target is acceptable, otherwise into a new
    // file after setting the link aside.
    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre("DejaVu Sans")));
    LeeLosValores(ValoresDeCierre("DejaVu Sans"));

    struct stat datos {};
    // lstat describes the link itself, where stat would describe what it leads to.
    QCOMPARE(::lstat(nativa.constData(), &datos), 0);
    if (motivo.isEmpty()) {
        // The link stays, and the file it leads to holds the settings.
        QVERIFY(S_ISLNK(datos.st_mode));
        QCOMPARE(QSettings(apunta, QSettings::IniFormat).value("txtResultado/Font").toString(), QString("DejaVu Sans"));
        QCOMPARE(apartados(), QStringList());
        QCOMPARE(almacen.tomarAviso(), QString());
        return;
    }
    // The link itself is set aside, and a file of the store's own takes its place.
    QVERIFY(S_ISREG(datos.st_mode));
    // AllEntries with System also finds links that are broken or lead to folders and devices,
    // which apartados() would miss.
    const QStringList puestos = QDir(carpeta()).entryList({"quertix.ini.danado-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(puestos.size(), 1);
    const QString apartado = carpeta() + '/' + puestos.at(0);
    QCOMPARE(QFile::symLinkTarget(apartado), QFileInfo(apunta).absoluteFilePath());
    // What it led to is as it was, or still nothing (a link to itself led nowhere).
    struct stat despues {};
    // The self-link still names the settings path, where the store's new file now stands, so stat
    // would succeed although nothing was there before.
    if (destino != "bucle")
        QCOMPARE(::stat(QFile::encodeName(apunta).constData(), &despues) == 0, habia);
    if (habia && S_ISREG(antes.st_mode)) {
        QCOMPARE(despues.st_ino, antes.st_ino);
        QCOMPARE(despues.st_uid, antes.st_uid);
        QCOMPARE(despues.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
        QCOMPARE(Contenido(apunta), bytesAntes);
    }
    // One arg call with three strings fills all the places at once, so a % inside the path is not
    // taken for another place.
    QCOMPARE(almacen.tomarAviso(),
             QStringLiteral("La configuración guardada era un enlace a %1, %2: se apartó como %3 y se empezará una "
                            "nueva.")
                 .arg(apunta, motivo, puestos.at(0)));
}

void TstAlmacenConfiguracion::loQueNoCambioCedeAnteLoGuardado() {
    // What another window stored after this store last looked.
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, "[txtResultado]\nFont=Otra\nFontSize=14\n");
    const QString t = QStringLiteral("txtResultado");
    AlmacenQSettings almacen;
    // The fourth field marks a value as unchanged. The marked Font gives way to the stored "Otra",
    // the unmarked FontSize turns 14 into 9, and the marked BackColor is written because the file
    // had none.
    QVERIFY(
        almacen.escribirVarios(kApp, {{t, "Font", "Mia", true}, {t, "FontSize", "9"}, {t, "BackColor", "0", true}}));
    const QSettings leido(ruta, QSettings::IniFormat);
    QCOMPARE(leido.value("txtResultado/Font").toString(), QString("Otra"));
    QCOMPARE(leido.value("txtResultado/FontSize").toString(), QString("9"));
    QCOMPARE(leido.value("txtResultado/BackColor").toString(), QString("0")); // it held nothing there

    // Nothing new: the file is not written at all.
    const QByteArray escrito = Contenido(ruta);
    VigiaCarpeta vigia(carpeta());
    QVERIFY(vigia.valida());
    // Font gives way again and FontSize is already 9, so the result equals the file. The call
    // still reports success, and IN_MODIFY in the count rules out a rewrite in place too.
    QVERIFY(almacen.escribirVarios(kApp, {{t, "Font", "Mia", true}, {t, "FontSize", "9"}}));
    QCOMPARE(VigiaCarpeta::veces(vigia.eventos(), "quertix.ini", IN_CREATE | IN_MOVED_TO | IN_MODIFY), 0);
    QCOMPARE(Contenido(ruta), escrito);
}

void TstAlmacenConfiguracion::cadaFalloDiceSuMotivo_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo"); // %1: the settings folder
    QTest::newRow("solo lectura") << "solo lectura" << QStringLiteral("el archivo es de solo lectura");
    QTest::newRow("otro equipo lo escribe")
        << "bloqueado" << QStringLiteral("otro programa estaba escribiendo el archivo");
    QTest::newRow("la carpeta de configuracion es un archivo")
        << "carpeta es archivo" << QStringLiteral("no se pudo crear la carpeta %1");
}

void TstAlmacenConfiguracion::cadaFalloDiceSuMotivo() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, "[txtResultado]\nFont=Arial\n");
    if (caso == "solo lectura") {
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadGroup));
    } else if (caso == "bloqueado") {
        // This lock stays for the whole write, so the store has to give up and say why instead of
        // waiting until it goes away.
        Escribir(ruta + ".lock", "4242\nquertix\notro-equipo\n");
    } else {
        // With a plain file under the folder's name, the folder can't be created.
        QVERIFY(QDir(carpeta()).removeRecursively());
        Escribir(carpeta(), "un archivo");
    }
    AlmacenQSettings almacen;
    QVERIFY(!almacen.escribir(kApp, "txtResultado", "Font", "Courier New"));
    // Only the folder row has a %1 in its reason; the others pass through the inner arg unchanged,
    // with no more than a warning from Qt.
    QCOMPARE(almacen.avisoDeFallo(),
             QStringLiteral("La configuración no se pudo guardar en %1: %2.").arg(ruta, motivo.arg(carpeta())));
    // Mended, the next write works and has nothing to say.
    if (caso == "solo lectura")
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
    else if (caso == "bloqueado")
        QVERIFY(QFile::remove(ruta + ".lock"));
    else
        QVERIFY(QFile::remove(carpeta()));
    // The same store is used again, so a failure must not stick to it. In the folder row it also
    // has to create the folder anew.
    QVERIFY(almacen.escribir(kApp, "txtResultado", "Font", "Courier New"));
    QCOMPARE(almacen.avisoDeFallo(), QString());
}

void TstAlmacenConfiguracion::avisosQueEsperanAlArranque() {
    {
        // Each store owns one notice: a later one replaces its own and not another store's, and an
        // empty one withdraws it. The stores are gone at the end of this block, so what is told
        // later comes from disk.
        AlmacenQSettings primero;
        primero.avisarAlArrancar(kApp, "Primero.");
        AlmacenQSettings segundo;
        segundo.avisarAlArrancar(kApp, "Segundo.");
        segundo.avisarAlArrancar(kApp, "Segundo, mejor dicho."); // in place of what it left
        AlmacenQSettings tercero;
        tercero.avisarAlArrancar(kApp, "Tercero.");
        tercero.avisarAlArrancar(kApp, QString()); // taken back
        AlmacenQSettings ajeno;
        ajeno.avisarAlArrancar("otro-programa", "De otro programa.");
    }
    const QString carpetaAvisos = AlmacenQSettings::carpetaAvisos();
    QCOMPARE(carpetaAvisos, m_estado->path() + "/quertix/avisos");
    // They name the user's files: the folder is the user's alone.
    QCOMPARE(QFileInfo(carpetaAvisos).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    AlmacenQSettings arranque;
    QCOMPARE(arranque.tomarAviso(), QString()); // not before the settings are read
    QCOMPARE(arranque.leer(kApp, "txtResultado", "Font"), QString());
    const QString dicho = arranque.tomarAviso();
    // The notices are joined with a space, but the order between stores is not promised, so both
    // are accepted.
    QVERIFY2(dicho == "Primero. Segundo, mejor dicho." || dicho == "Segundo, mejor dicho. Primero.", qPrintable(dicho));
    QCOMPARE(arranque.tomarAviso(), QString());

    // Told once; another program's stay for it.
    AlmacenQSettings despues;
    QCOMPARE(despues.leer(kApp, "txtResultado", "Font"), QString());
    QCOMPARE(despues.tomarAviso(), QString());
    // The one file left is the other program's notice: the two already told are gone from disk,
    // and so is the withdrawn one.
    QCOMPARE(QDir(carpetaAvisos).entryList(QDir::Files).size(), 1);
    despues.leer("otro-programa", "txtResultado", "Font");
    QCOMPARE(despues.tomarAviso(), QString("De otro programa."));
}

QTEST_GUILESS_MAIN(TstAlmacenConfiguracion)
#include "tst_almacen_configuracion.moc"
