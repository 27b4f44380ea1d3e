#include "support/ArchivosPrueba.h"
#include "support/CapturaError.h"
#include "support/DialogosFalsos.h"
#include "support/Dobles.h"
#include "ui/Comando.h"
#include "ui/frmQuertix.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace quertix;
using namespace quertix::pruebas;

namespace {
const QString kApp = QStringLiteral("quertix-prueba");

// Counts what reaches the real store: a close that writes value by value would show here.
class AlmacenContado : public AlmacenQSettings {
public:
    bool escribir(const QString& a, const QString& s, const QString& c, const QString& v) override {
        ++sueltos;
        return AlmacenQSettings::escribir(a, s, c, v);
    }
    bool escribirVarios(const QString& a, const std::vector<ValorConfiguracion>& valores) override {
        ++lotes;
        return AlmacenQSettings::escribirVarios(a, valores);
    }
    int sueltos = 0;
    int lotes = 0;
};

// The real window, offscreen, with the real settings store.
struct Ventana {
    QTemporaryDir programa;
    std::shared_ptr<DialogosFalsos> dialogos = std::make_shared<DialogosFalsos>();
    std::shared_ptr<AlmacenQSettings> almacen;
    std::unique_ptr<frmQuertix> w;

    explicit Ventana(std::shared_ptr<AlmacenQSettings> a = std::make_shared<AlmacenQSettings>())
        : almacen(std::move(a)) {
        Servicios s;
        s.dialogos = dialogos;
        s.sonido = std::make_shared<ReproductorFalso>();
        s.almacen = almacen;
        s.carpetaPrograma = programa.path();
        s.nombreAplicacion = kApp;
        w = std::make_unique<frmQuertix>(s);
        w->show();
    }
    ~Ventana() {
        if (w)
            w->estado().bGuardado = true;
    }
    // A close request that the unsaved-code guard turns down: the settings are stored all the same.
    void pedirCierreQueSeRechaza() {
        w->findChild<QLineEdit*>("txtNombre")->setText("txtA");
        w->panel().elegirTipo(0);
        w->cmdGenerar_Click();
        dialogos->respuestas = {Respuesta::Cancelar};
        w->close();
        QVERIFY(w->isVisible());
    }
};
} // namespace

class TstVentanaConfiguracion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void avisoEnLaLineaDeEstado_data();
    void avisoEnLaLineaDeEstado();
    void basuraPuestaConLaVentanaAbierta();
    void unCierreEsUnaSolaEscritura();
    void dosVentanasNoSePisan();
    void cierreSinGuardarSeDiceAlArrancar_data();
    void cierreSinGuardarSeDiceAlArrancar();

private:
    QString carpeta() const { return m_config->path() + QStringLiteral("/Quertix"); }
    QStringList apartados() const {
        return QDir(carpeta()).entryList({QStringLiteral("quertix-prueba.ini.danado-*")},
                                         QDir::AllEntries | QDir::System);
    }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_estado;
    QByteArray m_xdgAnterior;
    QByteArray m_estadoAnterior;
};

void TstVentanaConfiguracion::init() {
    m_config = std::make_unique<QTemporaryDir>();
    m_estado = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid() && m_estado->isValid());
    m_xdgAnterior = qgetenv("XDG_CONFIG_HOME");
    m_estadoAnterior = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    // What a close leaves for the next start stays within the test.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_estado->path()));
}

void TstVentanaConfiguracion::cleanup() {
    qputenv("XDG_CONFIG_HOME", m_xdgAnterior);
    qputenv("XDG_STATE_HOME", m_estadoAnterior);
    m_config.reset();
    m_estado.reset();
}

void TstVentanaConfiguracion::avisoEnLaLineaDeEstado_data() {
    QTest::addColumn<QString>("cosa");
    QTest::addColumn<QString>("aviso"); // %1: the name set aside, or the store's path
    const QString noSePuede = QStringLiteral("La configuración no se puede guardar en %1: ");
    QTest::newRow("basura al azar") << "basura"
                                    << QStringLiteral("La configuración guardada estaba dañada: se apartó como %1 y "
                                                      "se empezará una nueva.");
    QTest::newRow("mas de 1 MB") << "grande"
                                 << QStringLiteral("La configuración guardada ocupaba más de 1 MB: se apartó como %1 "
                                                   "y se empezará una nueva.");
    QTest::newRow("una carpeta") << "carpeta" << noSePuede + QStringLiteral("la ruta es una carpeta, no un archivo.");
    QTest::newRow("una tuberia") << "fifo"
                                 << noSePuede + QStringLiteral("la ruta es una tubería (FIFO), no un archivo.");
    QTest::newRow("un enlace a /dev/null")
        << "enlace"
        << QStringLiteral("La configuración guardada era un enlace a /dev/null, que no es un archivo común: se apartó "
                          "como %1 y se empezará una nueva.");
}

void TstVentanaConfiguracion::avisoEnLaLineaDeEstado() {
    QFETCH(QString, cosa);
    QFETCH(QString, aviso);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    const QByteArray nativa = QFile::encodeName(ruta);
    QVERIFY(QDir().mkpath(carpeta()));
    const QByteArray basura = cosa == "grande" ? QByteArray(AlmacenQSettings::kTamanoMaximo + 1, 'x') : AlAzar(8192, 7);
    if (cosa == "basura" || cosa == "grande")
        Escribir(ruta, basura);
    else if (cosa == "carpeta")
        QVERIFY(QDir().mkpath(ruta));
    else if (cosa == "fifo")
        QCOMPARE(::mkfifo(nativa.constData(), 0600), 0);
    else
        QCOMPARE(::symlink("/dev/null", nativa.constData()), 0);
    const bool apartado = cosa == "basura" || cosa == "grande" || cosa == "enlace";

    Ventana v;
    QStatusBar* barra = v.w->statusBar();
    QString esperado = aviso.arg(ruta);
    if (apartado) {
        QCOMPARE(apartados().size(), 1);
        esperado = aviso.arg(apartados().at(0));
    }
    // Once the window is up, in place of the form's label, not over it.
    QTRY_COMPARE(barra->currentMessage(), esperado);
    auto* etiqueta = v.w->findChild<QLabel*>("lblFormulario");
    QVERIFY(etiqueta && !etiqueta->isVisible());

    // Once read, the notice goes; the close stores the settings and does not bring it back. A
    // path that cannot be written is said again: the close request could not store them.
    barra->clearMessage();
    QVERIFY(etiqueta->isVisible());
    QSignalSpy mensajes(barra, &QStatusBar::messageChanged);
    v.pedirCierreQueSeRechaza();
    QCOMPARE(mensajes.count(), apartado ? 0 : 1);
    QCOMPARE(barra->currentMessage(), apartado ? QString() : esperado);

    if (apartado) {
        // A new store with the window's look; the old bytes (or the link) kept, as they were.
        if (cosa == "enlace")
            QCOMPARE(QFile::symLinkTarget(carpeta() + '/' + apartados().at(0)), QString("/dev/null"));
        else
            QCOMPARE(Contenido(carpeta() + '/' + apartados().at(0)), basura);
        QCOMPARE(AlmacenQSettings().leer(kApp, "txtResultado", "Font"), v.w->findChild<QLineEdit*>("txtFont")->text());
        QCOMPARE(QSettings(ruta, QSettings::IniFormat).allKeys().size(), 7);
    } else {
        struct stat datos {};
        QCOMPARE(::lstat(nativa.constData(), &datos), 0);
        QVERIFY(cosa == "carpeta" ? S_ISDIR(datos.st_mode) : S_ISFIFO(datos.st_mode));
        QCOMPARE(QDir(carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"quertix-prueba.ini"});
    }
}

void TstVentanaConfiguracion::basuraPuestaConLaVentanaAbierta() {
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, "[txtResultado]\nFont=Courier New\n");
    Ventana v;
    QSignalSpy mensajes(v.w->statusBar(), &QStatusBar::messageChanged);
    QCOMPARE(v.w->statusBar()->currentMessage(), QString());
    const QByteArray basura = AlAzar(4096, 7);
    Escribir(ruta, basura);

    v.pedirCierreQueSeRechaza();
    QCOMPARE(apartados().size(), 1);
    QCOMPARE(mensajes.count(), 1);
    QCOMPARE(v.w->statusBar()->currentMessage(),
             QStringLiteral("La configuración guardada estaba dañada: se apartó como %1 y se empezará una nueva.")
                 .arg(apartados().at(0)));
    QCOMPARE(Contenido(carpeta() + '/' + apartados().at(0)), basura);
    QCOMPARE(AlmacenQSettings().leer(kApp, "txtResultado", "Font"), QString("Courier New"));
}

void TstVentanaConfiguracion::unCierreEsUnaSolaEscritura() {
    auto almacen = std::make_shared<AlmacenContado>();
    Ventana v(almacen);
    v.w->findChild<QAbstractButton*>("chkFiltrarPegado")->click();
    QVERIFY(v.w->estado().bFiltrarPegado);
    v.w->estado().bGuardado = true;
    QVERIFY(v.w->close());
    QCOMPARE(almacen->lotes, 1);
    QCOMPARE(almacen->sueltos, 0);
    const QSettings leido(AlmacenQSettings::rutaArchivo(kApp), QSettings::IniFormat);
    QCOMPARE(leido.allKeys(), (QStringList{"Opciones/FiltrarPegado", "txtResultado/BackColor", "txtResultado/Font",
                                           "txtResultado/FontBold", "txtResultado/FontColor", "txtResultado/FontItalic",
                                           "txtResultado/FontSize"}));
    QCOMPARE(leido.value("Opciones/FiltrarPegado").toString(), QString("Verdadero"));
}

// Two windows of one user: the first goes back to the default look and closes, the second
// changes only the paste filter and closes later. Both changes are in the store.
void TstVentanaConfiguracion::dosVentanasNoSePisan() {
    Escribir(AlmacenQSettings::rutaArchivo(kApp), "[txtResultado]\nFont=Courier New\nFontSize=14\nFontBold=Falso\n"
                                                  "FontItalic=Verdadero\nFontColor=255\nBackColor=16777215\n");
    Ventana a;
    Ventana b;
    QCOMPARE(b.w->findChild<QLineEdit*>("txtFont")->text(), QString("Courier New"));
    b.w->findChild<QAbstractButton*>("chkFiltrarPegado")->click();
    a.w->despachar(a.w->accion(Comando::ConfDefault));
    a.w->estado().bGuardado = true;
    QVERIFY(a.w->close());
    b.w->estado().bGuardado = true;
    QVERIFY(b.w->close());

    const QSettings leido(AlmacenQSettings::rutaArchivo(kApp), QSettings::IniFormat);
    const QMap<QString, QString> esperado{{"txtResultado/Font", "Arial"},
                                          {"txtResultado/FontBold", "Verdadero"},
                                          {"txtResultado/FontItalic", "Falso"},
                                          {"txtResultado/FontSize", "9"},
                                          {"txtResultado/FontColor", "-2147483643"},
                                          {"txtResultado/BackColor", "4194304"},
                                          {"Opciones/FiltrarPegado", "Verdadero"}};
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        QCOMPARE(leido.value(it.key()).toString(), it.value());

    // The next start shows both.
    Ventana siguiente;
    QCOMPARE(siguiente.w->findChild<QLineEdit*>("txtFont")->text(), QString("Arial"));
    QVERIFY(siguiente.w->findChild<QAbstractButton*>("chkFiltrarPegado")->isChecked());
}

void TstVentanaConfiguracion::cierreSinGuardarSeDiceAlArrancar_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("aviso"); // %1: the store's file, or what the link led to; %2: the name set aside
    QTest::newRow("el archivo paso a ser de solo lectura")
        << "solo lectura"
        << QStringLiteral("La configuración no se pudo guardar en %1: el archivo es de solo lectura.");
    QTest::newRow("un enlace a un archivo de otro usuario puesto con la ventana abierta")
        << "enlace"
        << QStringLiteral("La configuración guardada era un enlace a %1, un archivo que no es suyo: se apartó como %2 "
                          "y se empezará una nueva.");
}

// What the closing window cannot show: said on the terminal, and by the next window as it starts.
void TstVentanaConfiguracion::cierreSinGuardarSeDiceAlArrancar() {
    QFETCH(QString, caso);
    QFETCH(QString, aviso);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, "[txtResultado]\nFont=Courier New\n");
    QTemporaryDir fuera;
    QString ajeno = fuera.filePath("de-otro.ini");
    const QByteArray ajenos("[txtResultado]\nFont=Ajena\n");
    {
        Ventana v;
        if (caso == "solo lectura") {
            QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner));
        } else {
            Escribir(ajeno, ajenos);
            // Run as root, the file is given away; otherwise one of the system's stands in.
            if (::geteuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(ajeno).constData(), 65534, 65534), 0);
            else
                ajeno = "/etc/passwd";
            QVERIFY(QFile::remove(ruta));
            QVERIFY(QFile::link(ajeno, ruta));
        }
        const QByteArray bytesAjenos = Contenido(ajeno);
        v.w->despachar(v.w->accion(Comando::ConfDefault));
        v.w->estado().bGuardado = true;
        CapturaError error;
        QVERIFY(v.w->close());
        const QString esperado = caso == "solo lectura" ? aviso.arg(ruta) : aviso.arg(ajeno, apartados().value(0));
        QCOMPARE(QString::fromLocal8Bit(error.texto()), kApp + ": " + esperado + "\n");
        QCOMPARE(Contenido(ajeno), bytesAjenos);
        v.w.reset();

        Ventana siguiente;
        QTRY_COMPARE(siguiente.w->statusBar()->currentMessage(), esperado);
    }
    // Said once.
    Ventana otra;
    QTest::qWait(50);
    QCOMPARE(otra.w->statusBar()->currentMessage(), QString());
}

QTEST_MAIN(TstVentanaConfiguracion)
#include "tst_ventana_configuracion.moc"
