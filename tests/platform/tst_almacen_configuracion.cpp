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
const QString kDanada =
    QStringLiteral("La configuración guardada estaba dañada: se apartó como %1 y se empezará una nueva.");
const QString kGrande =
    QStringLiteral("La configuración guardada ocupaba más de 1 MB: se apartó como %1 y se empezará una nueva.");

// Settings in good form, the program's font among them, filled out to exactly that size.
QByteArray AjustesDeTamano(qint64 tamano) {
    QByteArray texto("[txtResultado]\nFont=Courier New\n\n[Relleno]\n");
    for (int i = 0; texto.size() + 64 < tamano; ++i)
        texto += "Clave" + QByteArray::number(i).rightJustified(8, '0') + '=' + QByteArray(49, 'v') + '\n';
    texto += "Final=" + QByteArray(tamano - texto.size() - 7, 'v') + '\n';
    return texto;
}

// The seven values a close stores.
std::vector<ValorConfiguracion> ValoresDeCierre(const QString& fuente = QStringLiteral("Courier New")) {
    const QString t = QStringLiteral("txtResultado");
    return {{t, "Font", fuente},
            {t, "FontBold", "Falso"},
            {t, "FontItalic", "Verdadero"},
            {t, "FontSize", "10,5"},
            {t, "FontColor", "-2147483640"},
            {t, "BackColor", "4194304"},
            {"Opciones", "FiltrarPegado", "Verdadero"}};
}

void LeeLosValores(const std::vector<ValorConfiguracion>& valores) {
    AlmacenQSettings otro;
    for (const ValorConfiguracion& v : valores)
        QCOMPARE(otro.leer(kApp, v.seccion, v.clave), v.valor);
}

// Should anything open the FIFO and wait on it, this opens it itself after a while, so that the
// test fails instead of hanging.
class Destrabador {
public:
    explicit Destrabador(const QString& fifo)
        : m_hilo([this, fifo = QFile::encodeName(fifo), fin = m_fin.get_future()] {
              if (fin.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
                  return;
              m_hizoFalta = true;
              const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          }) {}
    ~Destrabador() {
        m_fin.set_value();
        m_hilo.join();
    }
    bool hizoFalta() const { return m_hizoFalta; }

private:
    std::promise<void> m_fin;
    std::atomic<bool> m_hizoFalta{false};
    std::thread m_hilo;
};
} // namespace

class TstAlmacenConfiguracion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void apartaLoQueNoEsConfiguracion_data();
    void apartaLoQueNoEsConfiguracion();
    void noPisaLoApartadoAntes();
    void basuraPuestaMientrasCorre_data();
    void basuraPuestaMientrasCorre();
    void noAbreNiEscribeLoQueNoEsArchivo_data();
    void noAbreNiEscribeLoQueNoEsArchivo();
    void unLoteEsUnaEscrituraConLoAjeno();
    void loQueNoCabeNoSeEscribe();

private:
    QString carpeta() const { return m_config->path() + QStringLiteral("/Quertix"); }
    QStringList apartados() const {
        return QDir(carpeta()).entryList({QStringLiteral("quertix.ini.danado-*")}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_config;
    QByteArray m_xdgAnterior;
};

void TstAlmacenConfiguracion::init() {
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    m_xdgAnterior = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void TstAlmacenConfiguracion::cleanup() {
    qputenv("XDG_CONFIG_HOME", m_xdgAnterior);
    m_config.reset();
}

void TstAlmacenConfiguracion::apartaLoQueNoEsConfiguracion_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("aviso"); // empty: the file is settings, and stays
    QTest::newRow("bytes al azar") << AlAzar(64 * 1024, 20261222) << kDanada;
    QTest::newRow("bytes nulos") << QByteArray(4096, '\0') << kDanada;
    QTest::newRow("texto sin signos igual") << QByteArray("Esto no es una configuración.\nNi esto.\n") << kDanada;
    QTest::newRow("una linea suelta antes de los ajustes")
        << QByteArray("basura\n[txtResultado]\nFont=Courier New\n") << kDanada;
    QTest::newRow("una seccion sin cerrar") << QByteArray("[txtResultado\nFont=Courier New\n") << kDanada;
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
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-999);
    AlmacenQSettings almacen;
    const QString fuente = almacen.leer(kApp, "txtResultado", "Font");
    const QDateTime despues = QDateTime::currentDateTime();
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
    QCOMPARE(almacen.tomarAviso(), QString());

    // The close then starts a new store with its own values, and nothing of the old one.
    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre()));
    LeeLosValores(ValoresDeCierre());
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
    QStringList anteriores;
    for (int s = 0; s < 6; ++s) {
        anteriores << ruta + ".danado-" + ahora.addSecs(s).toString("yyyyMMdd-HHmmss");
        Escribir(anteriores.last(), "anterior " + QByteArray::number(s));
    }
    AlmacenQSettings almacen;
    QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString());
    for (int s = 0; s < anteriores.size(); ++s)
        QCOMPARE(Contenido(anteriores.at(s)), "anterior " + QByteArray::number(s));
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
    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre()));
    QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString("Courier New"));

    // Another program puts something else in its place while this one runs.
    const QString otra = carpeta() + "/otra";
    Escribir(otra, contenido);
    if (disperso > 0)
        QVERIFY(QFile::resize(otra, disperso));
    QVERIFY(::rename(QFile::encodeName(otra).constData(), QFile::encodeName(ruta).constData()) == 0);
    struct stat puesto {};
    QCOMPARE(::stat(QFile::encodeName(ruta).constData(), &puesto), 0);

    QVERIFY(almacen.escribirVarios(kApp, ValoresDeCierre("DejaVu Sans")));
    QCOMPARE(apartados().size(), 1);
    const QString apartado = carpeta() + '/' + apartados().at(0);
    struct stat datos {};
    QCOMPARE(::stat(QFile::encodeName(apartado).constData(), &datos), 0);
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
    QTest::newRow("un enlace a /dev/null") << "enlace" << QStringLiteral("la ruta es un dispositivo, no un archivo");
}

void TstAlmacenConfiguracion::noAbreNiEscribeLoQueNoEsArchivo() {
    QFETCH(QString, cosa);
    QFETCH(QString, motivo);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    const QByteArray nativa = QFile::encodeName(ruta);
    QVERIFY(QDir().mkpath(carpeta()));
    if (cosa == "carpeta")
        QVERIFY(QDir().mkpath(ruta));
    else if (cosa == "fifo")
        QCOMPARE(::mkfifo(nativa.constData(), 0600), 0);
    else
        QCOMPARE(::symlink("/dev/null", nativa.constData()), 0);
    VigiaCarpeta vigia(carpeta());
    QVERIFY(vigia.valida());
    const Destrabador destrabador(ruta);

    AlmacenQSettings almacen;
    QCOMPARE(almacen.leer(kApp, "txtResultado", "Font"), QString());
    const QString aviso = "La configuración no se puede guardar en " + ruta + ": " + motivo + ".";
    QCOMPARE(almacen.tomarAviso(), aviso);
    QVERIFY(!almacen.escribirVarios(kApp, ValoresDeCierre()));
    QCOMPARE(almacen.tomarAviso(), QString());

    QVERIFY(!destrabador.hizoFalta());
    QCOMPARE(VigiaCarpeta::veces(vigia.eventos(), "quertix.ini", IN_OPEN), 0);
    struct stat datos {};
    QCOMPARE(::lstat(nativa.constData(), &datos), 0);
    if (cosa == "carpeta")
        QVERIFY(S_ISDIR(datos.st_mode));
    else if (cosa == "fifo")
        QVERIFY(S_ISFIFO(datos.st_mode));
    else
        QCOMPARE(QFileInfo(ruta).symLinkTarget(), QString("/dev/null"));
    QCOMPARE(QDir(carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"quertix.ini"});
}

void TstAlmacenConfiguracion::unLoteEsUnaEscrituraConLoAjeno() {
    // A store as QSettings itself leaves it, with keys of others beside the program's own.
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    QVERIFY(QDir().mkpath(carpeta()));
    {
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
    valores[0].valor = QString("@Fira, \"Mono\"\n") + QChar(0) + QString::fromUtf16(u" Ñandú \U0001F600 ");
    for (const ValorConfiguracion& v : valores) {
        QSettings s(referencia, QSettings::IniFormat);
        s.setValue(v.seccion + '/' + v.clave, v.valor);
    }

    VigiaCarpeta vigia(carpeta());
    QVERIFY(vigia.valida());
    AlmacenQSettings almacen;
    QVERIFY(almacen.escribirVarios(kApp, valores));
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

QTEST_GUILESS_MAIN(TstAlmacenConfiguracion)
#include "tst_almacen_configuracion.moc"
