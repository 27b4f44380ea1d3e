#include "support/AlmacenReal.h"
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

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace quertix;
using namespace quertix::pruebas;

namespace {
#ifdef Q_OS_WIN
// Every program's notices for the next start wait side by side under one key of the registry: the
// test's application is its own, so that it never takes another's.
const QString kApp = QStringLiteral("quertix-prueba.tst_ventana_configuracion");
#else
const QString kApp = QStringLiteral("quertix-prueba");
#endif

// What the store holds, read past the program: the INI file on Linux, the application's key in
// the registry on Windows.
std::unique_ptr<QSettings> Guardado() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + ClaveDe(kApp), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(AlmacenQSettings::rutaArchivo(kApp), QSettings::IniFormat);
#endif
}

// Counts what reaches the real store: a close that writes value by value would show here.
class AlmacenContado : public AlmacenReal {
public:
    bool escribir(const QString& a, const QString& s, const QString& c, const QString& v) override {
        ++sueltos;
        return AlmacenReal::escribir(a, s, c, v);
    }
    bool escribirVarios(const QString& a, const std::vector<ValorConfiguracion>& valores) override {
        ++lotes;
        return AlmacenReal::escribirVarios(a, valores);
    }
    int sueltos = 0;
    int lotes = 0;
};

// The real window, offscreen, with the real settings store.
struct Ventana {
    QTemporaryDir programa;
    std::shared_ptr<DialogosFalsos> dialogos = std::make_shared<DialogosFalsos>();
    std::shared_ptr<AlmacenReal> almacen;
    std::unique_ptr<frmQuertix> w;

    explicit Ventana(std::shared_ptr<AlmacenReal> a = std::make_shared<AlmacenReal>()) : almacen(std::move(a)) {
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
#ifdef Q_OS_WIN
    LimpiarRegistro({kApp});
#endif
}

void TstVentanaConfiguracion::cleanup() {
    qputenv("XDG_CONFIG_HOME", m_xdgAnterior);
    qputenv("XDG_STATE_HOME", m_estadoAnterior);
    m_config.reset();
    m_estado.reset();
#ifdef Q_OS_WIN
    LimpiarRegistro({kApp});
#endif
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
#ifdef Q_OS_WIN
    QSKIP("un archivo INI dañado, demasiado grande, una carpeta, una tubería o un enlace simbólico en su lugar: "
          "Windows guarda la configuración en el registro, que no tiene archivo");
#else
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
#endif
}

void TstVentanaConfiguracion::basuraPuestaConLaVentanaAbierta() {
#ifdef Q_OS_WIN
    // The registry has no file to set aside: a value of another type put in while the window is
    // open reads as nothing, and the close writes the window's over it without a word.
    QVERIFY(PonerValor(kApp, "txtResultado", "Font", REG_SZ, BytesDeTexto("Courier New")));
    Ventana v;
    QSignalSpy mensajes(v.w->statusBar(), &QStatusBar::messageChanged);
    QCOMPARE(v.w->statusBar()->currentMessage(), QString());
    QVERIFY(PonerValor(kApp, "txtResultado", "Font", REG_BINARY, AlAzar(4096, 7)));

    v.pedirCierreQueSeRechaza();
    QCOMPARE(mensajes.count(), 0);
    QCOMPARE(v.w->statusBar()->currentMessage(), QString());
    const std::optional<ValorCrudo> font = LeerValor(kApp, "txtResultado", "Font");
    QVERIFY(font);
    QCOMPARE(font->tipo, DWORD(REG_SZ));
    QCOMPARE(AlmacenReal().leer(kApp, "txtResultado", "Font"), QString("Courier New"));
#else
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
#endif
}

void TstVentanaConfiguracion::unCierreEsUnaSolaEscritura() {
    auto almacen = std::make_shared<AlmacenContado>();
    Ventana v(almacen);
    v.w->findChild<QAbstractButton*>("chkFiltrarPegado")->click();
    QVERIFY(v.w->estado().bFiltrarPegado);
    v.w->estado().bGuardado = true;
    QVERIFY(v.w->close());
    QCOMPARE(almacen->lotes, 1);
#ifdef Q_OS_WIN
    // The registry has no pass of its own for a batch: each value is set once, none twice.
    QCOMPARE(almacen->sueltos, 7);
#else
    QCOMPARE(almacen->sueltos, 0);
#endif
    const std::unique_ptr<QSettings> guardado = Guardado();
    const QSettings& leido = *guardado;
    QCOMPARE(leido.allKeys(), (QStringList{"Opciones/FiltrarPegado", "txtResultado/BackColor", "txtResultado/Font",
                                           "txtResultado/FontBold", "txtResultado/FontColor", "txtResultado/FontItalic",
                                           "txtResultado/FontSize"}));
    QCOMPARE(leido.value("Opciones/FiltrarPegado").toString(), QString("Verdadero"));
}

// Two windows of one user: the first goes back to the default look and closes, the second
// changes only the paste filter and closes later. Both changes are in the store.
void TstVentanaConfiguracion::dosVentanasNoSePisan() {
#ifdef Q_OS_WIN
    const std::vector<ValorConfiguracion> antes{
        {"txtResultado", "Font", "Courier New"}, {"txtResultado", "FontSize", "14"},
        {"txtResultado", "FontBold", "Falso"},   {"txtResultado", "FontItalic", "Verdadero"},
        {"txtResultado", "FontColor", "255"},    {"txtResultado", "BackColor", "16777215"}};
    QVERIFY(AlmacenReal().escribirVarios(kApp, antes));
#else
    Escribir(AlmacenQSettings::rutaArchivo(kApp), "[txtResultado]\nFont=Courier New\nFontSize=14\nFontBold=Falso\n"
                                                  "FontItalic=Verdadero\nFontColor=255\nBackColor=16777215\n");
#endif
    Ventana a;
    Ventana b;
    QCOMPARE(b.w->findChild<QLineEdit*>("txtFont")->text(), QString("Courier New"));
    b.w->findChild<QAbstractButton*>("chkFiltrarPegado")->click();
    a.w->despachar(a.w->accion(Comando::ConfDefault));
    a.w->estado().bGuardado = true;
    QVERIFY(a.w->close());
    b.w->estado().bGuardado = true;
    QVERIFY(b.w->close());

    const std::unique_ptr<QSettings> guardado = Guardado();
    const QSettings& leido = *guardado;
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
#ifdef Q_OS_WIN
    QTest::newRow("la clave del registro paso a ser de solo lectura")
        << "clave de solo lectura"
        << QStringLiteral("No se pudo guardar la configuración en el registro de Windows (%1).");
#endif
}

// What the closing window cannot show: said on the terminal, and by the next window as it starts.
void TstVentanaConfiguracion::cierreSinGuardarSeDiceAlArrancar() {
    QFETCH(QString, caso);
    QFETCH(QString, aviso);
#ifdef Q_OS_WIN
    if (caso != "clave de solo lectura")
        QSKIP("un archivo INI de solo lectura o un enlace simbólico a un archivo de otro usuario: Windows guarda la "
              "configuración en el registro");
    const QString ruta = QStringLiteral("HKEY_CURRENT_USER\\") + ClaveDe(kApp);
    QVERIFY(PonerValor(kApp, "txtResultado", "Font", REG_SZ, BytesDeTexto("Courier New")));
    {
        Ventana v;
        QVERIFY(SoloLecturaAplicacion(kApp, true));
#else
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
#endif
        v.w->despachar(v.w->accion(Comando::ConfDefault));
        v.w->estado().bGuardado = true;
        CapturaError error;
        QVERIFY(v.w->close());
#ifdef Q_OS_WIN
        const QString esperado = aviso.arg(ruta);
#else
        const QString esperado = caso == "solo lectura" ? aviso.arg(ruta) : aviso.arg(ajeno, apartados().value(0));
#endif
        QCOMPARE(QString::fromLocal8Bit(error.texto()), kApp + ": " + esperado + "\n");
#ifdef Q_OS_WIN
        // The look the key held stays as it was.
        const std::optional<ValorCrudo> font = LeerValor(kApp, "txtResultado", "Font");
        QVERIFY(font);
        QCOMPARE(font->datos, BytesDeTexto("Courier New"));
#else
        QCOMPARE(Contenido(ajeno), bytesAjenos);
#endif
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
