#include "Ejecutar.h"

#include "app/Arranque.h"
#include "core/EstadoPrincipal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <optional>

#include <unistd.h>

using namespace quertix;
using quertix::prueba::ejecutar;

namespace {

const QString kIdAplicacion = QStringLiteral("io.github.quertix.Quertix");

// The fields of a wave file that decide whether the player can play it and how long it lasts.
struct Wav {
    quint16 formato = 0; // 1: plain PCM, the one encoding every Qt audio backend takes
    quint16 canales = 0;
    quint16 bits = 0;
    quint32 frecuencia = 0;
    qint64 bytesDatos = -1;
};

// Walks the RIFF chunks, so a file with extra chunks before the samples still reads right.
std::optional<Wav> leerWav(const QByteArray& b) {
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wav w;
    qsizetype pos = 12;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 tam = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        pos += 8;
        if (id == "fmt " && tam >= 16 && pos + 16 <= b.size()) {
            const char* f = b.constData() + pos;
            w.formato = qFromLittleEndian<quint16>(f);
            w.canales = qFromLittleEndian<quint16>(f + 2);
            w.frecuencia = qFromLittleEndian<quint32>(f + 4);
            w.bits = qFromLittleEndian<quint16>(f + 14);
        } else if (id == "data") {
            w.bytesDatos = qMin<qint64>(tam, b.size() - pos);
        }
        pos += qsizetype(tam) + (tam & 1);
    }
    if (w.formato == 0 || w.bytesDatos < 0)
        return std::nullopt;
    return w;
}

// The [Desktop Entry] group of a desktop file, key by key.
QHash<QString, QString> leerEntrada(const QString& ruta) {
    QHash<QString, QString> claves;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return claves;
    bool enGrupo = false;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.startsWith(QLatin1Char('[')))
            enGrupo = linea == QLatin1String("[Desktop Entry]");
        else if (enGrupo && linea.contains(QLatin1Char('=')) && !linea.startsWith(QLatin1Char('#')))
            claves.insert(linea.section(QLatin1Char('='), 0, 0).trimmed(),
                          linea.section(QLatin1Char('='), 1).trimmed());
    }
    return claves;
}

} // namespace

// Installs this build folder into a temporary DESTDIR with the prefix a .deb uses, and checks
// the tree as the desktop and the program itself will read it.
class TstInstalacion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programaEnSuCarpetaYEnlaceRelativo();
    void arranqueEncuentraLosSonidosInstalados();
    void sonidosReproduciblesYBreves_data();
    void sonidosReproduciblesYBreves();
    void entradaDeEscritorioApuntaALoInstalado();
    void iconosDelTamanoDeSuCarpeta();
    void metadatosAppStreamDelArbol();

private:
    QString carpetaPrograma() const { return m_raiz + QStringLiteral("/lib/quertix"); }

    QTemporaryDir m_destdir;
    QString m_raiz; // DESTDIR + prefix
};

void TstInstalacion::initTestCase() {
    QVERIFY(m_destdir.isValid());
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("DESTDIR"), m_destdir.path());
    const auto s = ejecutar(QStringLiteral(QUERTIX_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(QUERTIX_CARPETA_COMPILACION),
                             QStringLiteral("--prefix"), QStringLiteral("/usr")},
                            entorno);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    m_raiz = m_destdir.path() + QStringLiteral("/usr");
}

void TstInstalacion::programaEnSuCarpetaYEnlaceRelativo() {
    const QString programa = carpetaPrograma() + QStringLiteral("/quertix");
    QFile f(programa);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(programa));
    QCOMPARE(f.read(4), QByteArrayLiteral("\177ELF"));
    QVERIFY(QFileInfo(programa).isExecutable());
    // The sound and window modules sit beside the program, where it looks for them.
    for (const char* nombre : {"libquertix_sonido.so", "libquertix_ventana.so"}) {
        QFile modulo(carpetaPrograma() + QLatin1Char('/') + QLatin1String(nombre));
        QVERIFY2(modulo.open(QIODevice::ReadOnly), qPrintable(modulo.fileName()));
        QCOMPARE(modulo.read(4), QByteArrayLiteral("\177ELF"));
    }

    // An absolute link would point into the staging folder, or escape it, once installed.
    const QByteArray enlace = QFile::encodeName(m_raiz + QStringLiteral("/bin/quertix"));
    char destino[4096];
    const ssize_t n = ::readlink(enlace.constData(), destino, sizeof destino - 1);
    QVERIFY2(n > 0, "bin/quertix no es un enlace simbólico");
    QVERIFY2(destino[0] != '/', QByteArray(destino, n).constData());
    QCOMPARE(QFileInfo(QFile::decodeName(enlace)).canonicalFilePath(), QFileInfo(programa).canonicalFilePath());
}

void TstInstalacion::arranqueEncuentraLosSonidosInstalados() {
    // The program's own start-up lookup, pointed at the folder the link leads to.
    EstadoPrincipal e;
    BuscarSonidos(e, carpetaPrograma());
    QCOMPARE(e.sWavGenerar, RutaSonido(carpetaPrograma(), kSonidoGenerar));
    QCOMPARE(e.sWavLimpiar, RutaSonido(carpetaPrograma(), kSonidoLimpiar));
    QCOMPARE(e.sWavFuente, RutaSonido(carpetaPrograma(), kSonidoFuente));
    QCOMPARE(e.sWavAbout, RutaSonido(carpetaPrograma(), kSonidoAbout));
}

void TstInstalacion::sonidosReproduciblesYBreves_data() {
    QTest::addColumn<QString>("archivo");
    for (const char* a : {kSonidoGenerar, kSonidoLimpiar, kSonidoFuente, kSonidoAbout})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TstInstalacion::sonidosReproduciblesYBreves() {
    QFETCH(QString, archivo);
    QFile f(carpetaPrograma() + QLatin1Char('/') + QLatin1String(kCarpetaSonidos) + QLatin1Char('/') + archivo);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.size() < 40 * 1024, "un aviso ha de ser un archivo pequeño");
    const auto w = leerWav(bytes);
    QVERIFY2(w, "no es un archivo WAV legible");
    QCOMPARE(w->formato, quint16(1));
    QCOMPARE(w->canales, quint16(1));
    QCOMPARE(w->bits, quint16(16));
    QVERIFY2(w->frecuencia == 22050 || w->frecuencia == 44100, qPrintable(QString::number(w->frecuencia)));
    const double segundos = double(w->bytesDatos) / (w->frecuencia * 2.0);
    QVERIFY2(segundos > 0.0 && segundos <= 0.4, qPrintable(QString::number(segundos)));
}

void TstInstalacion::entradaDeEscritorioApuntaALoInstalado() {
    const auto entrada =
        leerEntrada(m_raiz + QStringLiteral("/share/applications/") + kIdAplicacion + QStringLiteral(".desktop"));
    QVERIFY2(!entrada.isEmpty(), "falta la entrada de escritorio");
    QCOMPARE(entrada.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QVERIFY(
        entrada.value(QStringLiteral("Categories")).split(QLatin1Char(';')).contains(QStringLiteral("Development")));

    // Exec must name the program on the PATH of the installed system, that is bin/.
    const QString exec = entrada.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QVERIFY(!exec.isEmpty() && !exec.contains(QLatin1Char('/')));
    QCOMPARE(QFileInfo(m_raiz + QStringLiteral("/bin/") + exec).canonicalFilePath(),
             QFileInfo(carpetaPrograma() + QStringLiteral("/quertix")).canonicalFilePath());

    // Icon must name a theme icon present both scalable and at the 48 px menus ask for.
    const QString icono = entrada.value(QStringLiteral("Icon"));
    const QString hicolor = m_raiz + QStringLiteral("/share/icons/hicolor/");
    QVERIFY2(QFileInfo(hicolor + QStringLiteral("scalable/apps/") + icono + QStringLiteral(".svg")).isFile(),
             qPrintable(icono));
    QVERIFY2(QFileInfo(hicolor + QStringLiteral("48x48/apps/") + icono + QStringLiteral(".png")).isFile(),
             qPrintable(icono));
}

void TstInstalacion::iconosDelTamanoDeSuCarpeta() {
    // A rendering at the wrong size is scaled again by the desktop, and blurs.
    static const QRegularExpression tamano(QStringLiteral("/(\\d+)x(\\d+)/apps/[^/]+\\.png$"));
    int vistos = 0;
    QDirIterator it(m_raiz + QStringLiteral("/share/icons/hicolor"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const auto m = tamano.match(ruta);
        QVERIFY2(m.hasMatch(), qPrintable(ruta));
        const QImage imagen(ruta);
        QVERIFY2(!imagen.isNull(), qPrintable(ruta));
        QCOMPARE(imagen.size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        ++vistos;
    }
    QVERIFY(vistos > 0);
}

void TstInstalacion::metadatosAppStreamDelArbol() {
    const QString ruta = m_raiz + QStringLiteral("/share/metainfo/") + kIdAplicacion + QStringLiteral(".metainfo.xml");
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(ruta));
    QString id, lanzable;
    QXmlStreamReader xml(&f);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("component"))
            continue; // step inside
        if (xml.name() == QLatin1String("id"))
            id = xml.readElementText();
        else if (xml.name() == QLatin1String("launchable") &&
                 xml.attributes().value(QLatin1String("type")) == QLatin1String("desktop-id"))
            lanzable = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, kIdAplicacion);
    QVERIFY2(QFileInfo(m_raiz + QStringLiteral("/share/applications/") + lanzable).isFile(), qPrintable(lanzable));

    // The validator over the whole tree also checks that metadata and desktop entry agree.
    const auto s = ejecutar(QStringLiteral("appstreamcli"),
                            {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_destdir.path()});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
}

QTEST_MAIN(TstInstalacion)
#include "tst_instalacion.moc"
