/*
 * Tests how the look of the result pane and the paste filter option are stored when a window
 * closes and read back when one starts. A test builds a Banco, runs the load and save functions
 * over a store, and compares the resulting look or the raw stored text with what is expected. The
 * early tests use in-memory stores to pin key order, batching and text formats. The later ones use
 * the real store, an INI file or the Windows registry, and cover damaged contents, refused writes,
 * two windows sharing one store, and the notice left by a close that could not save. The settings
 * live in process-wide places, so each test depends on init and cleanup to redirect and clear
 * them.
 */
#include "Banco.h"
#include "app/ComandosApariencia.h"
#include "app/Configuracion.h"
#include "support/AlmacenReal.h"
#include "support/ArchivosPrueba.h"
#include "support/CapturaError.h"
#ifndef Q_OS_WIN
#include "support/VigiaCarpeta.h"
#endif

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

using Guardado = QMap<QString, QString>;

namespace {
#ifdef Q_OS_WIN
// Every program's notices for the next start wait side by side under one key of the registry: the
// test's application is its own, so that it never takes the user's.
const QString kApp = QStringLiteral("quertix.tst_configuracion");
#else
// With this name the real store's file is Quertix/quertix.ini below XDG_CONFIG_HOME, which init
// points at a temporary folder.
const QString kApp = QStringLiteral("quertix");
#endif
// The six values of the look go under this section. FiltrarPegado does not: it is kept under the
// section SeccionOpciones() returns, "Opciones".
const QString kSeccion = QStringLiteral("txtResultado");

// Records each batch the close hands over, by "section/key", and stores it as the double does:
// value by value.
class AlmacenPorLotes : public AlmacenMemoria {
public:
    // The batch is noted before the base class stores it, so lotes tells how many times the caller
    // handed values over, while the inherited escrituras still lists the single values. Two calls
    // with one value each would leave two entries in lotes, which is how a close split in pieces
    // would show.
    bool escribirVarios(const QString& a, const std::vector<ValorConfiguracion>& valores) override {
        QStringList claves;
        for (const ValorConfiguracion& v : valores)
            claves << v.seccion + "/" + v.clave;
        lotes.append(claves);
        return AlmacenMemoria::escribirVarios(a, valores);
    }
    QList<QStringList> lotes;
};

// Refuses one key by throwing, as a store that runs out of memory might.
class AlmacenQueLanza : public AlmacenMemoria {
public:
    bool escribir(const QString& a, const QString& s, const QString& c, const QString& v) override {
        // The key is added to escrituras before the throw, so the refused value still counts as
        // tried. A test can then tell a value that was attempted and lost from one that was
        // skipped.
        if (c == "FontItalic") {
            escrituras.append(c);
            throw std::bad_alloc();
        }
        return AlmacenMemoria::escribir(a, s, c, v);
    }
};
} // namespace

// QTest runs init before and cleanup after each test function, and for a function with a _data
// partner it does so for each row. A row therefore starts with empty folders and cannot rely on
// what an earlier row stored.
class TstConfiguracion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lecturaDeCadaClave_data();
    void lecturaDeCadaClave();
    void ordenDeLecturaYEscritura();
    void elCierreEsUnSoloLote();
    void textosEscritos_data();
    void textosEscritos();

    void primerArranque();
    void predeterminadoAlCerrar();
    void idaYVueltaEnOtroIdioma_data();
    void idaYVueltaEnOtroIdioma();
    void cualquierTextoVuelveTalCual_data();
    void cualquierTextoVuelveTalCual();
    void archivosDanadosOEditados_data();
    void archivosDanadosOEditados();
#ifdef Q_OS_WIN
    void valoresDelRegistroDanados_data();
    void valoresDelRegistroDanados();
#endif
    void cierreSinPoderEscribir_data();
    void cierreSinPoderEscribir();
    void cadaNombreDeProgramaTieneLoSuyo();
    void unArranqueLeeUnaVezYUnCierreEscribeUnaVez();
    void dosVentanasUnAlmacen_data();
    void dosVentanasUnAlmacen();
    void cierreQueNoGuardaLoDice_data();
    void cierreQueNoGuardaLoDice();

private:
    // Owned through pointers so that init can make a new folder for each run and cleanup can
    // delete it. The folder is removed from disk when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_estado;
    // The values found by init, kept so that cleanup can put the process back as it was. The
    // environment and the default locale are global to the process, and a change left behind would
    // reach the tests that follow.
    QByteArray m_xdgAnterior;
    QByteArray m_estadoAnterior;
    QLocale m_idiomaAnterior;
};

void TstConfiguracion::init() {
    // Every test gets a configuration folder of its own, so none sees another's file.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    m_xdgAnterior = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    // And so do the notices a close leaves for the next start.
    m_estado = std::make_unique<QTemporaryDir>();
    QVERIFY(m_estado->isValid());
    m_estadoAnterior = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_estado->path()));
    m_idiomaAnterior = QLocale();
#ifdef Q_OS_WIN
    // The registry has no temporary folder to redirect to, so the keys of both application names
    // used here are cleared before the test as well as after it. Values left by a run that was cut
    // short would otherwise be read as stored settings.
    LimpiarRegistro({kApp, kApp + "-copia"});
#endif
}

// Runs after a failed test too, so a test may change the locale, the environment or the registry
// without undoing it itself. The variables are restored before the folders go, so they do not
// point at deleted paths.
void TstConfiguracion::cleanup() {
    QLocale::setDefault(m_idiomaAnterior);
    // qgetenv gives an empty array both for a variable that is not set and for one set to nothing.
    // Either way the variable is removed here.
    if (m_xdgAnterior.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_xdgAnterior);
    qputenv("XDG_STATE_HOME", m_estadoAnterior);
    m_config.reset();
    m_estado.reset();
#ifdef Q_OS_WIN
    LimpiarRegistro({kApp, kApp + "-copia"});
#endif
}

// Each row gives the stored texts and the look expected after loading them, written as a change
// from the starting look. A row that expects plain ini says that the value is ignored and the
// start goes on with what it had, without an error.
void TstConfiguracion::lecturaDeCadaClave_data() {
    QTest::addColumn<Guardado>("guardado");
    QTest::addColumn<Apariencia>("esperada");
    const Apariencia ini = Apariencia::inicial();
    const QString largo255(255, QLatin1Char('F'));

    QTest::newRow("nada guardado: txtFont toma el nombre del panel") << Guardado{} << ini;
    // An empty text counts the same as a missing key. This matters because a store answers an
    // empty string for a key it does not hold.
    QTest::newRow("todo vacio no cambia nada") << Guardado{{"Font", ""},       {"FontColor", ""}, {"FontBold", ""},
                                                           {"FontItalic", ""}, {"FontSize", ""},  {"BackColor", ""}}
                                               << ini;

    QTest::newRow("Font va a txtFont y no al panel")
        << Guardado{{"Font", "Courier New"}} << ini.conTxtFont("Courier New");
    QTest::newRow("Font con comas, igual y comillas")
        << Guardado{{"Font", "Fira, Sans = \"Mono\""}} << ini.conTxtFont("Fira, Sans = \"Mono\"");
    QTest::newRow("Font de 255 caracteres") << Guardado{{"Font", largo255}} << ini.conTxtFont(largo255);
    // Together with the row before it this brackets the length limit: 255 characters are taken,
    // 100000 are not. A name that is too long is dropped whole, not cut.
    QTest::newRow("Font demasiado largo se ignora") << Guardado{{"Font", QString(100000, QLatin1Char('F'))}} << ini;
    QTest::newRow("Font con salto de linea se ignora") << Guardado{{"Font", "Ari\nal"}} << ini;
    // The NUL is added as a QChar because a C string literal turned into a QString would end at
    // the first NUL, and the row would then only test "Ari".
    QTest::newRow("Font con NUL se ignora") << Guardado{{"Font", QString("Ari") + QChar(0) + "al"}} << ini;

    // Colours are signed 32-bit numbers in decimal. -2147483643 is 0x80000005: the top bit marks a
    // system colour and the low part is its index, here 5.
    QTest::newRow("FontColor de sistema")
        << Guardado{{"FontColor", "-2147483643"}} << ini.conColorFuente(colores::kFondoVentana);
    // Plain colours hold red in the lowest byte and blue in the third. 4194304 is 0x400000, so
    // blue is 64 and red and green are 0; by the same layout 255 is pure red.
    QTest::newRow("FontColor simple") << Guardado{{"FontColor", "4194304"}} << ini.conColorFuente(colores::kAzulOscuro);
    QTest::newRow("FontColor blanco") << Guardado{{"FontColor", "16777215"}}
                                      << ini.conColorFuente(ColorVB::rgb(255, 255, 255));
    QTest::newRow("FontColor con espacios alrededor")
        << Guardado{{"FontColor", " 255 "}} << ini.conColorFuente(ColorVB::rgb(255, 0, 0));
    // -2147483618 is 0x8000001E, index 30, the highest accepted. The next row is 0x8000001F, index
    // 31, and is ignored.
    QTest::newRow("FontColor ultimo color de sistema")
        << Guardado{{"FontColor", "-2147483618"}} << ini.conColorFuente(ColorVB::sistema(30));
    QTest::newRow("FontColor color de sistema desconocido") << Guardado{{"FontColor", "-2147483617"}} << ini;
    // -2147483392 is 0x80000100: the system mark is there, but a bit is set above the index byte,
    // so it names no colour and must not be trimmed to index 0.
    QTest::newRow("FontColor con bits sueltos") << Guardado{{"FontColor", "-2147483392"}} << ini;
    // 16777216 is 0x01000000, one more than white. It fits in 32 bits, so a range check on the
    // integer type alone would let it through.
    QTest::newRow("FontColor de paleta") << Guardado{{"FontColor", "16777216"}} << ini;
    QTest::newRow("FontColor no numerico") << Guardado{{"FontColor", "rojo"}} << ini;
    QTest::newRow("FontColor hexadecimal") << Guardado{{"FontColor", "&H400000"}} << ini;
    QTest::newRow("FontColor con decimales") << Guardado{{"FontColor", "255,5"}} << ini;
    QTest::newRow("FontColor solo el signo") << Guardado{{"FontColor", "-"}} << ini;
    // The signed range ends at 2147483647 and -2147483648. This row and the next are one step
    // outside each end, where a careless conversion would wrap round to the opposite sign.
    QTest::newRow("FontColor sobre 32 bits") << Guardado{{"FontColor", "2147483648"}} << ini;
    QTest::newRow("FontColor bajo 32 bits") << Guardado{{"FontColor", "-2147483649"}} << ini;
    QTest::newRow("FontColor enorme") << Guardado{{"FontColor", "99999999999999999999999"}} << ini;

    QTest::newRow("FontBold Falso") << Guardado{{"FontBold", "Falso"}} << ini.conNegrita(false);
    QTest::newRow("FontItalic Verdadero") << Guardado{{"FontItalic", "Verdadero"}} << ini.conCursiva(true);
    // Only the exact word "Verdadero" reads as true, and other non-empty text reads as false
    // instead of being ignored. The expected look names just the bold change, because the starting
    // look is bold and not italic, so a false italic changes nothing.
    QTest::newRow("solo Verdadero exacto es verdadero")
        << Guardado{{"FontBold", "verdadero"}, {"FontItalic", "VERDADERO"}} << ini.conNegrita(false);
    QTest::newRow("verdadero en otro idioma lee falso")
        << Guardado{{"FontBold", "True"}, {"FontItalic", "Wahr"}} << ini.conNegrita(false);
    QTest::newRow("FontBold -1 lee falso") << Guardado{{"FontBold", "-1"}} << ini.conNegrita(false);

    QTest::newRow("FontSize con coma") << Guardado{{"FontSize", "8,25"}} << ini.conTamano(8.25);
    QTest::newRow("FontSize con punto") << Guardado{{"FontSize", "8.25"}} << ini.conTamano(8.25);
    QTest::newRow("FontSize entero") << Guardado{{"FontSize", "12"}} << ini.conTamano(12);
    // Sizes are rounded to four decimals on reading: 9.123456 becomes 9.1235. Writing rounds in
    // the same way, so a size does not drift as it is saved and loaded again.
    QTest::newRow("FontSize a cuatro decimales") << Guardado{{"FontSize", "9,123456"}} << ini.conTamano(9.1235);
    QTest::newRow("FontSize en el limite alto") << Guardado{{"FontSize", "1000"}} << ini.conTamano(1000);
    QTest::newRow("FontSize cero") << Guardado{{"FontSize", "0"}} << ini;
    QTest::newRow("FontSize negativo") << Guardado{{"FontSize", "-4"}} << ini;
    // Accepted sizes run from one point to 1000, so 0,5 is ignored although it is a well-formed
    // positive number.
    QTest::newRow("FontSize menor que un punto") << Guardado{{"FontSize", "0,5"}} << ini;
    QTest::newRow("FontSize absurdo") << Guardado{{"FontSize", "1000000000"}} << ini;
    // The exponent, nan and inf are forms that general number parsers accept. The reader takes
    // digits with at most one separator, so all three leave the size alone.
    QTest::newRow("FontSize con exponente") << Guardado{{"FontSize", "1e9"}} << ini;
    QTest::newRow("FontSize nan") << Guardado{{"FontSize", "nan"}} << ini;
    QTest::newRow("FontSize inf") << Guardado{{"FontSize", "inf"}} << ini;
    QTest::newRow("FontSize no numerico") << Guardado{{"FontSize", "grande"}} << ini;
    // Comma and point are both decimal separators here, and neither groups thousands. A text with
    // the two of them is ambiguous and is ignored whole, not read as 1000.5.
    QTest::newRow("FontSize con dos separadores") << Guardado{{"FontSize", "1.000,5"}} << ini;
    QTest::newRow("FontSize solo el separador") << Guardado{{"FontSize", ","}} << ini;

    QTest::newRow("BackColor azul oscuro") << Guardado{{"BackColor", "4194304"}} << ini.conFondo(colores::kAzulOscuro);
    QTest::newRow("BackColor texto de ventana")
        << Guardado{{"BackColor", "-2147483640"}} << ini.conFondo(colores::kTextoVentana);
    QTest::newRow("BackColor no numerico") << Guardado{{"BackColor", "azul"}} << ini;
    // 4294967295 is 0xFFFFFFFF as an unsigned number. It does not fit in a signed 32-bit integer
    // and must not turn into -1.
    QTest::newRow("BackColor sobre 32 bits") << Guardado{{"BackColor", "4294967295"}} << ini;
}

// Puts the row's texts straight into the in-memory store under "application/section/key", loads
// them into a new Banco and compares the whole look, so a value that lands in the wrong field is
// caught too. The start must also raise no message box, however bad the text.
void TstConfiguracion::lecturaDeCadaClave() {
    QFETCH(Guardado, guardado);
    QFETCH(Apariencia, esperada);
    AlmacenMemoria almacen;
    for (auto it = guardado.cbegin(); it != guardado.cend(); ++it)
        almacen.valores.insert(kApp + "/" + kSeccion + "/" + it.key(), it.value());
    Banco b;
    CargarConfiguracion(b.c, almacen, kApp);
    QCOMPARE(Apariencia::de(b), esperada);
    QVERIFY(b.dialogos.mensajes.isEmpty());
}

void TstConfiguracion::ordenDeLecturaYEscritura() {
    AlmacenMemoria almacen;
    Banco b;
    CargarConfiguracion(b.c, almacen, kApp);
    // Reading and writing use different orders: FontColor is second when read and fifth when
    // written. Both are compared as whole lists, so reordering, repeating or dropping a key fails
    // here.
    QCOMPARE(almacen.lecturas, (QStringList{"Font", "FontColor", "FontBold", "FontItalic", "FontSize", "BackColor"}));

    // The name stored is the one waiting in txtFont for the pane's first change: the run
    // that never changed the pane does not store start-up's Arial over it.
    b.txtResultado.fijarNombreFuente("Courier New");
    QVERIFY(GuardarConfiguracion(b.c, almacen, kApp));
    QCOMPARE(almacen.escrituras, (QStringList{"Font", "FontBold", "FontItalic", "FontSize", "FontColor", "BackColor"}));
    QCOMPARE(almacen.valores.value(kApp + "/txtResultado/Font"), QString("Courier New"));
    // GuardarConfiguracion covers the look only. The seventh value, FiltrarPegado, is added by
    // GuardarAjustes.
    QCOMPARE(almacen.valores.size(), 6);

    // A store that holds nothing and refuses every value: all six are still tried, and the
    // caller hears of it.
    AlmacenMemoria rehusa;
    rehusa.falla = true;
    QVERIFY(!GuardarConfiguracion(b.c, rehusa, kApp));
    QCOMPARE(rehusa.escrituras.size(), 6);
}

// Checks that GuardarAjustes hands all seven values to the store in one escribirVarios call, which
// is what lets the real store lock and replace its file once per close. The order is fixed as
// well: the six of the look, then the option.
void TstConfiguracion::elCierreEsUnSoloLote() {
    const QStringList claves{"Font", "FontBold", "FontItalic", "FontSize", "FontColor", "BackColor", "FiltrarPegado"};
    AlmacenPorLotes almacen;
    Banco b;
    b.estado.bFiltrarPegado = true;
    QVERIFY(GuardarAjustes(b.c, almacen, kApp));
    const QStringList lote{"txtResultado/Font",     "txtResultado/FontBold",  "txtResultado/FontItalic",
                           "txtResultado/FontSize", "txtResultado/FontColor", "txtResultado/BackColor",
                           "Opciones/FiltrarPegado"};
    QCOMPARE(almacen.lotes, QList<QStringList>{lote});
    // A store that has no pass of its own gets every value, in the same order as before.
    QCOMPARE(almacen.escrituras, claves);
    QCOMPARE(almacen.valores.value(kApp + "/Opciones/FiltrarPegado"), QString("Verdadero"));

    // One value that throws keeps neither the others from being tried nor the close from going on.
    AlmacenQueLanza lanza;
    // The exception must not leave GuardarAjustes: it becomes a false result. All seven keys
    // appear in escrituras, but only six values are stored, since FontItalic threw.
    QVERIFY(!GuardarAjustes(b.c, lanza, kApp));
    QCOMPARE(lanza.escrituras, claves);
    QCOMPARE(lanza.valores.size(), 6);
}

// The opposite direction to the reading table: the look is given as plain values and the row lists
// the exact texts a save must produce. Only the keys a row lists are checked, so the last rows can
// look at FontSize alone.
void TstConfiguracion::textosEscritos_data() {
    QTest::addColumn<double>("tamano");
    QTest::addColumn<bool>("negrita");
    QTest::addColumn<bool>("cursiva");
    QTest::addColumn<qint32>("colorFuente");
    QTest::addColumn<qint32>("fondo");
    QTest::addColumn<Guardado>("esperado");
    // The values must have exactly the types of the columns, which is why the size is written 9.0:
    // QTest rejects an int streamed into a double column. The stored text still has no decimals,
    // just "9".
    QTest::newRow("entero sin separador")
        << 9.0 << true << false << colores::kFondoVentana.valor() << colores::kAzulOscuro.valor()
        << Guardado{{"FontSize", "9"},
                    {"FontBold", "Verdadero"},
                    {"FontItalic", "Falso"},
                    {"FontColor", "-2147483643"},
                    {"BackColor", "4194304"}};
    QTest::newRow("fraccion con coma") << 8.25 << false << true << 0 << 0xFFFFFF
                                       << Guardado{{"FontSize", "8,25"},
                                                   {"FontBold", "Falso"},
                                                   {"FontItalic", "Verdadero"},
                                                   {"FontColor", "0"},
                                                   {"BackColor", "16777215"}};
    QTest::newRow("sin ceros al final") << 10.5 << true << true << colores::kTextoVentana.valor()
                                        << colores::kResaltado.valor()
                                        << Guardado{{"FontSize", "10,5"},
                                                    {"FontBold", "Verdadero"},
                                                    {"FontItalic", "Verdadero"},
                                                    {"FontColor", "-2147483640"},
                                                    {"BackColor", "-2147483635"}};
    // 8.123456 is rounded to 8.1235 and written with a comma. Trailing zeros are dropped, so 10.5
    // in the row before gives "10,5" and not "10,5000".
    QTest::newRow("cuatro decimales como mucho")
        << 8.123456 << true << false << 0 << 0 << Guardado{{"FontSize", "8,1235"}};
    QTest::newRow("sin separador de miles") << 1000.0 << true << false << 0 << 0 << Guardado{{"FontSize", "1000"}};
}

// Sets a look by hand and saves it under a US English locale, whose decimal separator is a point.
// Text made through the default locale would give "8.25" and fail the row that expects "8,25".
void TstConfiguracion::textosEscritos() {
    QFETCH(double, tamano);
    QFETCH(bool, negrita);
    QFETCH(bool, cursiva);
    QFETCH(qint32, colorFuente);
    QFETCH(qint32, fondo);
    QFETCH(Guardado, esperado);
    // The words and the decimal comma are the same under any system language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Banco b;
    b.fijarFuente("Arial", tamano, negrita, cursiva);
    // The font colour is kept in the window's state and the background in the pane itself, so the
    // save has to collect the look from two places.
    b.estado.lColorFuente = ColorVB(colorFuente);
    b.txtResultado.fijarColorFondo(ColorVB(fondo));
    AlmacenMemoria almacen;
    QVERIFY(GuardarConfiguracion(b.c, almacen, kApp));
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        QCOMPARE(almacen.valores.value(kApp + "/" + kSeccion + "/" + it.key()), it.value());
}

// A start with nothing stored must end with the starting look and leave no trace: no folder, file
// or registry key is made until something is saved.
void TstConfiguracion::primerArranque() {
    AlmacenReal almacen;
    Banco b;
    CargarConfiguracion(b.c, almacen, kApp);
    QCOMPARE(Apariencia::de(b), Apariencia::inicial());
    // Reading creates nothing.
#ifdef Q_OS_WIN
    QVERIFY(!ExisteClave(ClavePruebas()));
#else
    QVERIFY(QDir(m_config->path()).isEmpty());
#endif
}

// Starts from a look that differs from the default in font name, size, weight and slant, applies
// the default command and saves. The test then checks the stored result three ways: through the
// store, as raw values, and as the file's own lines.
void TstConfiguracion::predeterminadoAlCerrar() {
    Banco b;
    b.fijarFuente("Courier New", 14, false, true);
    b.txtResultado.fijarNombreFuente("Courier New");
    FuentePredeterminada();
    ComandoConfDefault(b.c);
    AlmacenReal almacen;
    QVERIFY(GuardarConfiguracion(b.c, almacen, kApp));

    // A second store object has nothing in memory from the save, so what it reads has to come from
    // the file or the registry.
    AlmacenReal otro;
    auto leido = [&](const char* clave) { return otro.leer(kApp, kSeccion, clave); };
    QCOMPARE(leido("Font"), QString("Arial"));
    QCOMPARE(leido("FontBold"), QString("Verdadero"));
    QCOMPARE(leido("FontItalic"), QString("Falso"));
    QCOMPARE(leido("FontSize"), QString("9"));
    QCOMPARE(leido("FontColor"), QString("-2147483643"));
    QCOMPARE(leido("BackColor"), QString("4194304"));

#ifdef Q_OS_WIN
    // Each one a string value under <application>\<section>, where Visual Basic's GetSetting and a
    // person in regedit find it.
    for (const char* clave : {"Font", "FontBold", "FontItalic", "FontSize", "FontColor", "BackColor"}) {
        const std::optional<ValorCrudo> valor = LeerValor(kApp, kSeccion, clave);
        QVERIFY2(valor, clave);
        QCOMPARE(valor->tipo, DWORD(REG_SZ));
        // BytesDeTexto adds the closing NUL unless told otherwise, so this also checks that the
        // string was stored with its terminator.
        QCOMPARE(valor->datos, BytesDeTexto(leido(clave)));
    }
#else
    // The file is one a person can read and edit.
    const QString ruta = m_config->path() + "/Quertix/quertix.ini";
    QCOMPARE(AlmacenQSettings::rutaArchivo(kApp), ruta);
    // The text is split into lines and compared line by line, so "FontSize=9" is not satisfied by
    // "FontSize=90", nor by a value wrapped in quotes.
    const QByteArray texto = Contenido(ruta);
    for (const char* linea : {"[txtResultado]", "Font=Arial", "FontBold=Verdadero", "FontItalic=Falso", "FontSize=9",
                              "FontColor=-2147483643", "BackColor=4194304"})
        QVERIFY2(texto.split('\n').contains(linea), linea);
#endif
}

// German and Spanish use a decimal comma and English a point. The stored text and the look read
// back must be the same under all three.
void TstConfiguracion::idaYVueltaEnOtroIdioma_data() {
    QTest::addColumn<QLocale>("idioma");
    QTest::newRow("ingles") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("aleman") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("espanol") << QLocale(QLocale::Spanish, QLocale::Spain);
}

// Saves from one Banco and loads into another under the row's locale. The expected look keeps the
// starting family and changes only the txtFont name, because a start does not apply the stored
// name to the pane.
void TstConfiguracion::idaYVueltaEnOtroIdioma() {
    QFETCH(QLocale, idioma);
    QLocale::setDefault(idioma);
    AlmacenReal almacen;
    {
        Banco cierre;
        cierre.fijarFuente("DejaVu Sans", 8.25, false, true);
        cierre.estado.lColorFuente = colores::kTextoVentana;
        cierre.txtResultado.fijarColorFondo(ColorVB::rgb(10, 20, 30));
        QVERIFY(GuardarConfiguracion(cierre.c, almacen, kApp));
    }
    // Checked apart from the round trip, which would also succeed if the writer and the reader
    // both followed the locale and stored "8.25" under English.
    QCOMPARE(almacen.leer(kApp, kSeccion, "FontSize"), QString("8,25"));
    Banco arranque;
    CargarConfiguracion(arranque.c, almacen, kApp);
    const Apariencia esperada = Apariencia::inicial()
                                    .conTxtFont("DejaVu Sans")
                                    .conTamano(8.25)
                                    .conNegrita(false)
                                    .conCursiva(true)
                                    .conColorFuente(colores::kTextoVentana)
                                    .conFondo(ColorVB::rgb(10, 20, 30));
    QCOMPARE(Apariencia::de(arranque), esperada);
}

// These texts collide with INI syntax or with the notation QSettings uses for typed values, such
// as a leading @. The store has to return each one character by character, so it needs its own
// escaping wherever the format would give the text a meaning.
void TstConfiguracion::cualquierTextoVuelveTalCual_data() {
    QTest::addColumn<QString>("texto");
    QTest::newRow("comas") << QString("Fira, Sans, Mono");
    QTest::newRow("igual y punto y coma") << QString("a=b;c #d");
    QTest::newRow("comillas") << QString("\"entre comillas\" y 'simples'");
    // Holds CR LF, a lone LF and a lone CR. Any line-ending conversion on the way to the file or
    // back would change at least one of them.
    QTest::newRow("saltos de linea") << QString("uno\r\ndos\nTres\r");
    QTest::newRow("espacios a los lados") << QString("  Arial  ");
    QTest::newRow("corchetes de seccion") << QString("[txtResultado]");
    QTest::newRow("barras invertidas") << QString("C:\\fuentes\\\\x");
    // The double backslashes leave real backslashes in the text, so the string has the look of a
    // serialized QPoint. It must come back as this text and not be decoded as a value.
    QTest::newRow("parece un tipo") << QString("@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint)");
    QTest::newRow("parece bytes") << QString("@ByteArray(4194304)");
    QTest::newRow("arroba sola") << QString("@");
    QTest::newRow("parece booleano") << QString("true");
    QTest::newRow("parece numero") << QString("0x10");
    QTest::newRow("acentos y simbolos") << QString::fromUtf16(u"Ñandú ¿€? \U0001F600");
    QTest::newRow("caracter nulo") << (QString("a") + QChar(0) + "b");
    QTest::newRow("tabulador y control") << QString("a\tb\x01");
    // The store returns even 200000 characters. The limit on a font name's length belongs to the
    // loading of the look, which ignores a name of 100000.
    QTest::newRow("muy largo") << QString(200000, QLatin1Char('w'));
}

// Writes through one store and reads through another made after the first is gone, so the text has
// to survive on disk. FontSize is written after it to show that an awkward value does not spoil
// its neighbour.
void TstConfiguracion::cualquierTextoVuelveTalCual() {
    QFETCH(QString, texto);
    {
        AlmacenReal almacen;
        QVERIFY(almacen.escribir(kApp, kSeccion, "Font", texto));
        QVERIFY(almacen.escribir(kApp, kSeccion, "FontSize", "8,25"));
    }
    AlmacenReal otro;
    QCOMPARE(otro.leer(kApp, kSeccion, "Font"), texto);
    QCOMPARE(otro.leer(kApp, kSeccion, "FontSize"), QString("8,25"));
    // A key that was not written reads as an empty string, which CargarConfiguracion then treats
    // as nothing stored.
    QCOMPARE(otro.leer(kApp, kSeccion, "FontColor"), QString());
}

// Raw contents for the INI file, with the look a start should make of them. Whatever cannot be
// understood leaves the starting look; valid lines still count.
void TstConfiguracion::archivosDanadosOEditados_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<Apariencia>("esperada");
    const Apariencia ini = Apariencia::inicial();

    QByteArray azar;
    // The fixed seed gives the same 64 KiB of bytes on each run, so a failure can be repeated.
    QRandomGenerator generador(20240611);
    for (int i = 0; i < 64 * 1024; ++i)
        azar.append(static_cast<char>(generador.bounded(256)));
    QTest::newRow("bytes al azar") << azar << ini;
    QTest::newRow("bytes nulos") << QByteArray(4096, '\0') << ini;
    QTest::newRow("una linea enorme sin fin") << QByteArray(2 * 1024 * 1024, 'x') << ini;
    // These are typed values in QSettings notation where text is expected. All are ignored:
    // FontColor=@ByteArray(255), for one, must not be taken for the number 255.
    QTest::newRow("tipos que no son texto")
        << QByteArray("[txtResultado]\n"
                      "Font=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint\\0\\0\\0\\x1\\0\\0\\0\\x2)\n"
                      "FontSize=@Variant(\\0\\0\\0\\x6@ \\0\\0\\0\\0\\0\\0)\n"
                      "BackColor=@Invalid()\n"
                      "FontColor=@ByteArray(255)\n"
                      "FontBold=@Rect(1 2 3 4)\n")
        << ini;
    QTest::newRow("valores sin sentido")
        << QByteArray("[txtResultado]\nFontSize=0\nBackColor=99999999999\nFontColor=-\nFont=\n") << ini;
    // An unquoted comma separates list items in a QSettings file, so "8,25" typed by hand could
    // come out as the two items 8 and 25. The reader must still give the size 8.25, and it must
    // accept the spaces around the equals sign.
    QTest::newRow("editado a mano sin comillas")
        << QByteArray("[txtResultado]\nFont = Courier New\nFontSize = 8,25\nFontItalic = Verdadero\n")
        << ini.conTxtFont("Courier New").conTamano(8.25).conCursiva(true);
    // The bytes are not valid UTF-8. The expected name is made with the same decoding, so
    // replacement characters are part of the match: the name is kept in that form, not thrown
    // away.
    QTest::newRow("texto de otra codificacion")
        << QByteArray("[txtResultado]\nFont=Ca\xf1\xf3n\xff\n") << ini.conTxtFont(QString::fromUtf8("Ca\xf1\xf3n\xff"));
}

void TstConfiguracion::archivosDanadosOEditados() {
#ifdef Q_OS_WIN
    QSKIP("los bytes de un archivo INI dañado o editado a mano: Windows guarda la configuración en el registro, "
          "que no tiene archivo (sus propios daños, en valoresDelRegistroDanados)");
#else
    QFETCH(QByteArray, contenido);
    QFETCH(Apariencia, esperada);
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, contenido);
    AlmacenReal almacen;
    Banco arranque;
    CargarConfiguracion(arranque.c, almacen, kApp);
    QCOMPARE(Apariencia::de(arranque), esperada);

    // The next close writes the look over whatever was there, and the start after it reads it:
    // the font name the pane had not taken yet included.
    arranque.fijarFuente("Arial", 12, false, false);
    QVERIFY(GuardarConfiguracion(arranque.c, almacen, kApp));
    Banco siguiente;
    CargarConfiguracion(siguiente.c, almacen, kApp);
    QCOMPARE(Apariencia::de(siguiente), Apariencia::de(arranque));
#endif
}

#ifdef Q_OS_WIN
namespace {
// A value put under txtResultado as regedit or another program might: of any type.
struct ValorPuesto {
    QString clave;
    DWORD tipo;
    QByteArray datos;
};
using ValoresPuestos = QList<ValorPuesto>;

// Gives the number's bytes as they lie in memory, which on Windows is the little-endian layout of
// a REG_DWORD.
QByteArray Dword(quint32 numero) {
    return QByteArray(reinterpret_cast<const char*>(&numero), sizeof numero);
}
} // namespace
// Lets QTest carry the list in a data column. It has to stand outside the anonymous namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(ValoresPuestos)

void TstConfiguracion::valoresDelRegistroDanados_data() {
    QTest::addColumn<ValoresPuestos>("puestos");
    QTest::addColumn<Apariencia>("esperada");
    const Apariencia ini = Apariencia::inicial();
    // A REG_DWORD is read as its decimal digits and then follows the rules for text. FontBold
    // therefore becomes "0", which is not "Verdadero" and so reads as false.
    QTest::newRow("numeros REG_DWORD donde va un texto: se leen sus cifras")
        << ValoresPuestos{{"FontSize", REG_DWORD, Dword(12)},
                          {"BackColor", REG_DWORD, Dword(4194304)},
                          {"FontBold", REG_DWORD, Dword(0)}}
        << ini.conTamano(12).conFondo(colores::kAzulOscuro).conNegrita(false);
    QTest::newRow("un REG_DWORD que no es ningun color")
        << ValoresPuestos{{"FontColor", REG_DWORD, Dword(0xFFFFFFFF)}} << ini;
    // Binary data counts as nothing stored, not as bad text. The difference shows in FontBold:
    // other text would read as false, but here the starting bold stays.
    QTest::newRow("datos binarios al azar")
        << ValoresPuestos{{"Font", REG_BINARY, AlAzar(512, 7)},     {"FontSize", REG_BINARY, AlAzar(8, 8)},
                          {"FontColor", REG_BINARY, AlAzar(4, 9)},  {"BackColor", REG_BINARY, AlAzar(3, 10)},
                          {"FontBold", REG_BINARY, AlAzar(64, 11)}, {"FontItalic", REG_BINARY, QByteArray()}}
        << ini;
    QTest::newRow("datos binarios que parecen texto no son texto")
        << ValoresPuestos{{"Font", REG_BINARY, BytesDeTexto("Courier New", false)},
                          {"FontSize", REG_BINARY, BytesDeTexto("12", false)},
                          {"FontItalic", REG_BINARY, BytesDeTexto("Verdadero")}}
        << ini;
    QTest::newRow("una lista de textos REG_MULTI_SZ")
        << ValoresPuestos{{"Font", REG_MULTI_SZ, BytesDeTexto("Courier New") + QByteArray(2, '\0')}} << ini;
    // The registry does not ensure that a string ends in NUL, so the reader has to go by the size
    // of the data. Reading up to a terminator could run past the end or lose the last character.
    QTest::newRow("un texto sin su NUL final") << ValoresPuestos{{"Font", REG_SZ, BytesDeTexto("Courier New", false)},
                                                                 {"FontSize", REG_SZ, BytesDeTexto("14", false)}}
                                               << ini.conTxtFont("Courier New").conTamano(14);
    // 1024 * 1024 characters of two bytes each make 2 MB. The name is ignored for its length, and
    // the size 8,25 stored beside it still has to be read.
    QTest::newRow("un texto de 2 MB no deja de leer los otros")
        << ValoresPuestos{{"Font", REG_SZ, BytesDeTexto(QString(1024 * 1024, QLatin1Char('x')))},
                          {"FontSize", REG_SZ, BytesDeTexto("8,25")}}
        << ini.conTamano(8.25);
}

// The registry's own kinds of damage: values of another type, or far too long. The start reads
// what it can and keeps its look; the next close writes string values over them, and the start
// after it reads those.
void TstConfiguracion::valoresDelRegistroDanados() {
    QFETCH(ValoresPuestos, puestos);
    QFETCH(Apariencia, esperada);
    for (const ValorPuesto& v : puestos)
        QVERIFY2(PonerValor(kApp, kSeccion, v.clave, v.tipo, v.datos), qPrintable(v.clave));
    AlmacenReal almacen;
    Banco arranque;
    CargarConfiguracion(arranque.c, almacen, kApp);
    QCOMPARE(Apariencia::de(arranque), esperada);

    arranque.fijarFuente("Arial", 12, false, false);
    QVERIFY(GuardarConfiguracion(arranque.c, almacen, kApp));
    // The type is checked, not only the data: a close that left REG_DWORD or REG_BINARY in place
    // would still not have stored a string value, even if the next start could read it.
    for (const ValorPuesto& v : puestos) {
        const std::optional<ValorCrudo> escrito = LeerValor(kApp, kSeccion, v.clave);
        QVERIFY2(escrito, qPrintable(v.clave));
        QCOMPARE(escrito->tipo, DWORD(REG_SZ));
    }
    Banco siguiente;
    AlmacenReal otro;
    CargarConfiguracion(siguiente.c, otro, kApp);
    QCOMPARE(Apariencia::de(siguiente), Apariencia::de(arranque));
}
#endif

// The names in the column select the branch of the test that sets up the obstacle, so a new row
// needs a branch of its own.
void TstConfiguracion::cierreSinPoderEscribir_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("la carpeta de configuracion es un archivo") << "carpeta es archivo";
    QTest::newRow("el archivo de ajustes es una carpeta") << "archivo es carpeta";
    QTest::newRow("el archivo de ajustes es de solo lectura") << "solo lectura";
    QTest::newRow("otro equipo esta escribiendo el archivo") << "bloqueado";
#ifdef Q_OS_WIN
    QTest::newRow("la clave del programa en el registro es de solo lectura") << "clave de solo lectura";
#endif
}

// Sets up one obstacle, tries to save the default look and expects false. Where an earlier file or
// value existed, it must be left exactly as it was: a refused save may not empty it or write half
// of it.
void TstConfiguracion::cierreSinPoderEscribir() {
    QFETCH(QString, caso);
#ifdef Q_OS_WIN
    if (caso != "clave de solo lectura")
        QSKIP("un archivo INI que no se puede escribir: Windows guarda la configuración en el registro");
    // The value has to go in before the key is made read-only, since afterwards this helper could
    // not write it either.
    QVERIFY(PonerValor(kApp, kSeccion, "Font", REG_SZ, BytesDeTexto("Courier New")));
    QVERIFY(SoloLecturaAplicacion(kApp, true));
    Banco b;
    ComandoConfDefault(b.c);
    AlmacenReal almacen;
    QVERIFY(!GuardarConfiguracion(b.c, almacen, kApp));
    // What was there stays as it was, and nothing is added.
    const std::optional<ValorCrudo> font = LeerValor(kApp, kSeccion, "Font");
    QVERIFY(font);
    QCOMPARE(font->datos, BytesDeTexto("Courier New"));
    QVERIFY(!LeerValor(kApp, kSeccion, "FontSize"));
#else
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    const QByteArray anterior("[txtResultado]\nFont=Courier New\nFontSize=14\n");
    if (caso == "carpeta es archivo") {
        // The configuration folder now names an ordinary file, so no folder can be made below it.
        // ruta was worked out before this change and is not used again in this case.
        Escribir(m_config->path() + "/no-es-carpeta", "x");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path() + "/no-es-carpeta"));
    } else if (caso == "archivo es carpeta") {
        // Makes a folder whose own name is quertix.ini, so the path exists but cannot be opened or
        // replaced as a file.
        QVERIFY(QDir().mkpath(ruta));
    } else if (caso == "solo lectura") {
        // The permission bits decide, also for root, whom no access check would stop.
        Escribir(ruta, anterior);
        // The folder itself stays writable, and POSIX allows a rename over a read-only file there.
        // A store that replaces the file must therefore look at the file's own permission bits for
        // this save to be refused.
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (caso == "bloqueado") {
        // The lock of a writer on another machine that shares this home folder.
        Escribir(ruta, anterior);
        // The lock holds a process number, a program name and a host name, one per line as
        // QLockFile writes them. The prefix makes the host differ from this machine's name,
        // whatever that is, so the process number cannot be checked here and the lock cannot be
        // dismissed as a dead local process.
        Escribir(ruta + ".lock", "4242\nquertix\notro-equipo-" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    Banco b;
    ComandoConfDefault(b.c);
    AlmacenReal almacen;
    QVERIFY(!GuardarConfiguracion(b.c, almacen, kApp));
    // Only these two cases had a file before the save; in the others there is nothing to compare.
    if (caso == "solo lectura" || caso == "bloqueado")
        QCOMPARE(Contenido(ruta), anterior);
    if (caso == "bloqueado")
        QVERIFY(QFile::exists(ruta + ".lock")); // someone else's lock is not ours to remove
#endif
}

// One store object serves several application names, and each has its own file or registry key.
// Both fonts are written before either is read, so a shared place would show as "Courier New"
// under the first name.
void TstConfiguracion::cadaNombreDeProgramaTieneLoSuyo() {
    QCOMPARE(NombreAplicacion(), QString("tst_configuracion"));
    AlmacenReal almacen;
    QVERIFY(almacen.escribir(kApp, kSeccion, "Font", "Arial"));
    QVERIFY(almacen.escribir(kApp + "-copia", kSeccion, "Font", "Courier New"));
    QCOMPARE(almacen.leer(kApp, kSeccion, "Font"), QString("Arial"));
    QCOMPARE(almacen.leer(kApp + "-copia", kSeccion, "Font"), QString("Courier New"));
#ifdef Q_OS_WIN
    QVERIFY(ExisteClave(ClaveDe(kApp + "-copia", kSeccion)));
#else
    QVERIFY(QFile::exists(m_config->path() + "/Quertix/quertix-copia.ini"));
#endif
}

// Counts how often the settings file is touched during one start and one close, then checks that
// the next start reads what was saved. The counts guard the batching: a store that opened its file
// for each value would still pass the round trip.
void TstConfiguracion::unArranqueLeeUnaVezYUnCierreEscribeUnaVez() {
    {
        // This first save creates the Quertix folder and file. The watch placed after it needs the
        // folder to exist, and what this save does to the file happens before the counting begins.
        AlmacenReal almacen;
        Banco b;
        b.fijarFuente("Courier New", 12, false, true);
        QVERIFY(GuardarAjustes(b.c, almacen, kApp));
    }
#ifndef Q_OS_WIN
    // How often the file is opened, as the system sees it (Windows has no inotify: there, only
    // what the next start reads back).
    VigiaCarpeta vigia(m_config->path() + "/Quertix");
    QVERIFY(vigia.valida());
#endif
    // A new store knows nothing of the save above, so the start has to open the file. The same
    // object then serves the close, which can use the values it has already read.
    AlmacenReal almacen;
    Banco arranque;
    CargarConfiguracion(arranque.c, almacen, kApp);
    CargarOpciones(arranque.estado, almacen, kApp);
    QCOMPARE(arranque.txtResultado.nombreFuente(), QString("Courier New"));
#ifndef Q_OS_WIN
    // Seven values, one opening of the file.
    QCOMPARE(VigiaCarpeta::veces(vigia.eventos(), "quertix.ini", IN_OPEN), 1);
#endif

    arranque.fijarFuente("DejaVu Sans", 14, true, false);
    arranque.txtResultado.fijarNombreFuente("DejaVu Sans");
    arranque.estado.bFiltrarPegado = true;
    QVERIFY(GuardarAjustes(arranque.c, almacen, kApp));
#ifndef Q_OS_WIN
    // eventos gives what happened since the previous call. The opening made by the start was
    // already collected, which is why the count of openings below can be zero.
    const QList<VigiaCarpeta::Evento> cierre = vigia.eventos();
    // One lock, one new file in its place, and no second reading: the values are known.
    QCOMPARE(VigiaCarpeta::veces(cierre, "quertix.ini.lock", IN_CREATE), 1);
    // The new file may appear by creation or by being moved into place, so both events are counted
    // together. Exactly one means that the file was replaced once for all seven values.
    QCOMPARE(VigiaCarpeta::veces(cierre, "quertix.ini", IN_CREATE | IN_MOVED_TO), 1);
    QCOMPARE(VigiaCarpeta::veces(cierre, "quertix.ini", IN_OPEN), 0);
#endif

    AlmacenReal otro;
    Banco siguiente;
    CargarConfiguracion(siguiente.c, otro, kApp);
    CargarOpciones(siguiente.estado, otro, kApp);
    // The name waits in txtFont for the pane's first change, as at every start.
    QCOMPARE(Apariencia::de(siguiente), Apariencia::de(arranque).conFamilia("Arial"));
    QVERIFY(siguiente.estado.bFiltrarPegado);
}

namespace {

// A window's side of the settings, over a store of its own on the shared folder.
struct Ventana {
    AlmacenReal almacen;
    Banco b;
    // The order matters: RecordarAjustes takes the look and the option as they stand after loading
    // as the base for the close. Called before the load, it would make each loaded value look like
    // a change, and the close would write them all back over another window's.
    Ventana() {
        CargarConfiguracion(b.c, almacen, kApp);
        CargarOpciones(b.estado, almacen, kApp);
        RecordarAjustes(b.c);
    }
    // Applies the change named by a row. A text that matches no branch, such as the empty one,
    // leaves the window untouched.
    void cambiar(const QString& cambio) {
        if (cambio == "predeterminado") {
            FuentePredeterminada();
            ComandoConfDefault(b.c);
        } else if (cambio.startsWith("tamano ")) {
            // Works on a copy of the pane's font, so only the size changes. mid(7) skips the seven
            // characters of "tamano ", which turns "tamano 20" into 20.
            QFont f = b.txtResultado.fuente();
            f.setPointSizeF(cambio.mid(7).toDouble());
            b.txtResultado.fijarFuente(f);
        } else if (cambio == "fondo") {
            b.txtResultado.fijarColorFondo(ColorVB::rgb(10, 20, 30));
        } else if (cambio == "filtrar") {
            // The shared start has this option on, so turning it off is a real change that the
            // close must store.
            b.estado.bFiltrarPegado = false;
        }
    }
    // A failed QVERIFY returns from this method only. The failure is recorded, but the calling
    // test goes on with its next line.
    void cerrar() { QVERIFY(GuardarAjustes(b.c, almacen, kApp)); }
};

} // namespace

// Several windows may share one settings file. These rows fix that a close stores what its own
// window changed and leaves the rest as the other window left it.
void TstConfiguracion::dosVentanasUnAlmacen_data() {
    // Each window changes one thing (or nothing) and closes; the second may have asked to close
    // before the first did as well.
    QTest::addColumn<QString>("cambioA");
    QTest::addColumn<QString>("cambioB");
    QTest::addColumn<bool>("bPidioCerrarAntes");
    QTest::addColumn<Guardado>("esperado"); // what differs from the look both started with
    // Each of the six differs from the starting values the test stores, so going back to the
    // default counts as a change of all six.
    const Guardado predeterminado{{"Font", "Arial"}, {"FontBold", "Verdadero"},    {"FontItalic", "Falso"},
                                  {"FontSize", "9"}, {"FontColor", "-2147483643"}, {"BackColor", "4194304"}};
    QTest::newRow("A vuelve a lo predeterminado y B, sin cambios, cierra despues") << "predeterminado"
                                                                                   << "" << false << predeterminado;
    Guardado conFiltro = predeterminado;
    conFiltro.insert("FiltrarPegado", "Falso");
    QTest::newRow("A vuelve a lo predeterminado y B cambia otra cosa") << "predeterminado"
                                                                       << "filtrar" << false << conFiltro;
    // The background rgb(10, 20, 30) is stored as 10 + 20 * 256 + 30 * 65536 = 1971210. Each close
    // writes one value, so both changes survive.
    QTest::newRow("cada una cambia lo suyo")
        << "tamano 20"
        << "fondo" << false << Guardado{{"FontSize", "20"}, {"BackColor", "1971210"}};
    QTest::newRow("las dos cambian lo mismo: queda lo del ultimo cierre")
        << "tamano 20"
        << "tamano 11" << false << Guardado{{"FontSize", "11"}};
    // B stores its background, 1971210, and A then stores the default, 4194304. When B closes
    // again it has changed nothing since its own save, so 4194304 must stay. This works only if a
    // successful save moves the base that B compares with.
    QTest::newRow("B ya habia guardado su cambio: no repone lo que A cambio despues")
        << "predeterminado"
        << "fondo" << true << predeterminado;
}

// Both windows load before either changes anything, so they share one base, as two windows open at
// the same time would. B closes last in each row and, where the row asks for it, once before A
// too.
void TstConfiguracion::dosVentanasUnAlmacen() {
    QFETCH(QString, cambioA);
    QFETCH(QString, cambioB);
    QFETCH(bool, bPidioCerrarAntes);
    QFETCH(Guardado, esperado);
    const Guardado inicial{
        {"Font", "Courier New"}, {"FontBold", "Falso"},     {"FontItalic", "Verdadero"},   {"FontSize", "14"},
        {"FontColor", "255"},    {"BackColor", "16777215"}, {"FiltrarPegado", "Verdadero"}};
    {
        AlmacenReal antes;
        std::vector<ValorConfiguracion> valores;
        for (auto it = inicial.cbegin(); it != inicial.cend(); ++it)
            valores.push_back({it.key() == "FiltrarPegado" ? SeccionOpciones() : kSeccion, it.key(), it.value()});
        QVERIFY(antes.escribirVarios(kApp, valores));
    }
    Ventana a;
    Ventana b;
    QCOMPARE(b.b.txtResultado.nombreFuente(), QString("Courier New"));
    b.cambiar(cambioB);
    if (bPidioCerrarAntes)
        b.cerrar();
    a.cambiar(cambioA);
    a.cerrar();
    b.cerrar();

    AlmacenReal despues;
    for (auto it = inicial.cbegin(); it != inicial.cend(); ++it) {
        const QString seccion = it.key() == "FiltrarPegado" ? SeccionOpciones() : kSeccion;
        // Keys the row does not list fall back to their starting text, so the test also checks
        // that the values nobody changed stayed as they were.
        QCOMPARE(despues.leer(kApp, seccion, it.key()), esperado.value(it.key(), it.value()));
    }
}

void TstConfiguracion::cierreQueNoGuardaLoDice_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("aviso"); // %1: the store's file, or the name the link was set aside as
    QTest::newRow("archivo de solo lectura")
        << "solo lectura"
        << QStringLiteral("La configuración no se pudo guardar en %1: el archivo es de solo lectura.");
    QTest::newRow("otro equipo lo esta escribiendo")
        << "bloqueado"
        << QStringLiteral("La configuración no se pudo guardar en %1: otro programa estaba escribiendo el archivo.");
    QTest::newRow("puesto un enlace a lo que no es un archivo")
        << "enlace"
        << QStringLiteral("La configuración guardada era un enlace a /dev/null, que no es un archivo común: se apartó "
                          "como %1 y se empezará una nueva.");
#ifdef Q_OS_WIN
    QTest::newRow("clave del registro de solo lectura")
        << "clave de solo lectura"
        << QStringLiteral("No se pudo guardar la configuración en el registro de Windows (%1).");
#endif
}

// Opens a window on good settings, puts an obstacle in the way and closes. The message must be the
// same in three places: the returned text, the terminal and the notice for the next start. The
// second half checks that a later save that succeeds withdraws a notice left earlier in the same
// run.
void TstConfiguracion::cierreQueNoGuardaLoDice() {
    QFETCH(QString, caso);
    QFETCH(QString, aviso);
#ifdef Q_OS_WIN
    if (caso != "clave de solo lectura")
        QSKIP("un archivo INI de solo lectura, su cerrojo o un enlace simbólico: Windows guarda la configuración en "
              "el registro");
    const QString ruta = QStringLiteral("HKEY_CURRENT_USER\\") + ClaveDe(kApp);
    QVERIFY(PonerValor(kApp, kSeccion, "Font", REG_SZ, BytesDeTexto("Courier New")));
    Ventana v;
    QVERIFY(SoloLecturaAplicacion(kApp, true));
    const QStringList apartados; // the registry sets nothing aside
#else
    const QString ruta = AlmacenQSettings::rutaArchivo(kApp);
    Escribir(ruta, "[txtResultado]\nFont=Courier New\n");
    // Loaded while the file is still good, so the obstacle appears between the start and the close
    // and the window has real changes to save.
    Ventana v;
    if (caso == "solo lectura") {
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner));
    } else if (caso == "bloqueado") {
        Escribir(ruta + ".lock", "4242\nquertix\notro-equipo\n");
    } else {
        // The file has to go first, because QFile::link does not replace an existing name.
        // Settings written through a link to /dev/null would vanish without an error, so the close
        // has to notice what the path leads to.
        QVERIFY(QFile::remove(ruta));
        QVERIFY(QFile::link("/dev/null", ruta));
    }
#endif
    v.cambiar("predeterminado");
    CapturaError error;
    const QString dicho = GuardarAjustesAlCerrar(v.b.c, v.almacen, kApp);
    const QByteArray enTerminal = error.texto();
#ifndef Q_OS_WIN
    // The link that was set aside leads to a device, which is neither a common file nor a folder;
    // QDir::System makes the listing include it. The entries are bare names, and the message uses
    // the bare name too.
    const QStringList apartados =
        QDir(m_config->path() + "/Quertix").entryList({"quertix.ini.danado-*"}, QDir::AllEntries | QDir::System);
#endif
    // value(0) gives an empty string if nothing was set aside, so a missing entry fails the
    // comparison below instead of reading outside the list.
    const QString esperado = aviso.arg(caso == "enlace" ? apartados.value(0) : ruta);
    // Said where the window would show it, on the terminal, and at the next start, once.
    QCOMPARE(dicho, esperado);
    QCOMPARE(QString::fromLocal8Bit(enTerminal), kApp + ": " + esperado + "\n");
    {
        AlmacenReal siguiente;
        siguiente.leer(kApp, kSeccion, "Font");
        QCOMPARE(siguiente.tomarAviso(), esperado);
        // The store before this one took the notice, so a third finds none: taking it removes it
        // from where it was kept, not just from one object's memory.
        AlmacenReal otra;
        otra.leer(kApp, kSeccion, "Font");
        QCOMPARE(otra.tomarAviso(), QString());
    }

    // Another request of the same run that is stored, with nothing to say, takes back what a
    // request before it left.
    if (caso == "enlace")
        return;
    // The obstacle is still there, so the first close of this window fails and leaves a notice. It
    // is then removed, and the same window with the same store tries again.
    Ventana w;
    w.cambiar("tamano 20");
    QVERIFY(!GuardarAjustesAlCerrar(w.b.c, w.almacen, kApp).isEmpty());
#ifdef Q_OS_WIN
    QVERIFY(SoloLecturaAplicacion(kApp, false));
#else
    if (caso == "solo lectura")
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
    else
        QVERIFY(QFile::remove(ruta + ".lock"));
#endif
    CapturaError nada;
    // The failed save must not have counted the new size as stored, or this second close would
    // find no change to write. The size 20 read back below shows that it was written after all.
    QCOMPARE(GuardarAjustesAlCerrar(w.b.c, w.almacen, kApp), QString());
    QCOMPARE(nada.texto(), QByteArray());
    AlmacenReal siguiente;
    QCOMPARE(siguiente.leer(kApp, kSeccion, "FontSize"), QString("20"));
    // Nobody took this notice, unlike the one above: it is gone because the later save through the
    // same store succeeded.
    QCOMPARE(siguiente.tomarAviso(), QString());
}

// Q_OBJECT is used in a .cpp here, so the moc include that follows is needed: it provides the
// meta-object through which QTest finds the slots.
QTEST_MAIN(TstConfiguracion)
#include "tst_configuracion.moc"
