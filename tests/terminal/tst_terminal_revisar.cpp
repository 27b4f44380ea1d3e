/*
 * Runs the "revisar" order in process over a small tree of Visual Basic files and checks its
 * lines, its JSON and its exit status. Before each test init builds that tree anew: Alta.frm with
 * three TextBoxes of which only txtEdad has a KeyPress, Bien.frm with its one TextBox fully
 * handled, and a user control in a subfolder. Tests that need a project, a broken form or an
 * unrelated file add it themselves. The status is 0 when every TextBox has a KeyPress, 1 when one
 * lacks it, and 2 when a path can't be read or the arguments are wrong.
 */
#include "Formularios.h"

#include "terminal/Terminal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

// "quertix revisar": forms, user controls, projects and folders, one line per TextBox, JSON,
// and the exit status a build can fail on.
class TstTerminalRevisar : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and, in a table, before each row, so files
    // written by one row are gone in the next.
    void init();
    void unaLineaPorTextBox();
    void proyectoConRutasDeWindows();
    void carpetaConSubcarpetas();
    void jsonConLoMismo();
    void estadoDeSalida_data();
    void estadoDeSalida();

private:
    // Empty until init runs; ruta dereferences it, so paths can only be asked for inside a test.
    // Replacing the pointer deletes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString ruta(const QString& relativa) const { return m_dir->filePath(relativa); }
};

namespace {

// Takes narrow literals and reads them as UTF-8, so the accents in the expected lines depend on
// the compiler storing them that way.
QString T(const char* s) {
    return QString::fromUtf8(s);
}

// Every TextBox filtered: a KeyPress each, one with Change and Validate too.
const QByteArray kFiltrado = "VERSION 5.00\r\n"
                             "Begin VB.Form frmBien\r\n"
                             "   Begin VB.TextBox txtUno\r\n"
                             "   End\r\n"
                             "End\r\n"
                             "Private Sub txtUno_KeyPress(KeyAscii As Integer)\r\n"
                             "End Sub\r\n"
                             "Private Sub txtUno_Change()\r\n"
                             "End Sub\r\n"
                             "Private Sub txtUno_Validate(Cancel As Boolean)\r\n"
                             "End Sub\r\n";

// A user control with a TextBox without any handler, written with LF alone.
const QByteArray kControl = "VERSION 5.00\n"
                            "Begin VB.UserControl ctlFecha\n"
                            "   Begin VB.TextBox txtDia\n"
                            "   End\n"
                            "End\n";

QString Salida(const RespuestaTerminal& r) {
    return QString::fromUtf8(r.salida);
}

} // namespace

void TstTerminalRevisar::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Escribir(ruta("Alta.frm"), kFormularioTerminal));
    QVERIFY(Escribir(ruta("Bien.frm"), kFiltrado));
    // The subfolder is in lower case on disk, while the project test names it Controles.
    QVERIFY(Escribir(ruta("controles/Fecha.ctl"), kControl));
}

void TstTerminalRevisar::unaLineaPorTextBox() {
    const RespuestaTerminal r = OrdenRevisar({ruta("Alta.frm"), ruta("Bien.frm")});
    QCOMPARE(r.errores, QString());
    // Files come in the order of the arguments and TextBoxes in the order of the form. The path is
    // repeated on each line as it was given, and the parentheses of txtDato() mark an array of
    // controls.
    QCOMPARE(Salida(r), ruta("Alta.frm") + T(": txtEdad: KeyPress sí, Change no, Validate no\n") + ruta("Alta.frm") +
                            T(": txtNombre: KeyPress no, Change no, Validate no\n") + ruta("Alta.frm") +
                            T(": txtDato(): KeyPress no, Change no, Validate no\n") + ruta("Bien.frm") +
                            T(": txtUno: KeyPress sí, Change sí, Validate sí\n"));
}

// A project names its forms with backslashes and in whatever case Windows kept; each form is
// listed once however often it is reached.
void TstTerminalRevisar::proyectoConRutasDeWindows() {
    // Both form lines lead to the same file, once as bien.FRM. Modulo1.bas doesn't exist, yet it
    // must cause no error: a module holds no controls to list.
    QVERIFY(Escribir(ruta("Proyecto.vbp"), "Type=Exe\r\n"
                                           "Form=bien.FRM\r\n"
                                           "UserControl=Controles\\Fecha.ctl\r\n"
                                           "Module=Modulo1; Modulo1.bas\r\n"
                                           "Form=Bien.frm\r\n"
                                           "Name=\"Proyecto\"\r\n"));
    // Bien.frm is reached three times, twice through the project and once as an argument, and
    // still gives one line.
    const RespuestaTerminal r = OrdenRevisar({ruta("Proyecto.vbp"), ruta("Bien.frm")});
    QCOMPARE(r.errores, QString());
    const QStringList lineas = Salida(r).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 2);
    // The name must appear as it is on disk, Bien.frm, although the project first calls it
    // bien.FRM.
    QVERIFY2(lineas.at(0).endsWith(T("Bien.frm: txtUno: KeyPress sí, Change sí, Validate sí")),
             qPrintable(lineas.at(0)));
    // The first letter of the folder is left out, so either spelling, Controles or controles, is
    // accepted. The separator has to be a forward slash.
    QVERIFY2(lineas.at(1).endsWith(T("ontroles/Fecha.ctl: txtDia: KeyPress no, Change no, Validate no")),
             qPrintable(lineas.at(1)));
    // txtDia has no KeyPress, which is enough for status 1.
    QCOMPARE(r.estado, 1);
}

void TstTerminalRevisar::carpetaConSubcarpetas() {
    // A file of another kind inside a folder is passed over in silence, not reported as
    // unreadable.
    QVERIFY(Escribir(ruta("notas.txt"), "no es un formulario"));
    const RespuestaTerminal r = OrdenRevisar({m_dir->path()});
    QCOMPARE(r.errores, QString());
    // Three lines from Alta.frm, one from Bien.frm and one from the control in the subfolder.
    QCOMPARE(Salida(r).count('\n'), 5);
    QVERIFY(Salida(r).contains(ruta("controles/Fecha.ctl") + T(": txtDia: KeyPress no")));
    QVERIFY(!Salida(r).contains("notas.txt"));
}

void TstTerminalRevisar::jsonConLoMismo() {
    const RespuestaTerminal r = OrdenRevisar({"--json", ruta("Alta.frm")});
    QJsonParseError error{};
    const QJsonObject raiz = QJsonDocument::fromJson(r.salida, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(raiz.value("textBoxes").toInt(), 3);
    // txtNombre and txtDato lack the handler; txtEdad has it.
    QCOMPARE(raiz.value("sinKeyPress").toInt(), 2);
    QCOMPARE(raiz.value("ilegibles").toBool(), false);
    const QJsonObject archivo = raiz.value("archivos").toArray().at(0).toObject();
    QCOMPARE(archivo.value("archivo").toString(), ruta("Alta.frm"));
    const QJsonArray cajas = archivo.value("textBoxes").toArray();
    QCOMPARE(cajas.size(), 3);
    // The whole object is compared, so an extra or missing key fails too. The name comes without
    // parentheses here because "arreglo" carries that fact.
    QCOMPARE(
        cajas.at(2).toObject(),
        (QJsonObject{
            {"nombre", "txtDato"}, {"arreglo", true}, {"keyPress", false}, {"change", false}, {"validate", false}}));
    QCOMPARE(cajas.at(0).toObject().value("keyPress").toBool(), true);
    // The format doesn't change the status: it is 1, as it would be with plain lines.
    QCOMPARE(r.estado, 1);
}

void TstTerminalRevisar::estadoDeSalida_data() {
    QTest::addColumn<QStringList>("rutas");
    QTest::addColumn<int>("estado");
    // An empty pattern means that standard error must be empty.
    QTest::addColumn<QString>("errores"); // a pattern for standard error
    QTest::newRow("todos con KeyPress: 0") << QStringList{"Bien.frm"} << 0 << QString();
    QTest::newRow("alguno sin KeyPress: 1") << QStringList{"Bien.frm", "Alta.frm"} << 1 << QString();
    // The first line of Roto.frm is valid and the second is not, hence "línea 2". One unreadable
    // file gives status 2 even though Bien.frm is fine. The pattern allows a single line of
    // output.
    QTest::newRow("un archivo que no es un formulario: 2, con el motivo y la línea")
        << QStringList{"Bien.frm", "Roto.frm"} << 2
        << T("^quertix revisar: [^\n]*Roto.frm: [^\n]*l\u00EDnea 2[^\n]*\n$");
    QTest::newRow("un archivo que no existe: 2")
        << QStringList{"Falta.frm"} << 2 << T("^quertix revisar: [^\n]*Falta.frm: .*");
    QTest::newRow("ninguna ruta: 2") << QStringList{} << 2 << T("^quertix revisar: falta .*");
    QTest::newRow("opción desconocida: 2") << QStringList{"--xml", "Bien.frm"} << 2 << T(".*«--xml».*");
}

void TstTerminalRevisar::estadoDeSalida() {
    QFETCH(QStringList, rutas);
    QFETCH(int, estado);
    QFETCH(QString, errores);
    // Written for every row because init has just made a new folder; only the row that names it is
    // affected.
    QVERIFY(Escribir(ruta("Roto.frm"), "VERSION 5.00\r\nesto no es un formulario\r\n"));
    QStringList argumentos;
    // Names become full paths inside the temporary folder; whatever starts with a hyphen is an
    // option and passes unchanged.
    for (const QString& r : rutas)
        argumentos << (r.startsWith('-') ? r : ruta(r));
    const RespuestaTerminal r = OrdenRevisar(argumentos);
    // An empty regular expression matches any text, so this case needs an exact comparison. In the
    // others the dot also matches line breaks, which lets ".*" cover messages of several lines.
    if (errores.isEmpty())
        QCOMPARE(r.errores, QString());
    else
        QVERIFY2(
            QRegularExpression(errores, QRegularExpression::DotMatchesEverythingOption).match(r.errores).hasMatch(),
            qPrintable(r.errores));
    QCOMPARE(r.estado, estado);
}

QTEST_GUILESS_MAIN(TstTerminalRevisar)
#include "tst_terminal_revisar.moc"
