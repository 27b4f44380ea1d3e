/*
 * Tests the reader of Visual Basic form files against bytes built in memory. Small builders
 * compose a form, which goes to the reader as an open device, as a path or as a stream that drips,
 * and the resulting LecturaFormulario is flattened into lists of strings, so that one comparison
 * covers a whole list and a failure shows the differing entry. The tests share no mutable state,
 * only builders and expected constants; those constants hold line numbers, so the builders and the
 * expectations have to change together. Tests with a _data partner run once for each row of its
 * table.
 */
#include "forms/LectorFormulario.h"

#include "files/ArchivosDePrueba.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// Lines joined with CR LF, the last one included: what Visual Basic writes.
QByteArray crlf(const QByteArrayList& lineas) {
    // The join puts breaks only between lines, so the last one is added by hand. A test that needs
    // a file without a final break takes these two bytes off again with chopped(2).
    return lineas.join("\r\n") + "\r\n";
}

// One control a line: "LINE CLASS NAME(INDEX) en CONTAINER".
QStringList describir(const LecturaFormulario& r) {
    QStringList lista;
    for (const auto& c : r.controles) {
        // Whether there is an index is asked of the optional, not of its value, so element 0 of an
        // array shows as "txtNombre(0)" and a control outside any array as plain "txtEdad". The
        // four strings are filled in by a single arg call, which does not look for place marks
        // inside the values it has just put in.
        const QString indice = c.indice ? QStringLiteral("(%1)").arg(*c.indice) : QString();
        lista << QStringLiteral("%1 %2 %3%4 en %5").arg(c.linea).arg(c.clase, c.nombre, indice, c.contenedor);
    }
    return lista;
}

// One procedure a line: "FIRST-LAST KIND NAME", LAST being the line of its End (0: none).
QStringList extensiones(const LecturaFormulario& r) {
    QStringList lista;
    // The End line is printed even when it is 0, so a procedure that was never closed shows as
    // "5-0 Sub txtA_Change" and differs from one that closes on its own first line.
    for (const auto& p : r.procedimientos)
        lista << QStringLiteral("%1-%2 %3 %4").arg(p.linea).arg(p.lineaFin).arg(p.tipo, p.nombre);
    return lista;
}

// The print of the first procedure of that name.
quint64 huellaDe(const LecturaFormulario& r, const QString& nombre) {
    const ProcedimientoFormulario* p = r.procedimiento(nombre);
    // 0 stands both for a procedure that was not found and for one without text. Two such failures
    // would compare as equal, so a caller has to check that its reference print is not 0 before
    // comparing others with it.
    return p && p->tieneTexto() ? p->huella : 0;
}

// One procedure a line: "LINE KIND NAME".
QStringList declarados(const LecturaFormulario& r) {
    // Leaves the End line out, so that rows about declarations can list procedures without closing
    // them.
    QStringList lista;
    for (const auto& p : r.procedimientos)
        lista << QStringLiteral("%1 %2 %3").arg(p.linea).arg(p.tipo, p.nombre);
    return lista;
}

// The names in the order of the list the reader returns, with one entry for each element of a
// control array, so a repeated name appears repeated.
QStringList nombres(const LecturaFormulario& r) {
    QStringList lista;
    for (const auto& c : r.controles)
        lista << c.nombre;
    return lista;
}

// QBuffer wants a pointer to a byte array it may change and does not own, hence the local copy,
// which lives as long as the buffer. The buffer has to be opened here: the reader does not open a
// device by itself and answers a closed one with an error, as origenCerrado checks.
LecturaFormulario leerBytes(const QByteArray& bytes) {
    QByteArray copia = bytes;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return LeerFormulario(b);
}

// A stream that gives its bytes a few at a time, as a pipe or a socket may, so that lines
// arrive cut anywhere; and that can fail after some bytes, as a broken connection does.
class Goteo : public QIODevice {
public:
    // trozo is the most bytes one read gives and has to be above 0, or no read would move forward.
    // fallaTras is how many bytes go out before reads start to fail; the default -1 means that
    // they never do.
    Goteo(QByteArray datos, qint64 trozo, qint64 fallaTras = -1)
        : m_datos(std::move(datos)), m_trozo(trozo), m_fallaTras(fallaTras) {
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so the pieces
        // reach the reader cut where readData cuts them. Opening comes after the members are set,
        // since a read may follow at once.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device cannot seek and has no known length, so a reader that relied on either
    // would break here, as it would on a pipe. QIODevice keeps no position for such a device,
    // which is why the class counts its own in m_pos.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* destino, qint64 max) override {
        // The failure is tested before the data, and only once the allowed bytes have gone out.
        // With trozo 5 and fallaTras 12, the reads give 5, 5 and 2 bytes and the next one gives -1
        // with the error text, which the reader repeats in its message.
        if (m_fallaTras >= 0 && m_pos >= m_fallaTras) {
            setErrorString(QStringLiteral("se cortó la conexión"));
            return -1;
        }
        // When the data is spent the remainder is 0, so the read gives 0 bytes; -1 is kept for the
        // failure, and the reader can tell an end from a broken source.
        qint64 n = qMin(qMin(max, m_trozo), m_datos.size() - m_pos);
        // Shortens the last piece before the failure, so that the cut falls on the exact byte
        // asked for and not on a multiple of trozo.
        if (m_fallaTras >= 0)
            n = qMin(n, m_fallaTras - m_pos);
        std::memcpy(destino, m_datos.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    // Pure virtual in QIODevice, so the class needs a body for it; the device is opened for
    // reading only and takes no bytes.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_datos;
    qint64 m_trozo;
    // Bytes given before the reads begin to fail; negative for a source that does not fail.
    qint64 m_fallaTras;
    qint64 m_pos = 0;
};

// Containers inside containers (a tab control holding a picture box holding a frame),
// a control array, font and button property blocks whose Name and Index lines belong to no
// control, a property whose value looks like a Begin, and menus.
QByteArray formularioAnidado() {
    return crlf({
        "VERSION 5.00",                                                                 // 1
        "Object = \"{BDC217C8-ED16-11CD-956C-0000C04E4C0A}#1.1#0\"; \"TABCTL32.OCX\"",  // 2
        "Begin VB.Form frmClientes ",                                                   // 3
        "   Caption         =   \"Clientes\"",                                          // 4
        "   BeginProperty Font ",                                                       // 5
        "      Name            =   \"MS Sans Serif\"",                                  // 6
        "      Size            =   8.25",                                               // 7
        "   EndProperty",                                                               // 8
        "   Begin TabDlg.SSTab tabFichas ",                                             // 9
        "      Tab(0).Control(0)=   \"picMarco\"",                                      // 10
        "      Tab(0).ControlCount=   1",                                               // 11
        "      BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} ",             // 12
        "         Name            =   \"Tahoma\"",                                      // 13
        "      EndProperty",                                                            // 14
        "      Begin VB.PictureBox picMarco ",                                          // 15
        "         Begin VB.Frame fraDatos ",                                            // 16
        "            Caption         =   \"Datos\"",                                    // 17
        "            Begin VB.TextBox txtNombre ",                                      // 18
        "               Index           =   0",                                         // 19
        "               Text            =   \"Begin VB.TextBox txtFalso\"",             // 20
        "            End",                                                              // 21
        "            Begin VB.TextBox txtNombre ",                                      // 22
        "               Index           =   1",                                         // 23
        "            End",                                                              // 24
        "            Begin VB.TextBox txtEdad ",                                        // 25
        "            End",                                                              // 26
        "         End",                                                                 // 27
        "         Begin MSComctlLib.Toolbar tbrAcciones ",                              // 28
        "            BeginProperty Buttons {66833FE8-8583-11D1-B16A-00C0F0283628} ",    // 29
        "               NumButtons      =   1",                                         // 30
        "               BeginProperty Button1 {66833FEA-8583-11D1-B16A-00C0F0283628} ", // 31
        "                  Index           =   7",                                      // 32
        "               EndProperty",                                                   // 33
        "            EndProperty",                                                      // 34
        "         End",                                                                 // 35
        "      End",                                                                    // 36
        "   End",                                                                       // 37
        "   Begin VB.Label lblTitulo ",                                                 // 38
        "   End",                                                                       // 39
        "   Begin VB.Menu mnuArchivo ",                                                 // 40
        "      Begin VB.Menu mnuSalir ",                                                // 41
        "      End",                                                                    // 42
        "   End",                                                                       // 43
        "End",                                                                          // 44
        "Attribute VB_Name = \"frmClientes\"",                                          // 45
        "Attribute VB_PredeclaredId = True",                                            // 46
        "Option Explicit",                                                              // 47
        "",                                                                             // 48
        "Private Sub txtEdad_KeyPress(KeyAscii As Integer)",                            // 49
        "End Sub",                                                                      // 50
    });
}

const QStringList kControlesAnidados = {
    "9 TabDlg.SSTab tabFichas en frmClientes",
    "15 VB.PictureBox picMarco en tabFichas",
    "16 VB.Frame fraDatos en picMarco",
    "18 VB.TextBox txtNombre(0) en fraDatos",
    "22 VB.TextBox txtNombre(1) en fraDatos",
    "25 VB.TextBox txtEdad en fraDatos",
    "28 MSComctlLib.Toolbar tbrAcciones en picMarco",
    "38 VB.Label lblTitulo en frmClientes",
    "40 VB.Menu mnuArchivo en frmClientes",
    "41 VB.Menu mnuSalir en mnuArchivo",
};
const QStringList kProcedimientosAnidados = {"49 Sub txtEdad_KeyPress"};

// A form with nothing but its own block, for the code part that follows it from line 5.
QByteArray conCodigo(const QByteArrayList& codigo) {
    return crlf(QByteArrayList{"VERSION 5.00", "Begin VB.Form frmPrueba", "End", "Attribute VB_Name = \"frmPrueba\""} +
                codigo);
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared here to run,
// and a table is tied to its test by the same name plus _data.
class TstLectorFormulario : public QObject {
    Q_OBJECT
private slots:
    void describeBloquesAnidados();
    void formasDeGuardar_data();
    void formasDeGuardar();
    void codificacionPorLinea_data();
    void codificacionPorLinea();
    void procedimientos_data();
    void procedimientos();
    void finDeCadaProcedimiento_data();
    void finDeCadaProcedimiento();
    void huellaDelTexto();
    void huellaIgualComoLlegueElArchivo();
    void formaDelArchivo_data();
    void formaDelArchivo();
    void formularioMal_data();
    void formularioMal();
    void rutasQueNoSonFormularios_data();
    void rutasQueNoSonFormularios();
    void origenQueFallaAMedias();
    void origenCerrado();
    void formularioGrandeDeRutaYDeFlujo();
    void puedeTomarFoco_data();
    void puedeTomarFoco();
    void propiedadesQueDicenQueGuarda();
    void ordenDeTabulacionConContenedores();
    void buscarConElIndiceYSinEl();
};

// Reads the nested form once, compares the complete lists, and then puts to the result the
// questions a caller would ask, with names written in another case than in the file.
void TstLectorFormulario::describeBloquesAnidados() {
    const LecturaFormulario r = leerBytes(formularioAnidado());
    // The reader's own message is passed along, so that a file refused by mistake shows the reason
    // in the test output.
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.error, QString());
    QCOMPARE(r.nombre, QString("frmClientes"));
    QCOMPARE(r.clase, QString("VB.Form"));
    QCOMPARE(describir(r), kControlesAnidados);
    QCOMPARE(declarados(r), kProcedimientosAnidados);

    // What a caller asks before writing a handler, in any case.
    QVERIFY(r.esArreglo("TXTNOMBRE"));
    QVERIFY(!r.esArreglo("txtEdad"));
    QVERIFY(!r.esArreglo("tbrAcciones")); // the Index of its button is the button's
    QVERIFY(!r.esArreglo("txtNoEsta"));
    QVERIFY(r.control("TXTEDAD"));
    QCOMPARE(r.control("TXTEDAD")->linea, 25);
    QCOMPARE(r.control("txtnombre")->indice, std::optional<int>(0));
    QVERIFY(!r.control("txtFalso"));
    QVERIFY(!r.control("frmClientes")); // the form is no control of its own
    QVERIFY(r.declara("TXTEDAD_keypress"));
    QVERIFY(!r.declara("txtNombre_KeyPress"));
    QCOMPARE(r.procedimiento("txtedad_KeyPress")->linea, 49);

    // One handler serves a whole array: it is offered once.
    QStringList cajas;
    // The form has three TextBox blocks, but txtNombre(0) and txtNombre(1) share a handler, so the
    // list has two entries and the array is placed at the line of its first element.
    // cantidadTextBoxes counts the same way and gives 2.
    for (const auto& c : r.textBoxes())
        cajas << QStringLiteral("%1 %2").arg(c.nombre).arg(c.linea);
    QCOMPARE(cajas, QStringList({"txtNombre 18", "txtEdad 25"}));
    QCOMPARE(r.cantidadTextBoxes(), 2);
}

// Crosses six ways of saving the same form with four ways of handing it over, 24 rows in all. None
// of the six changes the number of lines, so a single set of expected lists serves them all.
void TstLectorFormulario::formasDeGuardar_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fuente");
    const QByteArray base = formularioAnidado();
    QByteArray lf = base;
    lf.replace("\r\n", "\n");
    // A final break is two bytes in CR LF and one in LF, hence chopped(2) and chopped(1). The last
    // row works on a copy, because replace changes the array it is called on; it turns every run
    // of three blanks into tab, two blanks, tab, which alters indentation and the room around the
    // equals signs but no quoted value, as none has three blanks in a row.
    const QList<QPair<const char*, QByteArray>> formas = {
        {"CR LF", base},
        {"solo LF", lf},
        {"CR LF sin salto final", base.chopped(2)},
        {"solo LF sin salto final", lf.chopped(1)},
        {"con la marca de UTF-8 delante", "\xEF\xBB\xBF" + base},
        {"con espacios y tabuladores de más", QByteArray(base).replace("   ", "\t  \t")},
    };
    for (const auto& [forma, bytes] : formas) {
        for (const char* fuente : {"dispositivo", "ruta", "de a 1 byte", "de a 7 bytes"})
            QTest::addRow("%s, %s", forma, fuente) << bytes << QString(fuente);
    }
}

void TstLectorFormulario::formasDeGuardar() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fuente);
    LecturaFormulario r;
    // Declared outside the branches so that the folder lasts until the end of the test; it is
    // removed with its contents when the object goes.
    QTemporaryDir dir;
    if (fuente == "dispositivo") {
        r = leerBytes(bytes);
    } else if (fuente == "ruta") {
        QVERIFY(escribir(dir.filePath("Clientes.frm"), bytes));
        r = LeerFormulario(dir.filePath("Clientes.frm"));
    } else {
        // One byte at a time separates every CR from its LF and splits the three bytes of the
        // UTF-8 mark. Seven at a time cuts lines at places that shift from one line to the next.
        Goteo g(bytes, fuente == "de a 1 byte" ? 1 : 7);
        r = LeerFormulario(g);
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.nombre, QString("frmClientes"));
    QCOMPARE(describir(r), kControlesAnidados);
    QCOMPARE(declarados(r), kProcedimientosAnidados);
}

// The rule behind the rows is that the encoding is settled line by line: a line that is valid
// UTF-8 is read as UTF-8, and any other as Windows-1252. The letter ñ is the single byte F1 in the
// second and the pair C3 B1 in the first, and both have to give the same name.
void TstLectorFormulario::codificacionPorLinea_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("controles");
    QTest::addColumn<QStringList>("procedimientos");
    const QString anio = QString::fromUtf8("txtA\xC3\xB1o");
    // Some literals in this table are broken in two right after a hexadecimal escape. The escape
    // takes in every hexadecimal digit that follows, so an "A" or "a" written next to it would
    // become part of the number and not a letter of the text.
    QTest::newRow("Windows-1252, como lo guarda Visual Basic")
        << conCodigo({"Private Sub txtA\xF1o_KeyPress(KeyAscii As Integer)"})
               .replace("Begin VB.Form frmPrueba\r\n",
                        "Begin VB.Form frmPrueba\r\n   Begin VB.TextBox txtA\xF1o\r\n      Caption = \"\xBF"
                        "A\xF1o?\"\r\n"
                        "   End\r\n")
        << QStringList{anio} << QStringList{anio + "_KeyPress"};
    QTest::newRow("UTF-8, como lo guarda un editor actual")
        << conCodigo({"Private Sub txtA\xC3\xB1o_KeyPress(KeyAscii As Integer)"})
               .replace("Begin VB.Form frmPrueba\r\n",
                        "Begin VB.Form frmPrueba\r\n   Begin VB.TextBox txtA\xC3\xB1o\r\n   End\r\n")
        << QStringList{anio} << QStringList{anio + "_KeyPress"};
    // The control txtAño is saved in Windows-1252 and its handler in UTF-8, while txtPeña has them
    // the other way round. Settling the encoding once for the whole file would spoil one name of
    // each pair, and the handlers would no longer match their controls.
    QTest::newRow("cada línea en la suya: una en Windows-1252, otra en UTF-8")
        << conCodigo({"Private Sub txtA\xC3\xB1o_KeyPress(KeyAscii As Integer)", "Private Sub txtPe\xF1"
                                                                                 "a_Click()"})
               .replace("Begin VB.Form frmPrueba\r\n",
                        "Begin VB.Form frmPrueba\r\n   Begin VB.TextBox txtA\xF1o\r\n   End\r\n"
                        "   Begin VB.TextBox txtPe\xC3\xB1"
                        "a\r\n   End\r\n")
        << QStringList{anio, QString::fromUtf8("txtPe\xC3\xB1"
                                               "a")}
        << QStringList{anio + "_KeyPress", QString::fromUtf8("txtPe\xC3\xB1"
                                                             "a_Click")};
    // "\xC3" followed by an ASCII letter is no UTF-8: the line is Windows-1252 ("Ã"), however
    // UTF-8-like its first byte looks.
    QTest::newRow("una línea que no es UTF-8 válido es Windows-1252")
        << conCodigo({}).replace("Begin VB.Form frmPrueba\r\n",
                                 "Begin VB.Form frmPrueba\r\n   Begin VB.TextBox txt\xC3x\r\n   End\r\n")
        << QStringList{QString::fromUtf8("txt\xC3\x83x")} << QStringList{};
    // The second line holds F1 followed by "o", which is no valid UTF-8, so all of it is read as
    // Windows-1252, even though its comment has a correct C3 B1. The name comes out right; the
    // comment reads as two odd characters, which changes nothing here. The first line is plain
    // ASCII and fits either encoding.
    QTest::newRow("declaración partida entre líneas de distinta codificación")
        << conCodigo({"Private Sub _", "   txtA\xF1o_KeyPress(KeyAscii As Integer) ' a\xC3\xB1o en UTF-8"})
        << QStringList{} << QStringList{anio + "_KeyPress"};
}

void TstLectorFormulario::codificacionPorLinea() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, controles);
    QFETCH(QStringList, procedimientos);
    const LecturaFormulario r = leerBytes(bytes);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(nombres(r), controles);
    QStringList leidos;
    for (const auto& p : r.procedimientos)
        leidos << p.nombre;
    QCOMPARE(leidos, procedimientos);
    // The same name, whatever bytes it was saved as, is found by the name the user types.
    for (const QString& n : controles)
        QVERIFY(r.control(n.toUpper()));
    // The names go in with their case changed, as above for the controls. There toUpper turns ñ
    // into Ñ, so a comparison that ignored case only for ASCII letters would not find txtAño.
    for (const QString& n : procedimientos)
        QVERIFY(r.declara(n.toLower()));
}

void TstLectorFormulario::procedimientos_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("cada forma de declarar, con o sin Private, Public, Friend, Static")
        << conCodigo({
               "Sub Main()",                                              // 5
               "Private Sub cmdAceptar_Click()",                          // 6
               "Public Function Total$(ByVal a As Long)",                 // 7
               "Friend Function Calcular() As Long",                      // 8
               "Static Sub Contar()",                                     // 9
               "Public Static Function Siguiente() As Long",              // 10
               "Private Property Get Texto() As String",                  // 11
               "Public Property Let Texto(ByVal s As String)",            // 12
               "Property Set Fuente(ByVal f As StdFont)",                 // 13
               "private sub txtMinusculas_KeyPress(KeyAscii As Integer)", // 14
               "  Public   Sub   txtEspaciado_Change ( )",                // 15
           })
        << QStringList{"5 Sub Main",
                       "6 Sub cmdAceptar_Click",
                       "7 Function Total",
                       "8 Function Calcular",
                       "9 Sub Contar",
                       "10 Function Siguiente",
                       "11 Property Get Texto",
                       "12 Property Let Texto",
                       "13 Property Set Fuente",
                       "14 Sub txtMinusculas_KeyPress",
                       "15 Sub txtEspaciado_Change"};
    // Several lines start like a procedure and are not one. Subtotal, Sub1 and Sub2 begin with the
    // letters of a keyword, and "Static Sub2 As Long" even has a modifier in front, so only a
    // whole word may count as Sub. A Declare names a routine of a library and has no body in the
    // form.
    QTest::newRow("Declare, Event, End Sub, Exit Sub, variables y Attribute no declaran")
        << conCodigo({
               "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", // 5
               "Public Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)",      // 6
               "Public Event Cambio(ByVal Sub1 As Long)",                           // 7
               "Private Subtotal As Long",                                          // 8
               "Public Property Get Valor() As Long",                               // 9
               "Attribute Valor.VB_UserMemId = 0",                                  // 10
               "    Static Sub2 As Long",                                           // 11
               "    Subtotal = 1",                                                  // 12
               "    Exit Property",                                                 // 13
               "End Property",                                                      // 14
               "Private Sub Form_Load()",                                           // 15
               "    Exit Sub",                                                      // 16
               "End Sub",                                                           // 17
           })
        << QStringList{"9 Property Get Valor", "15 Sub Form_Load"};
    QTest::newRow("en una cadena o en un comentario no cuenta")
        << conCodigo({
               "Private Sub Form_Load()",                                            // 5
               "    MsgBox \"Private Sub txtCadena_KeyPress(KeyAscii As Integer)\"", // 6
               "    ' Private Sub txtApostrofo_KeyPress(KeyAscii As Integer)",       // 7
               "    Rem Private Sub txtRem_KeyPress(KeyAscii As Integer)",           // 8
               "'Private Sub txtPegado_Click()",                                     // 9
               "End Sub",                                                            // 10
           })
        << QStringList{"5 Sub Form_Load"};
    QTest::newRow("un comentario que termina en _ sigue en la línea siguiente")
        << conCodigo({
               "' Este comentario sigue _",                                      // 5
               "Private Sub txtSigueComentario_KeyPress(KeyAscii As Integer) _", // 6
               "Private Sub txtTodaviaComentario_Click()",                       // 7
               "Private Sub txtVerdadero_KeyPress(KeyAscii As Integer)",         // 8
               "    x = 1: Rem y este tambien _",                                // 9
               "Private Sub txtTrasRem_Click()",                                 // 10
               "    y = 2 ' tras el codigo _",                                   // 11
               "Private Sub txtTrasCodigo_Click()",                              // 12
               "End Sub",                                                        // 13
           })
        << QStringList{"8 Sub txtVerdadero_KeyPress"};
    QTest::newRow("un apóstrofo o un _ dentro de una cadena no empieza comentario ni continúa")
        << conCodigo({
               "Private Sub Form_Load()",                               // 5
               "    s = \"Don't \"\"Sub\"\" _\"",                       // 6
               "Private Sub txtTrasCadena_Click()",                     // 7
               "    s = \"It's\" & _",                                  // 8
               "        \"Private Sub txtEnLaCadena_Click()\" ' fin _", // 9
               "Private Sub txtEnElComentario_Click()",                 // 10
               "Private Sub txtDespues_Click()",                        // 11
           })
        << QStringList{"5 Sub Form_Load", "7 Sub txtTrasCadena_Click", "11 Sub txtDespues_Click"};
    QTest::newRow("una declaración partida con _ se lee entera, en su primera línea")
        << conCodigo({
               "Private Sub _",                               // 5
               "  txtA_KeyPress(KeyAscii As Integer)",        // 6
               "Public _",                                    // 7
               "   Function _",                               // 8
               "   Calcular(ByVal a As Long, _",              // 9
               "            ByVal b As Long) As Long",        // 10
               "Private Property _",                          // 11
               "   Get Texto() As String ' con comentario _", // 12
               "   Private Sub txtEnComentario_Click()",      // 13
               "Private Sub _",                               // 14
               "   txtUltimo_Click()",                        // 15
           })
        << QStringList{"5 Sub txtA_KeyPress", "7 Function Calcular", "11 Property Get Texto", "14 Sub txtUltimo_Click"};
    QTest::newRow("un _ pegado a un nombre no continúa la línea") << conCodigo({
                                                                         "Private Const LIMITE_",            // 5
                                                                         "Private Sub txtTrasGuion_Click()", // 6
                                                                         "    Call Guardar(a, b_)",          // 7
                                                                         "End Sub",                          // 8
                                                                     })
                                                                  << QStringList{"6 Sub txtTrasGuion_Click"};
    // chopped(2) takes off the last CR LF, so the file ends right after " _" with the statement
    // still waiting for more. What has been gathered up to there has to be examined at the end of
    // the file, or the procedure would be lost.
    QTest::newRow("el archivo acaba en medio de una declaración partida")
        << conCodigo({"Private Sub _", "  txtCorto_Click() _"}).chopped(2) << QStringList{"5 Sub txtCorto_Click"};
    QTest::newRow("sin código tras la descripción") << conCodigo({}) << QStringList{};
}

void TstLectorFormulario::procedimientos() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, esperados);
    const LecturaFormulario r = leerBytes(bytes);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(declarados(r), esperados);
}

// A procedure ends at the first End of its own kind, which need not be the first line that starts
// with End. The expected strings carry both lines, with 0 as the second when there is no such End.
void TstLectorFormulario::finDeCadaProcedimiento_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("cada clase hasta su End, con sangría, en minúsculas o con comentario")
        << conCodigo({
               "Private Sub txtA_KeyPress(KeyAscii As Integer)", // 5
               "    If KeyAscii = 13 Then",                      // 6
               "        Exit Sub",                               // 7
               "    End If",                                     // 8
               "End Sub",                                        // 9
               "Public Function Total() As Long",                // 10
               "    Select Case 1",                              // 11
               "    End Select",                                 // 12
               "  end function ' fin",                           // 13
               "Property Get Valor() As Long",                   // 14
               "End Property",                                   // 15
               "Property Let Valor(ByVal v As Long)",            // 16
               "End   Property",                                 // 17
           })
        << QStringList{"5-9 Sub txtA_KeyPress", "10-13 Function Total", "14-15 Property Get Valor",
                       "16-17 Property Let Valor"};
    QTest::newRow("un End de otra clase no cierra, ni End, Exit o End With") << conCodigo({
                                                                                    "Private Sub Form_Load()", // 5
                                                                                    "    With Me",             // 6
                                                                                    "    End With",            // 7
                                                                                    "    End",                 // 8
                                                                                    "End Function",            // 9
                                                                                    "    Exit Sub",            // 10
                                                                                    "End Sub",                 // 11
                                                                                })
                                                                             << QStringList{"5-11 Sub Form_Load"};
    QTest::newRow("sin su End: lo corta la declaración siguiente o el final del archivo")
        << conCodigo({
               "Private Sub txtA_Change()", // 5
               "    x = 1",                 // 6
               "Private Sub txtB_Change()", // 7
               "End Sub",                   // 8
               "Private Sub txtC_Change()", // 9
               "    y = 2",                 // 10
           })
        << QStringList{"5-0 Sub txtA_Change", "7-8 Sub txtB_Change", "9-0 Sub txtC_Change"};
    QTest::newRow("declaración partida con _ y un End Sub en un comentario o una cadena")
        << conCodigo({
               "Private Sub _",                         // 5
               "   txtA_KeyPress(KeyAscii As Integer)", // 6
               "    ' End Sub",                         // 7
               "    s = \"End Sub\"",                   // 8
               "End Sub",                               // 9
           })
        << QStringList{"5-9 Sub txtA_KeyPress"};
}

void TstLectorFormulario::finDeCadaProcedimiento() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, esperados);
    const LecturaFormulario r = leerBytes(bytes);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(extensiones(r), esperados);
}

// The print stands for the procedure's bytes from its declaration to its End: the same bytes
// print alike wherever they are and whatever surrounds them, in a form or read as code alone;
// any byte of difference, or a line break of the other kind, prints otherwise.
void TstLectorFormulario::huellaDelTexto() {
    const QByteArrayList manejador = {"Private Sub txtA_KeyPress(KeyAscii As Integer)",
                                      "    If InStr(\"0123456789\", Chr(KeyAscii)) = 0 Then KeyAscii = 0", "End Sub"};
    // Joined without a final break. In the form below a CR LF follows the same End Sub and the
    // print must still match, so the print stops at the End and leaves out the break after it.
    const QByteArray texto = manejador.join("\r\n");
    const LecturaFormulario solo = LeerCodigo(texto);
    QVERIFY(solo.ok);
    const quint64 h = huellaDe(solo, "txtA_KeyPress");
    // Without this check, a reader that found nothing would give 0 on both sides, and the
    // equalities below would pass.
    QVERIFY(h != 0);

    // Puts the same procedure between two others and behind a form's description, so that its
    // offset, its line numbers and its neighbours all change while its own bytes stay the same.
    const LecturaFormulario enFormulario =
        leerBytes(conCodigo(QByteArrayList{"Option Explicit", "Private Sub Form_Load()", "End Sub"} + manejador +
                            QByteArrayList{"", "Private Sub txtB_Change()", "End Sub"}));
    QVERIFY2(enFormulario.ok, qPrintable(enFormulario.error));
    QCOMPARE(huellaDe(enFormulario, "txtA_KeyPress"), h);
    QVERIFY(huellaDe(enFormulario, "Form_Load") != h);
    // As the pane's text is read: the same characters as UTF-8.
    QCOMPARE(huellaDe(LeerCodigo(QString::fromLatin1(texto)), "txtA_KeyPress"), h);

    // Each entry changes the procedure in one small way: a digit, a blank at the end of a line,
    // the case of a word, the line breaks, one more statement. All of them keep a declaration that
    // can still be read, which the loop needs in order to get a print.
    const QList<QByteArray> otros = {
        QByteArray(texto).replace("0123456789", "0123456780"),
        QByteArray(texto).replace("Integer)", "Integer) "),
        QByteArray(texto).replace("Private", "private"),
        QByteArray(texto).replace("\r\n", "\n"),
        QByteArray(texto).replace("End Sub", "    KeyAscii = 0\r\nEnd Sub"),
    };
    for (const QByteArray& otro : otros) {
        const LecturaFormulario r = LeerCodigo(otro);
        // A procedure that is not found would give 0, which also differs from h; checking for 0
        // first makes the next line prove a different print and not a missing one.
        QVERIFY2(huellaDe(r, "txtA_KeyPress") != 0, otro.constData());
        QVERIFY2(huellaDe(r, "txtA_KeyPress") != h, otro.constData());
    }
}

// A procedure cut by the reader's refills, or arriving a few bytes at a time, prints as when
// it is read at once.
void TstLectorFormulario::huellaIgualComoLlegueElArchivo() {
    QByteArray largo = "Private Sub txtLargo_KeyPress(KeyAscii As Integer)\r\n";
    // The body lines grow and shrink with i % 37, so the places where the reader refills its
    // buffer fall at changing points of a line.
    const int kLineas = 14000;
    for (int i = 0; i < kLineas; ++i)
        largo += "    s = s & \"" + QByteArray::number(i) + QByteArray(i % 37, 'x') + "\"\r\n";
    largo += "End Sub";
    // Guards the test itself: if someone lowers kLineas, the procedure must still be longer than
    // 393216 bytes, or it might fit in too few reads to be cut.
    QVERIFY(largo.size() > 3 * (128 << 10)); // over several reads
    const quint64 h = huellaDe(LeerCodigo(largo), "txtLargo_KeyPress");
    QVERIFY(h != 0);
    QByteArrayList relleno;
    for (int i = 0; i < 3000; ++i)
        relleno << "' relleno " + QByteArray::number(i);
    const QByteArray bytes = conCodigo(relleno + QByteArrayList{largo, "Private Sub Form_Load()", "End Sub"});
    QTemporaryDir dir;
    QVERIFY(escribir(dir.filePath("Largo.frm"), bytes));
    QCOMPARE(huellaDe(LeerFormulario(dir.filePath("Largo.frm")), "txtLargo_KeyPress"), h);
    // These are odd sizes, so their cuts drift against any buffer whose length is a power of two.
    // One byte at a time is the extreme case, where no token arrives whole.
    for (const qint64 trozo : {qint64(1), qint64(7), qint64(4093)}) {
        Goteo g(bytes, trozo);
        const LecturaFormulario r = LeerFormulario(g);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(huellaDe(r, "txtLargo_KeyPress"), h);
        QCOMPARE(r.procedimiento("txtLargo_KeyPress")->lineaFin, 5 + 3000 + kLineas + 1);
    }
}

// What is appended to a form follows how it is written: its line break and whether it is
// UTF-8, both seen on the way, whatever sizes its bytes arrive in.
void TstLectorFormulario::formaDelArchivo_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lf");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<bool>("terminaConSalto");
    // Four lines of conCodigo and two of code make the 6 lines the rows expect. A last line
    // without its break still counts, so the row that cuts it off expects 6 as well.
    const QByteArray crLf = conCodigo({"Private Sub Form_Load()", "End Sub"});
    const QByteArray lf = QByteArray(crLf).replace("\r\n", "\n");
    QTest::newRow("CR LF, como lo escribe Visual Basic") << crLf << false << false << 6 << true;
    QTest::newRow("LF, como lo deja git en Linux") << lf << true << false << 6 << true;
    QTest::newRow("LF sin salto al final") << lf.chopped(1) << true << false << 6 << false;
    // Six LF breaks against two CR LF: the greater number wins, and the text added at the end does
    // not change the answer.
    QTest::newRow("LF con una parte CR LF añadida: manda la mayoría") << lf + "Private Sub txtA_Change()\r\nEnd Sub\r\n"
                                                                      << true << false << 8 << true;
    // Two breaks of each kind. LF has to be more frequent to be chosen, so a tie gives CR LF.
    QTest::newRow("tantos CR LF como LF: CR LF")
        << QByteArray("VERSION 5.00\r\nBegin VB.Form f\r\nEnd\nAttribute VB_Name = \"f\"\n") << false << false << 4
        << true;
    QTest::newRow("UTF-8 con letras fuera de ASCII")
        << QByteArray(lf).replace("Form_Load", "txtA\xC3\xB1o_Change") << true << true << 6 << true;
    // A file in plain ASCII is not reported as UTF-8, as the rows above show; the mark at the
    // start is enough to change that, even with no letter outside ASCII.
    QTest::newRow("UTF-8 con marca de orden de bytes") << "\xEF\xBB\xBF" + crLf << false << true << 6 << true;
    QTest::newRow("Windows-1252 con letras fuera de ASCII")
        << QByteArray(crLf).replace("Form_Load", "txtA\xF1o_Change") << false << false << 6 << true;
    // Although names are read line by line, the answer for the whole file is strict: a single line
    // that is not valid UTF-8 makes it false.
    QTest::newRow("UTF-8 con una sola línea en Windows-1252")
        << QByteArray(crLf).replace("Form_Load", "txtA\xC3\xB1o_Change") + "' a\xF1o\r\n"
        << false << false << 7 << true;
    // C3 opens a two-byte letter whose second byte never comes. The check has to look at the
    // sequence still pending when the file ends, or this would pass as UTF-8. The seventh line has
    // no break, hence false in the last column.
    QTest::newRow("UTF-8 cortado al final")
        << QByteArray(crLf).replace("Form_Load", "txtA\xC3\xB1o_Change") + "' \xC3" << false << false << 7 << false;
    // Past the reader's first reads, with the only letter outside ASCII far from the start.
    QByteArrayList muchas;
    // Forty thousand comment lines and the four of conCodigo give 40004, and a line added behind
    // them 40005. The letters that decide stand at one end or at both, so an answer drawn from
    // only the start of the file would be wrong in two of the three rows.
    for (int i = 0; i < 40000; ++i)
        muchas << "' comentario " + QByteArray::number(i);
    const QByteArray grande = conCodigo(muchas);
    QTest::newRow("grande, UTF-8 al final") << grande + "' a\xC3\xB1o\r\n" << false << true << 40005 << true;
    QTest::newRow("grande, UTF-8 al principio y Windows-1252 al final")
        << QByteArray(grande).replace("frmPrueba", "frmA\xC3\xB1o") + "' a\xF1o\r\n"
        << false << false << 40005 << true;
    QTest::newRow("grande, solo ASCII") << grande << false << false << 40004 << true;
}

void TstLectorFormulario::formaDelArchivo() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lf);
    QFETCH(bool, utf8);
    QFETCH(int, lineas);
    QFETCH(bool, terminaConSalto);
    // With pieces of 5 bytes, a CR can arrive in one read and its LF in the next, and so can the
    // two halves of an ñ. Both have to be joined again before breaks are counted or the encoding
    // is judged.
    Goteo g(bytes, 5);
    for (const LecturaFormulario& r : {leerBytes(bytes), LeerFormulario(g)}) {
        QVERIFY2(r.ok, qPrintable(r.error));
        // Compared as a yes or no, so the table needs just a bool; any value other than Lf counts
        // as CR LF.
        QCOMPARE(r.salto == SaltoDeLinea::Lf, lf);
        QCOMPARE(r.utf8, utf8);
        QCOMPARE(r.lineas, lineas);
        QCOMPARE(r.terminaConSalto, terminaConSalto);
    }
}

void TstLectorFormulario::formularioMal_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("linea");
    QTest::addColumn<QStringList>("leidos");

    QTest::newRow("termina dentro de un bloque: falta su End")
        << QByteArray("VERSION 5.00\r\n"
                      "Begin VB.Form frmCorto\r\n"
                      "   Caption = \"Corto\"\r\n"
                      "   ClientHeight = 3195\r\n"
                      "   ClientWidth = 4680\r\n"
                      "   Begin VB.PictureBox picMarco\r\n"
                      "      Height = 2000\r\n"
                      "      Width = 3000\r\n"
                      "      BeginProperty Font\r\n"
                      "         Name = \"Tahoma\"\r\n"
                      "      EndProperty\r\n"
                      "      Begin VB.Frame Frame1\r\n"
                      "         Begin VB.TextBox txtA\r\n"
                      "         End\r\n"
                      "         Begin VB.TextBox txtB\r\n"
                      "            Text = \"sin terminar\"\r\n"
                      "         End\r\n")
        << "Falta el End del bloque Begin VB.Frame Frame1 de la línea 12." << 12
        << QStringList{"picMarco", "Frame1", "txtA", "txtB"};
    QTest::newRow("termina dentro de BeginProperty, a media línea")
        << QByteArray("VERSION 5.00\nBegin VB.Form frmCorto\n   Begin VB.Label lblA\n      BeginProperty Font\n"
                      "         Name = \"Tah")
        << "Falta el EndProperty del bloque BeginProperty Font de la línea 4." << 4 << QStringList{"lblA"};
    QTest::newRow("un End de más tras el formulario")
        << crlf({"VERSION 5.00", "Begin VB.Form frmDoble", "   Begin VB.TextBox txtA", "   End", "End", "End",
                 "Attribute VB_Name = \"frmDoble\""})
        << "La línea 6 tiene un End sin su Begin." << 6 << QStringList{"txtA"};
    QTest::newRow("un End de más cierra el formulario antes de tiempo")
        << crlf({"VERSION 5.00", "Begin VB.Form frmAntes", "   Begin VB.Frame fraA", "   End", "   End",
                 "   Begin VB.TextBox txtFuera", "   End", "End"})
        << "La línea 6 está fuera del formulario: el End de la línea 5 ya lo cerró; sobra un End antes." << 6
        << QStringList{"fraA"};
    QTest::newRow("un End de más seguido de propiedades")
        << crlf({"VERSION 5.00", "Begin VB.Form frmAntes", "   Begin VB.Frame fraA", "   End", "   End",
                 "   Caption = \"Suelto\"", "End"})
        << "La línea 6 está fuera del formulario: el End de la línea 5 ya lo cerró; sobra un End antes." << 6
        << QStringList{"fraA"};
    QTest::newRow("un End antes de todo Begin")
        << crlf({"VERSION 5.00", "End"}) << "La línea 2 tiene un End sin su Begin." << 2 << QStringList{};
    QTest::newRow("un Begin sin nombre") << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.TextBox txtA",
                                                  "   End", "   Begin VB.TextBox ", "   End", "End"})
                                         << "La línea 5 tiene un Begin sin clase o sin nombre." << 5
                                         << QStringList{"txtA"};
    QTest::newRow("un Begin sin clase ni nombre")
        << crlf({"VERSION 5.00", "Begin"}) << "La línea 2 tiene un Begin sin clase o sin nombre." << 2 << QStringList{};
    // A Begin that is refused adds no control, so the list stays empty although txtA was a
    // readable name.
    QTest::newRow("un Begin con algo de más")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.TextBox txtA txtB", "   End", "End"})
        << "La línea 3 tiene un Begin mal formado: tras la clase y el nombre del control no puede venir nada más." << 3
        << QStringList{};
    QTest::newRow("un Begin con un nombre que Visual Basic no admite")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.TextBox 1txt", "   End", "End"})
        << "La línea 3 tiene un Begin con una clase o un nombre que Visual Basic no admite: «VB.TextBox 1txt»." << 3
        << QStringList{};
    QTest::newRow("un EndProperty sin su BeginProperty")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.TextBox txtA", "   EndProperty", "   End", "End"})
        << "La línea 4 tiene un EndProperty sin su BeginProperty." << 4 << QStringList{"txtA"};
    QTest::newRow("un End que cierra un BeginProperty")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   BeginProperty Font", "      Name = \"Arial\"", "   End",
                 "End"})
        << "La línea 5 cierra con End el bloque BeginProperty Font de la línea 3, que se cierra con EndProperty." << 5
        << QStringList{};
    QTest::newRow("un Begin dentro de un BeginProperty")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   BeginProperty Font", "      Begin VB.TextBox txtA",
                 "      End", "   EndProperty", "End"})
        << "La línea 4 abre un Begin dentro del bloque BeginProperty Font de la línea 3, que solo puede tener "
           "propiedades."
        << 4 << QStringList{};
    // Here txtA is in the list, unlike in the rows with a bad Begin: the control is recorded when
    // its block opens, before its properties are read.
    QTest::newRow("un Index que no es un número")
        << crlf(
               {"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.TextBox txtA", "      Index = uno", "   End", "End"})
        << "La línea 4 da a txtA un Index que no es un número: «uno»." << 4 << QStringList{"txtA"};
    QTest::newRow("falta un End en medio: el código cae dentro de la descripción")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.Frame fraA", "      Begin VB.TextBox txtA",
                 "      End", "End", "Attribute VB_Name = \"frmA\"", "Private Sub txtA_KeyPress(KeyAscii As Integer)"})
        << "Falta el End del bloque Begin VB.Form frmA de la línea 2." << 2 << QStringList{"fraA", "txtA"};
    QTest::newRow("una línea de la descripción que no es propiedad")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Caption = \"Dos", "   \"l\xEDneas\"", "End"})
        << "La línea 4 no es una propiedad (Nombre = valor), ni un Begin o un End." << 4 << QStringList{};
    QTest::newRow("archivo vacío") << QByteArray() << "El archivo está vacío: no es un formulario de Visual Basic." << 0
                                   << QStringList{};
    QTest::newRow("solo líneas en blanco")
        << QByteArray("\r\n  \r\n\t\n")
        << "El archivo solo tiene líneas en blanco: no es un formulario de Visual Basic." << 0 << QStringList{};
    QTest::newRow("un módulo .bas")
        << crlf({"Attribute VB_Name = \"Module1\"", "Public Sub Main()", "End Sub"})
        << "La línea 1 no empieza con VERSION: el archivo no es un formulario de Visual Basic." << 1 << QStringList{};
    // A class module also opens with VERSION, so the first word does not tell it from a form; the
    // word CLASS behind the number does.
    QTest::newRow("un módulo de clase")
        << crlf({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END", "Attribute VB_Name = \"Class1\""})
        << "La línea 1 declara un módulo de clase (VERSION ... CLASS), no un formulario." << 1 << QStringList{};
    QTest::newRow("otra cosa entre VERSION y el Begin")
        << crlf({"VERSION 5.00", "Option Explicit"})
        << "La línea 2 no es una línea Object ni el Begin del formulario: el archivo no es un formulario de Visual "
           "Basic."
        << 2 << QStringList{};
    QTest::newRow("sin el Begin del formulario")
        << crlf({"VERSION 5.00", "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\""})
        << "El archivo termina en la línea 2 sin el Begin del formulario: no es un formulario de Visual Basic." << 2
        << QStringList{};
    // The value alone is 1048576 bytes, so with its name and quotes the line passes 1 MiB. The
    // limit keeps a file without line breaks from being gathered whole in memory as a single line.
    QTest::newRow("una línea que no cabe en ningún formulario")
        << crlf({"VERSION 5.00", "Begin VB.Form frmA", "   Begin VB.TextBox txtA", "   End",
                 "   Caption = \"" + QByteArray(1 << 20, 'x') + "\"", "End"})
        << "La línea 5 pasa de 1 MiB: el archivo no es un formulario de Visual Basic." << 5 << QStringList{"txtA"};
    // The length 16 is given because the data contains zero bytes: without it the array would end
    // at the first of them.
    QTest::newRow("bytes de un archivo binario")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
        << "La línea 1 no empieza con VERSION: el archivo no es un formulario de Visual Basic." << 1 << QStringList{};
}

void TstLectorFormulario::formularioMal() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mensaje);
    QFETCH(int, linea);
    QFETCH(QStringList, leidos);
    const LecturaFormulario r = leerBytes(bytes);
    QVERIFY(!r.ok);
    // The whole message is compared, so a change of wording in the reader has to be made in the
    // table too.
    QCOMPARE(r.error, mensaje);
    QCOMPARE(r.lineaError, linea);
    // What came before the fault is still there for the caller.
    QCOMPARE(nombres(r), leidos);
}

// The first column selects how the test prepares the path, so its words must match the comparisons
// there letter by letter. A word that no branch knows leaves the path uncreated, which is just
// what "no existe" relies on.
void TstLectorFormulario::rutasQueNoSonFormularios_data() {
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("carpeta") << "carpeta"
                             << "la ruta es una carpeta, no un archivo";
    QTest::newRow("no existe") << "no existe"
                               << "la carpeta o el archivo no existe";
    QTest::newRow("carpeta que no existe") << "carpeta que no existe"
                                           << "la carpeta o el archivo no existe";
    QTest::newRow("dentro de un archivo") << "dentro de un archivo"
                                          << "una parte de la ruta no es una carpeta";
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does so
    // here, so a reader that opened it in the ordinary way would hang the test instead of failing
    // it.
    QTest::newRow("FIFO: no espera a quien escriba") << "FIFO"
                                                     << "la ruta es una tubería (FIFO), no un archivo";
    QTest::newRow("socket") << "socket"
                            << "la ruta es un socket, no un archivo";
    // Reads from this device never come to an end, so it has to be refused for what it is and not
    // after trying its contents.
    QTest::newRow("dispositivo que da bytes sin fin") << "/dev/zero"
                                                      << "la ruta es un dispositivo, no un archivo";
    QTest::newRow("ruta vacía") << "vacía"
                                << "no se indicó ningún archivo";
    QTest::newRow("sin permiso de lectura") << "sin permiso"
                                            << "permiso denegado";
}

void TstLectorFormulario::rutasQueNoSonFormularios() {
    QFETCH(QString, situacion);
    QFETCH(QString, motivo);
#ifdef Q_OS_WIN
    if (situacion == "FIFO" || situacion == "socket")
        QSKIP("FIFOs y sockets de POSIX: Windows no los crea en una carpeta");
    if (situacion == "/dev/zero")
        QSKIP("los dispositivos de POSIX en /dev");
    if (situacion == "sin permiso")
        QSKIP("los bits de permiso de POSIX: Windows solo guarda el atributo de solo lectura, que no impide leer");
    // Windows answers a path that goes through a file as a path it cannot find (ERROR_PATH_NOT_FOUND).
    if (situacion == "dentro de un archivo")
        motivo = "la carpeta o el archivo no existe";
#endif
    QTemporaryDir dir;
    QString ruta = dir.filePath("Form1.frm");
    if (situacion == "carpeta") {
        QVERIFY(QDir(dir.path()).mkdir("Form1.frm"));
    } else if (situacion == "carpeta que no existe") {
        ruta = dir.filePath("no/Form1.frm");
    } else if (situacion == "dentro de un archivo") {
        // The file in the middle of the path is a good form, so the only thing wrong is that a
        // path goes through it.
        QVERIFY(escribir(dir.filePath("archivo"), formularioAnidado()));
        ruta = dir.filePath("archivo/Form1.frm");
    } else if (situacion == "FIFO") {
        QVERIFY(crearFifo(ruta));
    } else if (situacion == "socket") {
        QVERIFY(crearSocket(ruta));
    } else if (situacion == "/dev/zero") {
        // The word in the table is also the path to read.
        ruta = situacion;
    } else if (situacion == "vacía") {
        ruta.clear();
    } else if (situacion == "sin permiso") {
#ifndef Q_OS_WIN
        // Permission bits do not stop root from reading, so the row would fail for a reason that
        // has nothing to do with the reader.
        if (somosRoot())
            QSKIP("El superusuario lee cualquier archivo");
        QVERIFY(escribir(ruta, formularioAnidado()));
        QVERIFY(fijarPermisos(ruta, 0));
#endif
    }
    const LecturaFormulario r = LeerFormulario(ruta);
    QVERIFY(!r.ok);
    // With an empty path there is nothing to name, so the message drops it and would otherwise
    // show two blanks in a row.
    QCOMPARE(r.error, ruta.isEmpty() ? QStringLiteral("No se pudo leer el formulario: %1.").arg(motivo)
                                     : QStringLiteral("No se pudo leer el formulario %1: %2.").arg(ruta, motivo));
    QCOMPARE(r.lineaError, 0);
    QVERIFY(r.controles.isEmpty());
}

void TstLectorFormulario::origenQueFallaAMedias() {
    const QByteArray bytes = formularioAnidado();
    // Cut inside line 4.
    const qint64 corte = bytes.indexOf("Caption") + 3;
    Goteo g(bytes, 5, corte);
    const LecturaFormulario r = LeerFormulario(g);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QString("No se pudo leer el formulario después de la línea 3: se cortó la conexión."));
    QCOMPARE(r.lineaError, 4);
    QCOMPARE(r.nombre, QString("frmClientes"));
}

void TstLectorFormulario::origenCerrado() {
    QByteArray bytes = formularioAnidado();
    QBuffer b(&bytes);
    // The buffer has data but was never opened. The reader has to report that as an error of the
    // source and not take the lack of bytes for an empty file.
    const LecturaFormulario r = LeerFormulario(b);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QString("No se pudo leer el formulario: no está abierto para leer."));
}

void TstLectorFormulario::formularioGrandeDeRutaYDeFlujo() {
    // Several times the reader's buffer, with lines of every length, so that lines are cut
    // at every refill, in the description and in the code alike.
    QByteArray bytes = "VERSION 5.00\r\nBegin VB.Form frmGrande\r\n";
    // Counts the lines written so far, starting with the two just above; every append below has to
    // add its own lines, or the check on the last procedure would be off.
    int linea = 2;
    const int kControles = 6000;
    for (int i = 0; i < kControles; ++i) {
        bytes += "   Begin VB.Frame fra" + QByteArray::number(i) + "\r\n";
        bytes += "      Caption = \"" + QByteArray(i % 251, 'c') + "\"\r\n";
        bytes += "      Begin VB.TextBox txt" + QByteArray::number(i) + "\r\n";
        bytes += "         Index = " + QByteArray::number(i % 3) + "\r\n";
        bytes += "      End\r\n   End\r\n";
        // One turn writes six lines: the Begin of the frame, its Caption, the Begin of the text
        // box, its Index and two Ends.
        linea += 6;
    }
    bytes += "End\r\nAttribute VB_Name = \"frmGrande\"\r\n";
    linea += 2;
    const int kProcedimientos = 6000;
    for (int i = 0; i < kProcedimientos; ++i) {
        bytes +=
            "Private Sub _\r\n   txt" + QByteArray::number(i) + "_KeyPress(Index As Integer, KeyAscii As Integer)\r\n";
        bytes += "   ' " + QByteArray(i % 509, 'x') + "\r\nEnd Sub\r\n";
        // Four lines for each procedure: the split declaration takes two, then come the comment
        // and the End Sub.
        linea += 4;
    }
    // Makes sure that the form stays above 3 MiB if someone lowers the counts, since a smaller one
    // would be cut at fewer places.
    QVERIFY(bytes.size() > 3 * (1 << 20));
    QTemporaryDir dir;
    QVERIFY(escribir(dir.filePath("Grande.frm"), bytes));
    Goteo g(bytes, 100003);

    for (const LecturaFormulario& r :
         {LeerFormulario(dir.filePath("Grande.frm")), LeerFormulario(g), leerBytes(bytes)}) {
        QVERIFY2(r.ok, qPrintable(r.error));
        // Every turn of the first loop adds a frame and a text box, so there are two controls for
        // each one counted.
        QCOMPARE(r.controles.size(), 2 * kControles);
        QCOMPARE(r.procedimientos.size(), kProcedimientos);
        const ControlFormulario& ultimo = r.controles.last();
        QCOMPARE(ultimo.nombre, QString("txt%1").arg(kControles - 1));
        QCOMPARE(ultimo.contenedor, QString("fra%1").arg(kControles - 1));
        QCOMPARE(ultimo.indice, std::optional<int>((kControles - 1) % 3));
        // Two lines of heading, 5999 complete groups of six, and the text box on the third line of
        // the last group: 2 + 35994 + 3 = 35999.
        QCOMPARE(ultimo.linea, 2 + 6 * (kControles - 1) + 3);
        QCOMPARE(r.procedimientos.last().nombre, QString("txt%1_KeyPress").arg(kProcedimientos - 1));
        // linea now stands at the End Sub of the last procedure. Its statement starts at "Private
        // Sub _", three lines earlier, and a split declaration is reported where it starts.
        QCOMPARE(r.procedimientos.last().linea, linea - 3);
        // The names all differ, so although the boxes carry an Index none of them share an entry,
        // and the count equals the number of boxes.
        QCOMPARE(r.cantidadTextBoxes(), kControles);
    }
}

void TstLectorFormulario::puedeTomarFoco_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<bool>("foco");
    QTest::addColumn<bool>("textBox");
    QTest::newRow("TextBox") << "VB.TextBox" << true << true;
    QTest::newRow("TextBox escrito en minúsculas") << "vb.textbox" << true << true;
    QTest::newRow("CommandButton") << "VB.CommandButton" << true << false;
    QTest::newRow("PictureBox") << "VB.PictureBox" << true << false;
    QTest::newRow("FileListBox") << "VB.FileListBox" << true << false;
    QTest::newRow("Label") << "VB.Label" << false << false;
    QTest::newRow("Frame") << "VB.Frame" << false << false;
    QTest::newRow("Menu") << "VB.Menu" << false << false;
    QTest::newRow("Timer") << "VB.Timer" << false << false;
    QTest::newRow("RichTextBox") << "RichTextLib.RichTextBox" << true << false;
    QTest::newRow("TreeView") << "MSComctlLib.TreeView" << true << false;
    QTest::newRow("ImageList, invisible al ejecutar") << "MSComctlLib.ImageList" << false << false;
    QTest::newRow("CommonDialog, invisible al ejecutar") << "MSComDlg.CommonDialog" << false << false;
    // A class that is not known counts as able to take the focus; the answer is no only for those
    // known not to. Treating it the other way round would leave a user's own control out of the
    // tab order.
    QTest::newRow("un control de usuario que no conocemos") << "Proyecto1.ctlFecha" << true << false;
}

void TstLectorFormulario::puedeTomarFoco() {
    QFETCH(QString, clase);
    QFETCH(bool, foco);
    QFETCH(bool, textBox);
    // Only the class is filled in, so both answers must come from it alone, with the other fields
    // at their defaults.
    ControlFormulario c;
    c.clase = clase;
    QCOMPARE(c.puedeTomarFoco(), foco);
    QCOMPARE(c.esTextBox(), textBox);
}

// The properties of a TextBox that say what it holds, each where Visual Basic writes it: a
// font block in between, the DataFormat block, the quotes of a string; and the defaults of
// those it leaves out.
void TstLectorFormulario::propiedadesQueDicenQueGuarda() {
    // txtPrecio has two property blocks with a Type line each, 4 in Font and 1 in DataFormat, and
    // the first comes earlier. txtClave writes out the values that differ from the defaults, and
    // txtComilla leaves nearly everything out.
    const LecturaFormulario r = leerBytes(crlf({
        "VERSION 5.00",
        "Begin VB.Form frmDatos",
        "   Caption         =   \"Datos\"",
        "   Begin VB.TextBox txtPrecio",
        "      BeginProperty Font ",
        "         Name            =   \"Tahoma\"",
        "         Type            =   4",
        "      EndProperty",
        "      BeginProperty DataFormat ",
        "         Type            =   1",
        "         Format          =   \"#,##0.00\"",
        "         LCID            =   11274",
        "      EndProperty",
        "      DataField       =   \"Precio\"",
        "      MaxLength       =   12",
        "      TabIndex        =   3",
        "      Top             =   120",
        "   End",
        "   Begin VB.TextBox txtClave",
        "      PasswordChar    =   \"*\"",
        "      Locked          =   -1  'True",
        "      TabStop         =   0   'False",
        "      Enabled         =   0   'False",
        "      Visible         =   0   'False",
        "      TabIndex        =   1",
        "   End",
        "   Begin VB.TextBox txtComilla",
        "      PasswordChar    =   \"\"\"\"",
        "   End",
        "   Begin VB.CommandButton cmdSalir",
        "      Caption         =   \"Salir\"",
        "      TabIndex        =   2",
        "   End",
        "End",
        "Attribute VB_Name = \"frmDatos\"",
    }));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.controles.size(), 4);
    const ControlFormulario& precio = r.controles.at(0);
    QCOMPARE(precio.tipoFormato, std::optional<int>(1)); // the font's Type is the font's
    QCOMPARE(precio.formato, QString("#,##0.00"));
    QCOMPARE(precio.dataField, QString("Precio"));
    QCOMPARE(precio.maxLength, 12);
    QCOMPARE(precio.tabIndex, std::optional<int>(3));
    // None of these four is written for txtPrecio, so this checks the defaults: a control can be
    // reached, used and seen, and is not locked, unless the file says otherwise.
    QVERIFY(precio.tabStop && precio.enabled && precio.visible && !precio.locked);
    QCOMPARE(precio.passwordChar, QString());

    const ControlFormulario& clave = r.controles.at(1);
    QCOMPARE(clave.passwordChar, QString("*"));
    // Visual Basic writes -1 for true and 0 for false, followed by a comment such as 'True. The
    // number has to be read without that comment.
    QVERIFY(clave.locked && !clave.tabStop && !clave.enabled && !clave.visible);
    QCOMPARE(clave.tipoFormato, std::nullopt);
    // The value in the file is four quotes: the outer two enclose the string and the inner two
    // stand for one, so the character is a single quote mark.
    QCOMPARE(r.controles.at(2).passwordChar, QString("\""));
    // A control without a TabIndex line has none, which is kept apart from 0, the first place in
    // the order.
    QCOMPARE(r.controles.at(2).tabIndex, std::nullopt);
    QCOMPARE(r.controles.at(3).tabIndex, std::optional<int>(2));
}

// One TabIndex sequence for the whole form, whatever the container; what is inside a disabled
// or hidden container, or has TabStop off, is never where Tab stops.
void TstLectorFormulario::ordenDeTabulacionConContenedores() {
    const LecturaFormulario r = leerBytes(crlf({
        "VERSION 5.00",
        "Begin VB.Form frmOrden",
        "   Begin VB.Frame fraDatos",
        "      TabIndex        =   1",
        "      Begin VB.TextBox txtB",
        "         TabIndex        =   3",
        "      End",
        "      Begin VB.TextBox txtA",
        "         TabIndex        =   2",
        "      End",
        "   End",
        "   Begin VB.Frame fraApagado",
        "      Enabled         =   0   'False",
        "      TabIndex        =   5",
        "      Begin VB.PictureBox picDentro",
        "         TabIndex        =   6",
        "         Begin VB.TextBox txtHondo",
        "            TabIndex        =   7",
        "         End",
        "      End",
        "   End",
        "   Begin VB.TextBox txtPrimero",
        "      TabIndex        =   0",
        "   End",
        "   Begin VB.TextBox txtSinTab",
        "      TabStop         =   0   'False",
        "      TabIndex        =   4",
        "   End",
        "   Begin VB.CommandButton cmdOk",
        "      TabIndex        =   8",
        "   End",
        "End",
    }));
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList orden;
    QStringList alcanzables;
    // The order holds positions in controles, sorted by TabIndex, and includes controls where Tab
    // does not stop; reachability is asked for each one. fraDatos is left out of the second list
    // because a frame takes no focus, and txtSinTab because of its TabStop. txtHondo is enabled
    // itself, but the frame two levels up is not, so the check has to climb through every
    // container.
    for (qsizetype i : r.ordenDeTabulacion()) {
        orden << r.controles.at(i).nombre;
        if (r.alcanzablePorTab(i))
            alcanzables << r.controles.at(i).nombre;
    }
    QCOMPARE(orden, QStringList({"txtPrimero", "fraDatos", "txtA", "txtB", "txtSinTab", "fraApagado", "picDentro",
                                 "txtHondo", "cmdOk"}));
    QCOMPARE(alcanzables, QStringList({"txtPrimero", "txtA", "txtB", "cmdOk"}));
    // Position 7 of the order is txtHondo. Controls are stored in the order of their Begin lines,
    // fraDatos, txtB, txtA, fraApagado, picDentro, so its container is number 4.
    QCOMPARE(r.controles.at(r.ordenDeTabulacion().at(7)).indiceContenedor, 4); // picDentro
}

// The reader indexes the names once; the lookups answer the same from the index as by walking
// the lists, and a list that grew after the index was made is walked again, so nothing added
// later is missed.
void TstLectorFormulario::buscarConElIndiceYSinEl() {
    const LecturaFormulario leida = leerBytes(formularioAnidado());
    QVERIFY(leida.indexada());
    // The copy brings the index along, and it is valid until the append below makes the list
    // longer than the one that was indexed.
    LecturaFormulario crecida = leida;
    ControlFormulario nuevo;
    nuevo.clase = "VB.TextBox";
    nuevo.nombre = "txtNueva";
    nuevo.indice = 3;
    crecida.controles.append(nuevo);
    QVERIFY(!crecida.indexada());
    // The same questions go to a result that has its index and to one whose index no longer
    // counts. The cast gives both pointers the same type, which the braced list needs.
    for (const LecturaFormulario* r : {&leida, static_cast<const LecturaFormulario*>(&crecida)}) {
        QVERIFY(r->esArreglo("TXTNOMBRE"));
        QVERIFY(!r->esArreglo("tbrAcciones"));
        QCOMPARE(r->control("TXTEDAD")->linea, 25);
        QCOMPARE(r->control("txtnombre")->indice, std::optional<int>(0));
        QVERIFY(!r->control("frmClientes"));
        QCOMPARE(r->procedimiento("txtedad_KeyPress")->linea, 49);
        QVERIFY(!r->declara("txtNombre_KeyPress"));
    }
    QVERIFY(!leida.control("txtNueva"));
    // One element with an Index is enough to make an array; no second control of the same name is
    // needed. The index was made before txtNueva was added, so this answer has to come from
    // walking the list.
    QVERIFY(crecida.esArreglo("TXTNUEVA"));
    crecida.indexar();
    QVERIFY(crecida.indexada());
    QVERIFY(crecida.esArreglo("TXTNUEVA"));
    // Addresses are compared and not contents: the lookup has to give the element in crecida's own
    // list and not one in the list it was copied from. Such a pointer is valid only until the list
    // changes again, since an append may move the elements.
    QCOMPARE(crecida.control("txtNueva"), &crecida.controles.last());
}

// Gives the program a main without creating an application object, so the reader has to work
// without an event loop. The include that follows brings in what moc generates for the class,
// which is needed because a class with Q_OBJECT is defined in a .cpp.
QTEST_APPLESS_MAIN(TstLectorFormulario)
#include "tst_lector_formulario.moc"
