/*
 * Tests the About window, the registry reading behind it and the launch of the system information
 * program. A registry and a launcher in memory stand in for the real ones and record what is asked
 * of them, and the tests compare those records afterwards. Tests of layout, colours and registry
 * decisions build frmAbout directly, outside any modal loop. Tests of keys, clicks, sound and
 * lifetime open it through AbrirAcerca, which holds the caller in a modal loop, so ConVentana
 * queues the test's action before that call and the action runs from inside the loop.
 */
#include "app/Contexto.h"
#include "platform/Lanzador.h"
#include "platform/Registro.h"
#include "support/ContextoPrueba.h"
#include "support/DialogosFalsos.h"
#include "support/Dobles.h"
#include "ui/CajaTextoRica.h"
#include "ui/PaletaSistema.h"
#include "ui/frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// A registry in memory. Keys and value names are compared without case, as the registry
// does; every open and close is recorded so that a key left open shows.
class RegistroFalso : public Registro {
public:
    // Creates the key if it is not there yet, and replaces a value of the same name. Both names
    // are stored in lower case, so the look-ups below have to lower theirs too.
    void poner(const QString& clave, const QString& valor, quint32 tipo, const QByteArray& datos) {
        claves[clave.toLower()][valor.toLower()] = ValorRegistro{tipo, datos};
    }
    // A return of 0 means the key did not open. It happens for a root other than kHkeyLocalMachine
    // and for a key that was not put in, and such a try leaves no trace in abiertas.
    ClaveRegistro abrirClave(RaizRegistro raiz, const QString& clave) override {
        if (raiz != kHkeyLocalMachine || !claves.contains(clave.toLower()))
            return 0;
        // Handles only grow (101, 102, ...), so the sorted keys of abiertas are also the order in
        // which the keys were opened.
        const ClaveRegistro h = ++m_ultima;
        abiertas.insert(h, clave.toLower());
        return h;
    }
    // A handle that was not given out, or that has been closed, reads nothing. Code that closes
    // its key too early therefore fails its test instead of passing by luck.
    std::optional<ValorRegistro> leerValor(ClaveRegistro h, const QString& nombre) override {
        if (!abiertas.contains(h) || cerradas.contains(h))
            return std::nullopt;
        const auto valores = claves.value(abiertas.value(h));
        if (!valores.contains(nombre.toLower()))
            return std::nullopt;
        return valores.value(nombre.toLower());
    }
    // Appends without checking, so a second close of one handle shows as an extra entry.
    void cerrarClave(ClaveRegistro h) override { cerradas.append(h); }

    // Key, then value name, then type and bytes; both names in lower case.
    QMap<QString, QMap<QString, ValorRegistro>> claves;
    // Closing does not take an entry out, because leerValor and the final comparisons need every
    // handle that was given out.
    QMap<ClaveRegistro, QString> abiertas;
    // In the order of closing. Comparing this with abiertas.keys() asks for one close per key and
    // for the closes to follow the order of opening.
    QList<ClaveRegistro> cerradas;

private:
    ClaveRegistro m_ultima = 100;
};

// Starts nothing: it notes the path and answers with resultado. A launch that is told to fail is
// noted as well, so lanzados counts attempts, not successes.
class LanzadorFalso : public Lanzador {
public:
    bool lanzar(const QString& ruta) override {
        lanzados.append(ruta);
        return resultado;
    }
    QStringList lanzados;
    bool resultado = true;
};

// The value PATH under this key holds the whole path of the program, which is tried first.
const QString kClaveInfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
// The value MSINFO under this key holds only a folder, in which MSINFO32.EXE is then looked for.
const QString kClaveUbicacion = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// The tests compare the whole message, so a change of icon, buttons or title fails them as well as
// a change of text.
const Mensaje kSinInfo{QStringLiteral("La información del sistema no está disponible en este momento"), Icono::Ninguno,
                       Botones::Aceptar, Respuesta::Aceptar, QStringLiteral("Quertix")};

// A main window's worth of context, with doubles for everything outside.
struct Banco : ContextoPrueba {
    RegistroFalso registro;
    LanzadorFalso lanzador;
    // The window that owns the About window; AbrirAcerca gets its address, so it has to outlive
    // the call.
    QWidget padre;

    Banco() {
        // A fixed size and a visible window give the centring test something definite to measure
        // against.
        padre.setGeometry(0, 0, 700, 500);
        padre.show();
    }
};

// Runs accion once the About window is up inside its modal loop. Whatever accion does, the
// window is closed afterwards so that a fault cannot leave the test waiting for ever; the
// result says whether accion closed it itself.
bool ConVentana(Banco& b, const std::function<void(frmAbout*)>& accion) {
    // Set from inside the modal loop and read once AbrirAcerca has returned; the lambda reaches
    // all these locals by reference.
    bool cerradaPorAccion = false;
    bool vista = false;
    // Declared before it is assigned so that the lambda can name itself when it queues another
    // try.
    std::function<void()> buscar;
    int intentos = 0;
    QObject guardia; // ends any search still pending when this function returns
    buscar = [&] {
        auto* ventana = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        // Keys go where a user's would: to the active window, so wait until it is one.
        if (!ventana || !ventana->isVisible() || !ventana->isActiveWindow()) {
            // The window may exist without being active yet; asking for activation here lets a
            // later try succeed.
            if (ventana)
                ventana->activateWindow();
            // Each try is a timer of zero length, so the event loop handles pending show and
            // activation events between one try and the next.
            if (++intentos < 1000)
                QTimer::singleShot(0, &guardia, buscar);
            return;
        }
        vista = true;
        // A failed QCOMPARE inside accion returns from that lambda only, so the lines below still
        // run and end the modal loop.
        accion(ventana);
        // Has to be read before reject(), which hides the window and would make every action look
        // as if it had closed it.
        cerradaPorAccion = !ventana->isVisible();
        if (!cerradaPorAccion)
            ventana->reject();
    };
    // Queued before AbrirAcerca, since nothing after that call runs until the window has closed.
    QTimer::singleShot(0, &guardia, buscar);
    AbrirAcerca(b.c, &b.padre, b.registro, b.lanzador);
    // False has two meanings: accion left the window open, or the window was never found and
    // accion did not run. Tests that expect false need checks of their own to show that accion
    // ran.
    return vista && cerradaPorAccion;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data, and runs it once for
// each row. The _data slots are not tests themselves.
class TstAbout : public QObject {
    Q_OBJECT
private slots:
    void getKeyValue_data();
    void getKeyValue();
    void startSysInfo_data();
    void startSysInfo();
    void disposicion_data();
    void disposicion();
    void ventanaDeDialogoFija();
    void lineasEntreLasBandas();
    void teclasQueCierran_data();
    void teclasQueCierran();
    void cadaAperturaEsUnaVentanaNueva();
    void elSonidoSuenaAntes_data();
    void elSonidoSuenaAntes();
    void infoDelSistemaDejaLaVentanaAbierta();
    void botonEnfocadoConTeclado_data();
    void botonEnfocadoConTeclado();
};

// The rows tell three outcomes apart: read (true and the new text), failed (false and an emptied
// text) and a type that is not handled (true and the text left as it was).
void TstAbout::getKeyValue_data() {
    QTest::addColumn<bool>("hayClave");
    QTest::addColumn<bool>("hayValor");
    QTest::addColumn<uint>("tipo");
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<bool>("leido");
    QTest::addColumn<QString>("esperado");

    const QByteArray ruta("C:\\Archivos de programa\\Info\\msinfo32.exe");
    QTest::newRow("cadena con NUL final lo pierde") << true << true << 1u << (ruta + '\0') << true << QString(ruta);
    QTest::newRow("cadena sin NUL final lo guarda todo") << true << true << 1u << ruta << true << QString(ruta);
    QTest::newRow("cadena de solo el NUL queda vacia") << true << true << 1u << QByteArray(1, '\0') << true << "";
    QTest::newRow("cadena sin bytes queda vacia") << true << true << 1u << QByteArray() << true << "";
    // The explicit length matters: without it the QByteArray would end at the first NUL. Four
    // bytes go in and three characters come out, so one NUL is taken off and the other stays.
    QTest::newRow("solo se quita un NUL")
        << true << true << 1u << QByteArray("ab\0\0", 4) << true << QString::fromLatin1("ab\0", 3);
    // Byte 0xF3 is ó and 0x80 is the euro sign in Windows-1252. In Latin-1 0x80 is a control
    // character, so this row fails if the text is decoded as Latin-1. The count of 12 stops just
    // before the literal's NUL.
    QTest::newRow("cadena en la pagina de codigos")
        << true << true << 1u << QByteArray("Informaci\xf3n\x80\0", 12) << true << QStringLiteral("Información€");
    // This row and the next fix the limit: 1024 bytes are read whole, even with no room for a NUL,
    // and 1025 fail.
    QTest::newRow("cadena que llena el buffer")
        << true << true << 1u << QByteArray(1024, 'x') << true << QString(1024, QLatin1Char('x'));
    QTest::newRow("valor mas largo que el buffer falla") << true << true << 1u << QByteArray(1025, 'x') << false << "";
    // Low byte first: 0x05 + 0x01 * 256 = 261.
    QTest::newRow("doble palabra 261") << true << true << 4u << QByteArray("\x05\x01\x00\x00", 4) << true << "261";
    // Read as a signed number these bytes would give -1.
    QTest::newRow("doble palabra sin signo")
        << true << true << 4u << QByteArray("\xff\xff\xff\xff", 4) << true << "4294967295";
    // The last byte is the highest: 0x01 * 2^24 = 16777216. Read in the other order it would give
    // 1.
    QTest::newRow("doble palabra con el byte alto")
        << true << true << 4u << QByteArray("\x00\x00\x00\x01", 4) << true << "16777216";
    // The two bytes that are not there count as zero, so the result is the same 261 as with four.
    QTest::newRow("doble palabra corta") << true << true << 4u << QByteArray("\x05\x01", 2) << true << "261";
    QTest::newRow("doble palabra de mas de cuatro bytes falla")
        << true << true << 4u << QByteArray("\x01\x00\x00\x00\x01", 5) << false << "";
    // The call succeeds although nothing was decoded, so a caller cannot take true to mean that
    // the text is new.
    QTest::newRow("otro tipo deja el valor como estaba")
        << true << true << 3u << QByteArray("\x01\x02", 2) << true << "anterior";
    QTest::newRow("cadena expandible es otro tipo")
        << true << true << 2u << QByteArray("%PATH%\0", 7) << true << "anterior";
    QTest::newRow("sin valor falla y vacia") << true << false << 1u << QByteArray() << false << "";
    QTest::newRow("sin clave falla y vacia") << false << false << 1u << QByteArray() << false << "";
}

void TstAbout::getKeyValue() {
    QFETCH(bool, hayClave);
    QFETCH(bool, hayValor);
    QFETCH(uint, tipo);
    QFETCH(QByteArray, datos);
    QFETCH(bool, leido);
    QFETCH(QString, esperado);

    RegistroFalso registro;
    // Indexing the map is enough to create the key with no values in it, which is the case of a
    // key that opens but lacks the value.
    if (hayClave)
        registro.claves[QStringLiteral("software\\quertix")];
    if (hayValor)
        registro.poner(QStringLiteral("SOFTWARE\\Quertix"), QStringLiteral("Valor"), tipo, datos);

    // A text that is neither empty nor expected from the data, so that an emptied result and an
    // untouched one look different.
    QString KeyVal = QStringLiteral("anterior");
    QCOMPARE(
        GetKeyValue(registro, kHkeyLocalMachine, QStringLiteral("SOFTWARE\\Quertix"), QStringLiteral("Valor"), KeyVal),
        leido);
    QCOMPARE(KeyVal, esperado);
    // Each key opened is closed once; a key that never opened is not closed.
    QCOMPARE(registro.cerradas, registro.abiertas.keys());

    // The decoding alone gives the same answer.
    if (hayValor) {
        // Starts again from the same text, because KeyVal has already been through the first call.
        QString solo = QStringLiteral("anterior");
        QCOMPARE(DecodificarValorRegistro(tipo, datos, solo), leido);
        QCOMPARE(solo, esperado);
    }
}

// The first key decides alone when it exists: the rows with both keys show that neither an
// unusable type nor a failed launch falls back to the second.
void TstAbout::startSysInfo_data() {
    QTest::addColumn<uint>("primeraTipo"); // 0: no first key
    QTest::addColumn<QByteArray>("primera");
    QTest::addColumn<QString>("segunda");   // null: no second key; <tmp> is the temporary folder
    QTest::addColumn<QString>("enCarpeta"); // what <tmp>/MSINFO32.EXE is: "archivo", "carpeta" or nothing
    QTest::addColumn<bool>("lanzaBien");
    QTest::addColumn<QStringList>("lanzados");
    QTest::addColumn<bool>("mensaje");

    const QByteArray info("/opt/no-existe/info-sistema\0", 28);
    // The folder does not exist until the test body runs, so the rows carry <tmp> and startSysInfo
    // puts the real path in.
    const QString programa = QStringLiteral("<tmp>/MSINFO32.EXE");
    QTest::newRow("primera clave: se lanza sin comprobar que exista")
        << 1u << info << QString() << "" << true << QStringList{"/opt/no-existe/info-sistema"} << false;
    QTest::newRow("primera clave gana a la segunda")
        << 1u << info << "<tmp>"
        << "archivo" << true << QStringList{"/opt/no-existe/info-sistema"} << false;
    QTest::newRow("primera clave de otro tipo: nada que lanzar, mensaje") << 3u << info << "<tmp>"
                                                                          << "archivo" << true << QStringList{} << true;
    QTest::newRow("primera clave, lanzamiento fallido: mensaje")
        << 1u << info << "<tmp>"
        << "archivo" << false << QStringList{"/opt/no-existe/info-sistema"} << true;
    QTest::newRow("segunda clave con el programa en la carpeta") << 0u << QByteArray() << "<tmp>"
                                                                 << "archivo" << true << QStringList{programa} << false;
    // The expected path is the same as without the final separator, so a doubled one would fail.
    QTest::newRow("segunda clave con separador final") << 0u << QByteArray() << "<tmp>/"
                                                       << "archivo" << true << QStringList{programa} << false;
    QTest::newRow("segunda clave sin el programa: mensaje") << 0u << QByteArray() << "<tmp>"
                                                            << "" << true << QStringList{} << true;
    QTest::newRow("segunda clave con una carpeta de ese nombre: mensaje") << 0u << QByteArray() << "<tmp>"
                                                                          << "carpeta" << true << QStringList{} << true;
    QTest::newRow("segunda clave, lanzamiento fallido: mensaje") << 0u << QByteArray() << "<tmp>"
                                                                 << "archivo" << false << QStringList{programa} << true;
    // Empty but not null: the second key is there with an empty value. The next row passes a null
    // string, and then the key is not created.
    QTest::newRow("segunda clave vacia: mensaje") << 0u << QByteArray() << ""
                                                  << "" << true << QStringList{} << true;
    QTest::newRow("ninguna clave: mensaje") << 0u << QByteArray() << QString() << "" << true << QStringList{} << true;
}

void TstAbout::startSysInfo() {
    QFETCH(uint, primeraTipo);
    QFETCH(QByteArray, primera);
    QFETCH(QString, segunda);
    QFETCH(QString, enCarpeta);
    QFETCH(bool, lanzaBien);
    QFETCH(QStringList, lanzados);
    QFETCH(bool, mensaje);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString programa = tmp.filePath(QStringLiteral("MSINFO32.EXE"));
    // An empty file will do, since only its presence matters. The handle closes at the end of this
    // block, before the window looks for the file.
    if (enCarpeta == QLatin1String("archivo")) {
        QFile f(programa);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (enCarpeta == QLatin1String("carpeta")) {
        // A folder with the program's name checks that finding the name is not enough.
        QVERIFY(QDir().mkdir(programa));
    }

    RegistroFalso registro;
    if (primeraTipo != 0)
        registro.poner(kClaveInfo, QStringLiteral("PATH"), primeraTipo, primera);
    // isNull rather than isEmpty, so that an empty string still creates the key.
    if (!segunda.isNull())
        registro.poner(kClaveUbicacion, QStringLiteral("MSINFO"), kRegSz,
                       QString(segunda).replace(QLatin1String("<tmp>"), tmp.path()).toLatin1() + '\0');
    LanzadorFalso lanzador;
    lanzador.resultado = lanzaBien;
    DialogosFalsos dialogos;

    frmAbout ventana(registro, lanzador, dialogos);
    // Called on a window that was never shown: the search, the launch and the message do not need
    // the modal loop.
    ventana.StartSysInfo();

    lanzados.replaceInStrings(QLatin1String("<tmp>"), tmp.path());
    QCOMPARE(lanzador.lanzados, lanzados);
    // The list has to match exactly, so a message shown twice fails too.
    QCOMPARE(dialogos.mensajes, mensaje ? QList<Mensaje>{kSinInfo} : QList<Mensaje>{});
    QCOMPARE(registro.cerradas, registro.abiertas.keys());
}

// Positions are in twips and relative to the parent in dentroDe, not to the window.
void TstAbout::disposicion_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("dentroDe");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QRect>("twips");

    const QString ventana = QStringLiteral("frmAbout");
    const QString f1 = QStringLiteral("Frame1");
    const QString f2 = QStringLiteral("Frame2");
    // Starts 120 twips above the window's top edge and ends at -120 + 2535 = 2415, so it overlaps
    // Frame2, which starts at 2400, by 15 twips: one pixel at 96 dpi.
    QTest::newRow("Frame1") << f1 << ventana << "" << QRect(0, -120, 5895, 2535);
    QTest::newRow("picAbout") << "picAbout" << f1 << "" << QRect(120, 240, 960, 960);
    QTest::newRow("lblTitle") << "lblTitle" << f1 << "Quertix" << QRect(1320, 480, 3885, 480);
    QTest::newRow("lblVersion") << "lblVersion" << f1 << "Versión 1.0" << QRect(3600, 960, 3885, 225);
    QTest::newRow("Label3") << "Label3" << f1 << "Descripción:" << QRect(120, 1560, 1095, 255);
    QTest::newRow("lblDescription") << "lblDescription" << f1
                                    << "Quertix, es una aplicación que te ayudará a la hora de validar las Cajas de "
                                       "Texto de tus programas."
                                    << QRect(1440, 1560, 3885, 810);
    QTest::newRow("Frame2") << f2 << ventana << "" << QRect(0, 2400, 6015, 1215);
    QTest::newRow("cmdOK") << "cmdOK" << f2 << "Aceptar" << QRect(4320, 240, 1500, 345);
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << f2 << "&Info. del sistema..." << QRect(4320, 690, 1485, 345);
    QTest::newRow("Label1_1") << "Label1_1" << f2 << "Autor:" << QRect(120, 120, 615, 255);
    QTest::newRow("Label1_2") << "Label1_2" << f2 << "Ciudad:" << QRect(0, 360, 735, 255);
    QTest::newRow("Label1_3") << "Label1_3" << f2 << "Pais:" << QRect(240, 600, 495, 255);
    QTest::newRow("Label1_0") << "Label1_0" << f2 << "E-mail:" << QRect(120, 840, 615, 255);
    QTest::newRow("Label1_4") << "Label1_4" << f2 << "Equipo de desarrollo de Quertix" << QRect(840, 120, 3255, 255);
    QTest::newRow("Label1_5") << "Label1_5" << f2 << "Internet" << QRect(840, 360, 1575, 255);
    QTest::newRow("Label1_6") << "Label1_6" << f2 << "Internacional" << QRect(840, 600, 1095, 255);
    QTest::newRow("Label1_7") << "Label1_7" << f2 << "quertix@lists.quertix.org" << QRect(840, 840, 2655, 255);
}

void TstAbout::disposicion() {
    QFETCH(QString, nombre);
    QFETCH(QString, dentroDe);
    QFETCH(QString, texto);
    QFETCH(QRect, twips);

    RegistroFalso registro;
    LanzadorFalso lanzador;
    DialogosFalsos dialogos;
    frmAbout ventana(registro, lanzador, dialogos);
    auto* w = ventana.findChild<QWidget*>(nombre);
    QVERIFY(w);
    // Checked first, because the geometry compared below only means something inside the right
    // parent.
    QCOMPARE(w->parentWidget()->objectName(), dentroDe);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        QCOMPARE(l->text(), texto);
        // A fixed text that does not fit its place would be cut off on screen.
        if (!texto.isEmpty() && !l->wordWrap())
            QVERIFY2(l->fontMetrics().horizontalAdvance(texto) <= l->width(), qPrintable(texto));
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(b->text(), texto);
    }
    // There are 1440 twips to the inch, so at 96 dpi 15 twips make a pixel: a button of 1500 by
    // 345 becomes 100 by 23.
    const auto px = [&](int t, int dpi) { return qRound(t * dpi / 1440.0); };
    const int dx = ventana.logicalDpiX();
    const int dy = ventana.logicalDpiY();
    // Each of the four values is rounded on its own. Rounding the right and bottom edges instead
    // could differ by a pixel at other resolutions.
    QCOMPARE(w->geometry(), QRect(px(twips.x(), dx), px(twips.y(), dy), px(twips.width(), dx), px(twips.height(), dy)));
}

void TstAbout::ventanaDeDialogoFija() {
    RegistroFalso registro;
    LanzadorFalso lanzador;
    DialogosFalsos dialogos;
    frmAbout ventana(registro, lanzador, dialogos);

    QCOMPARE(ventana.windowTitle(), QStringLiteral("Acerca de Quertix"));
    const Qt::WindowFlags f = ventana.windowFlags();
    QVERIFY(f.testFlag(Qt::Dialog));
    // With this flag Qt adds no title bar buttons by itself, so the hints tested below are the
    // ones the window asked for.
    QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(f.testFlag(Qt::WindowTitleHint));
    QVERIFY(!f.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(ventana.isModal());
    // At 96 dpi this is 393 by 234 pixels. Equal minimum and maximum sizes are what keep the user
    // from resizing the window.
    const QSize cliente(qRound(5895 * ventana.logicalDpiX() / 1440.0), qRound(3510 * ventana.logicalDpiY() / 1440.0));
    QCOMPARE(ventana.minimumSize(), cliente);
    QCOMPARE(ventana.maximumSize(), cliente);

    auto* cmdOK = ventana.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* cmdSysInfo = ventana.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    QVERIFY(cmdOK->isDefault());
    QCOMPARE(cmdOK->accessibleName(), QStringLiteral("Aceptar"));
    // The ampersand that marks the access key in the button's text must not reach the accessible
    // name.
    QCOMPARE(cmdSysInfo->accessibleName(), QStringLiteral("Info. del sistema..."));

    QVERIFY(!ventana.findChild<QLabel*>(QStringLiteral("picAbout"))->pixmap().isNull());

    // Fonts: the title in 18 points, every other text in 8.25, all Arial bold.
    for (QLabel* l : ventana.findChildren<QLabel*>()) {
        if (l->objectName() == QLatin1String("picAbout"))
            continue;
        // family() gives the font that was asked for, not the one found for it, so this holds on a
        // machine without Arial.
        QCOMPARE(l->font().family(), QStringLiteral("Arial"));
        QVERIFY(l->font().bold());
        QCOMPARE(l->font().pointSizeF(), l->objectName() == QLatin1String("lblTitle") ? 18.0 : 8.25);
    }

    // Colours: the bands and the labels that have a background of their own.
    const QPalette app = QApplication::palette();
    // An invalid colour means that the widget paints no background. Without that test the palette
    // would answer with an inherited colour and a transparent label would seem to have its own.
    const auto fondo = [&](const char* nombre) {
        auto* w = ventana.findChild<QWidget*>(QLatin1String(nombre));
        return w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor();
    };
    const auto texto = [&](const char* nombre) {
        return ventana.findChild<QWidget*>(QLatin1String(nombre))->palette().color(QPalette::WindowText);
    };
    // System colours are resolved against the current palette, so these checks follow the
    // desktop's theme; the fixed colours do not.
    QCOMPARE(fondo("Frame1"), ColorEnPantalla(ColorVB::sistema(14), app));
    QCOMPARE(fondo("Frame2"), QColor(192, 192, 255));
    QCOMPARE(fondo("lblTitle"), ColorEnPantalla(ColorVB::sistema(9), app));
    QCOMPARE(texto("lblTitle"), QColor(Qt::black));
    QCOMPARE(fondo("lblVersion"), ColorEnPantalla(ColorVB::sistema(9), app));
    QCOMPARE(fondo("lblDescription"), ColorEnPantalla(ColorVB::sistema(9), app));
    QCOMPARE(texto("lblDescription"), QColor(Qt::black));
    QVERIFY(ventana.findChild<QLabel*>(QStringLiteral("lblDescription"))->wordWrap());
    for (const char* transparente : {"Label3", "Label1_0", "Label1_4", "Label1_7"})
        QVERIFY2(!fondo(transparente).isValid(), transparente);
    // alignment() also carries the vertical flags, so they are masked out before comparing.
    QCOMPARE(ventana.findChild<QLabel*>(QStringLiteral("Label1_2"))->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
}

void TstAbout::lineasEntreLasBandas() {
    RegistroFalso registro;
    LanzadorFalso lanzador;
    DialogosFalsos dialogos;
    frmAbout ventana(registro, lanzador, dialogos);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    // The etched line shows over the lower band: grey above, white below, across the window.
    const int dx = ventana.logicalDpiX();
    const int dy = ventana.logicalDpiY();
    // Takes a point in twips and gives the name of the widget on top there, or an empty text if
    // there is none.
    const auto en = [&](int x, int y) {
        QWidget* w = ventana.childAt(qRound(x * dx / 1440.0), qRound(y * dy / 1440.0));
        return w ? w->objectName() : QString();
    };
    // At 96 dpi the two points fall on pixel rows 163 and 164, inside Frame2, which starts at row
    // 160. If the lines lay beneath that band, its name would come back instead.
    QCOMPARE(en(3000, 2445), QStringLiteral("Line1_1"));
    QCOMPARE(en(3000, 2460), QStringLiteral("Line1_0"));
    // Near the right edge, to show that the line does not stop halfway.
    QCOMPARE(en(5600, 2460), QStringLiteral("Line1_0"));
    QCOMPARE(ventana.findChild<QWidget*>(QStringLiteral("Line1_1"))->palette().color(QPalette::Window),
             QColor(128, 128, 128));
    QCOMPARE(ventana.findChild<QWidget*>(QStringLiteral("Line1_0"))->palette().color(QPalette::Window),
             QColor(255, 255, 255));
}

void TstAbout::teclasQueCierran_data() {
    QTest::addColumn<int>("tecla");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Intro del teclado numerico") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TstAbout::teclasQueCierran() {
    QFETCH(int, tecla);
    Banco b;
    const bool cerrada = ConVentana(b, [&](frmAbout* ventana) {
        // The key goes to whatever has the focus on opening, which has to be cmdOK without the
        // test setting it.
        QWidget* foco = QApplication::focusWidget();
        QCOMPARE(foco ? foco->objectName() : QString(), QStringLiteral("cmdOK"));
        QTest::keyClick(foco ? foco : ventana, static_cast<Qt::Key>(tecla));
    });
    QVERIFY(cerrada);
    // Closing by key must not press the system information button on the way.
    QVERIFY(b.lanzador.lanzados.isEmpty());
    QVERIFY(b.dialogos.mensajes.isEmpty());
}

void TstAbout::cadaAperturaEsUnaVentanaNueva() {
    Banco b;
    // A QPointer turns null when its object is destroyed, which is how the test sees that closing
    // also deletes the window.
    QPointer<frmAbout> primera;
    QVERIFY(ConVentana(b, [&](frmAbout* ventana) {
        primera = ventana;
        QCOMPARE(ventana->parentWidget(), &b.padre);
        // Opened over the window that owns it, centred on it.
        QVERIFY((ventana->frameGeometry().center() - b.padre.frameGeometry().center()).manhattanLength() <= 2);
        // Marks this instance. Comparing addresses would not do, since a new window may be given
        // the memory of the old one.
        ventana->setProperty("ya abierta", true);
        QTest::mouseClick(ventana->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }));
    QVERIFY(primera.isNull());

    QPointer<frmAbout> segunda;
    QVERIFY(ConVentana(b, [&](frmAbout* ventana) {
        segunda = ventana;
        QVERIFY(!ventana->property("ya abierta").isValid());
        QTest::mouseClick(ventana->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }));
    QVERIFY(segunda.isNull());
    // No About window stays behind as a child of its owner, where repeated openings would pile up.
    QVERIFY(b.padre.findChildren<frmAbout*>().isEmpty());
}

void TstAbout::elSonidoSuenaAntes_data() {
    QTest::addColumn<QString>("sWavAbout");
    QTest::newRow("con su archivo") << "/programa/GenerarWav/About.wav";
    QTest::newRow("sin archivo: se pide igual, con el nombre vacio") << "";
}

void TstAbout::elSonidoSuenaAntes() {
    QFETCH(QString, sWavAbout);
    Banco b;
    b.estado.sWavAbout = sWavAbout;
    QStringList orden;
    // Notes the sounds asked for up to the moment of each yield, so one entry shows both that it
    // happened and what came before it.
    b.c.ceder = [&] { orden << QStringLiteral("ceder:") + b.sonido.llamadas.join(QLatin1Char(',')); };
    QStringList alAbrir;
    // Copied while the window is up, so that yields made later, during closing, do not count.
    ConVentana(b, [&](frmAbout*) { alAbrir = orden; });
    QCOMPARE(alAbrir, QStringList{QStringLiteral("ceder:") + sWavAbout});
    // Needed for the row with the empty name: no call and one call with an empty name both join to
    // "ceder:", and only this list tells them apart.
    QCOMPARE(b.sonido.llamadas, QStringList{sWavAbout});
}

void TstAbout::infoDelSistemaDejaLaVentanaAbierta() {
    Banco b;
    // The length of 22 is the 21 characters of the path and its final NUL.
    b.registro.poner(kClaveInfo, QStringLiteral("PATH"), kRegSz, QByteArray("/usr/bin/info-sistema\0", 22));
    const bool cerrada = ConVentana(b, [&](frmAbout* ventana) {
        auto* cmdSysInfo = ventana->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
        QTest::mouseClick(cmdSysInfo, Qt::LeftButton);
        QVERIFY(ventana->isVisible());
        // The click before this succeeded and gave no message; from here on launches fail, so the
        // one message expected belongs to the access key.
        b.lanzador.resultado = false;
        // Alt+I, the button's access key.
        QTest::keyClick(ventana, Qt::Key_I, Qt::AltModifier);
        // An access key presses its button the way a click does, shown briefly first.
        QTRY_COMPARE(b.dialogos.mensajes.size(), 1);
        QVERIFY(ventana->isVisible());
    });
    // False here means that ConVentana had to close the window itself. The launches and the
    // message checked next prove that the action did run.
    QVERIFY(!cerrada);
    QCOMPARE(b.lanzador.lanzados, QStringList({"/usr/bin/info-sistema", "/usr/bin/info-sistema"}));
    QCOMPARE(b.dialogos.mensajes, QList<Mensaje>{kSinInfo});
}

void TstAbout::botonEnfocadoConTeclado_data() {
    QTest::addColumn<int>("tecla");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Intro del teclado numerico") << int(Qt::Key_Enter);
    QTest::newRow("Espacio") << int(Qt::Key_Space);
}

// Enter and Space press the button that has the focus, not the default one.
void TstAbout::botonEnfocadoConTeclado() {
    QFETCH(int, tecla);
    Banco b;
    b.registro.poner(kClaveInfo, QStringLiteral("PATH"), kRegSz, QByteArray("/usr/bin/info-sistema\0", 22));
    const bool cerrada = ConVentana(b, [&](frmAbout* ventana) {
        auto* cmdSysInfo = ventana->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
        // The focus starts on cmdOK, so one Tab reaches the other button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cmdSysInfo);
        QTest::keyClick(cmdSysInfo, static_cast<Qt::Key>(tecla));
        // Shows that the key pressed the focused button; had it gone to the default one, the
        // window would have closed with nothing launched.
        QCOMPARE(b.lanzador.lanzados, QStringList{"/usr/bin/info-sistema"});
        QVERIFY(ventana->isVisible());
        auto* cmdOK = ventana->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // Tab goes round to cmdOK again, and there the same key has to close the window.
        QTest::keyClick(cmdSysInfo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cmdOK);
        QTest::keyClick(cmdOK, static_cast<Qt::Key>(tecla));
    });
    QVERIFY(cerrada);
}

// Supplies a main() with a QApplication, which the widgets need before any of them is built.
QTEST_MAIN(TstAbout)
#include "tst_about.moc"
