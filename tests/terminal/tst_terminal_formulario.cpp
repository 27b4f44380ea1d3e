/*
 * Runs the terminal order in process through OrdenFormulario and compares its output, its errors,
 * its status and the form left on disk with exact expected texts. Tests that use Carpeta get a
 * fresh folder with the client form and, if given, a rules file, so that no run sees another's
 * changes. The expected rows are shared: the same text serves the simulated run and the run that
 * merges. The last test does the same work through the real window and dialog with scripted
 * answers, and the two resulting files must be equal.
 */
#include "Formularios.h"

#include "core/CodigoPagina.h"
#include "platform/Consola.h"
#include "terminal/Terminal.h"
#include "ui/AyudantesVentana.h"
#include "ui/frmGenerarFormulario.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace quertix;
using namespace quertix::pruebas;

// "quertix formulario": every TextBox of a form at once, with the whole-form dialog's guesses or
// a rules file; what --simular says of each row, the merge, the rules file's mistakes, a refused
// row, and the same form bytes as the dialog's batch followed by "Guardar .frm".
class TstTerminalFormulario : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the tests as private slots. A slot ending in _data is not a test itself: it
    // fills the table, and the slot of the same name then runs once for each row.
    void simularDiceCadaTextBox();
    void anadeTodosAlFormulario();
    void fusionRechazadaNoEscribeNada();
    void reglasDeUnArchivo();
    void reglasIncorrectas_data();
    void reglasIncorrectas();
    void filaRechazadaNoDetieneElResto_data();
    void filaRechazadaNoDetieneElResto();
    void opcionesIncorrectas_data();
    void opcionesIncorrectas();
    void mismosBytesQueElDialogo_data();
    void mismosBytesQueElDialogo();
};

namespace {

// Eight TextBoxes written out of their tab order: a control array of two, a PasswordChar box
// whose name tells nothing, one whose KeyPress the form already has, one Locked, one nothing is
// guessed for, one with a Change already; then a button, the last stop.
const QByteArray kFormularioCliente = "VERSION 5.00\r\n"
                                      "Begin VB.Form frmCliente\r\n"
                                      "   Caption         =   \"Cliente\"\r\n"
                                      "   Begin VB.TextBox txtApellido\r\n"
                                      "      TabIndex        =   1\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtNombre\r\n"
                                      "      TabIndex        =   0\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtTelefono\r\n"
                                      "      Index           =   0\r\n"
                                      "      TabIndex        =   2\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtTelefono\r\n"
                                      "      Index           =   1\r\n"
                                      "      TabIndex        =   3\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox Text5\r\n"
                                      "      PasswordChar    =   \"*\"\r\n"
                                      "      TabIndex        =   4\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtEdad\r\n"
                                      "      TabIndex        =   5\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtSaldo\r\n"
                                      "      Locked          =   -1  'True\r\n"
                                      "      TabIndex        =   6\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtNotas\r\n"
                                      "      TabIndex        =   7\r\n"
                                      "   End\r\n"
                                      "   Begin VB.TextBox txtPrecio\r\n"
                                      "      TabIndex        =   8\r\n"
                                      "   End\r\n"
                                      "   Begin VB.CommandButton cmdGuardar\r\n"
                                      "      TabIndex        =   9\r\n"
                                      "   End\r\n"
                                      "End\r\n"
                                      "Attribute VB_Name = \"frmCliente\"\r\n"
                                      "Private Sub txtEdad_KeyPress(KeyAscii As Integer)\r\n"
                                      "End Sub\r\n"
                                      "Private Sub txtApellido_Change()\r\n"
                                      "End Sub\r\n";

// What --simular says of the form with the guesses, row by row in tab order.
const QString kSimulado =
    QString::fromUtf8("txtNombre: Literal; Enter: txtApellido\n"
                      "txtApellido: Literal; Enter: Text5\n" // the array is no target: a name cannot carry its Index
                      "txtTelefono(): Manual: números y «-() +»; Enter: Text5\n"
                      "Text5: Password; Enter: txtEdad\n"
                      "txtEdad: se omite: Ya tiene txtEdad_KeyPress.\n"
                      "txtSaldo: se omite: Es Locked: el usuario no escribe en él.\n"
                      "txtNotas: se omite: No se pudo adivinar el tipo: déselo con --reglas.\n"
                      "txtPrecio: Decimales, número bien formado con 2 decimales; Enter: cmdGuardar\n");

// A rules file as a person writes it: comments, both ways of separating, a quoted value with a
// quote in it, an array written as revisar shows it, a line without a kind, no Enter target.
const QByteArray kReglas = "# Alta de clientes\r\n"
                           "\r\n"
                           "txtNombre: literal, mensaje\r\n"
                           "  txtTelefono()   numeros caracteres=\"-() \"   # sin el signo más\r\n"
                           "txtNotas: Letras, sin-tildes, caracteres=\".,\"\"\"\r\n"
                           "txtPrecio: decimales=3 enter=\r\n"
                           "TXTAPELLIDO: enter=cmdGuardar\r\n"
                           "txtEdad: enteros\r\n";

// How kReglas leads here: TXTAPELLIDO names no kind, so the row keeps the guessed Literal and
// changes only its Enter target. In caracteres=".,""" the doubled quote stands for one, which
// gives «.,"». An empty enter= becomes "sin Enter", while a line without enter, as for txtNotas,
// keeps the target of the guesses. The line for txtEdad does not override the reason to leave it
// out. The name reglas.txt is replaced by the real path before comparing.
const QString kSimuladoConReglas =
    QString::fromUtf8("txtNombre: Literal; Enter: txtApellido; mensaje\n"
                      "txtApellido: Literal; Enter: cmdGuardar\n"
                      "txtTelefono(): Manual: números y «-() »; Enter: Text5\n"
                      "Text5: se omite: no tiene línea en reglas.txt.\n"
                      "txtEdad: se omite: Ya tiene txtEdad_KeyPress.\n"
                      "txtSaldo: se omite: Es Locked: el usuario no escribe en él.\n"
                      "txtNotas: Manual: letras, espacios y «.,\"»; Enter: txtPrecio\n"
                      "txtPrecio: Decimales, número bien formado con 3 decimales; sin Enter\n");

// A folder of its own for one run, removed with all its files when the object goes. `dir` must
// stay the first member: members are initialised in the order they are declared, and both paths
// are built from it.
struct Carpeta {
    QTemporaryDir dir;
    QString formulario = dir.filePath(QStringLiteral("frmCliente.frm"));
    QString reglas = dir.filePath(QStringLiteral("reglas.txt"));
    explicit Carpeta(const QByteArray& reglasEscritas = QByteArray()) {
        Escribir(formulario, kFormularioCliente);
        // Null is not the same as empty here: the default argument is null and writes no rules
        // file, while an empty but not null array would write an empty one.
        if (!reglasEscritas.isNull())
            Escribir(reglas, reglasEscritas);
    }
};

// What the form holds after the lines it had.
QByteArray Anadido(const QString& ruta) {
    const QByteArray bytes = Leer(ruta);
    // The old bytes must still stand, unchanged, at the start of the file. If they do not, the
    // text returned holds no handler, so the comparisons of the callers fail and show it. This
    // holds for the form with CRLF only, as that is the prefix compared.
    return bytes.startsWith(kFormularioCliente) ? bytes.mid(kFormularioCliente.size()) : "(el formulario cambió)";
}

// The handlers a text declares, by name.
QStringList Manejadores(const QByteArray& codigo) {
    // The names come in the order of the text and repeated ones are kept, so a comparison with a
    // list checks the order and finds a handler written twice.
    QStringList nombres;
    const QString texto = cp1252::decodificar(codigo);
    const QLatin1String sub("Private Sub ");
    // The name is what lies between "Private Sub " and the next parenthesis: "Private Sub
    // txtNombre_KeyPress(" gives txtNombre_KeyPress. Searching on from i + 1 steps past the match
    // just read; from i it would find the same one forever.
    for (qsizetype i = texto.indexOf(sub); i >= 0; i = texto.indexOf(sub, i + 1))
        nombres << texto.mid(i + sub.size(), texto.indexOf(QLatin1Char('('), i) - i - sub.size());
    return nombres;
}

// Runs `accion` on the whole-form dialog once it is up inside its modal loop, then closes it.
void ConDialogo(VentanaPrueba& v, const std::function<void(frmGenerarFormulario*)>& accion) {
    bool visto = false;
    int intentos = 0;
    // Context object of the timers. `buscar` captures local variables by reference, and a timer
    // still waiting when this function ends is dropped with `guardia` instead of running on
    // variables that are gone.
    QObject guardia;
    std::function<void()> buscar = [&] {
        auto* d = qobject_cast<frmGenerarFormulario*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            // Each try is one more pass of the event loop. The limit ends the search if the dialog
            // never shows, and `visto` then stays false.
            if (++intentos < 1000)
                QTimer::singleShot(0, &guardia, buscar);
            return;
        }
        visto = true;
        accion(d);
        // Ends the modal loop so that trigger() can return. A QCOMPARE that fails inside `accion`
        // returns from `accion` only, so this line is still reached and the test does not hang.
        d->accept();
    };
    // The search must be queued before the action is triggered: trigger() does not come back while
    // the dialog is open, so code after it would run too late to touch the dialog.
    QTimer::singleShot(0, &guardia, buscar);
    v.w->findChild<QAction*>("generarFormulario")->trigger();
    QVERIFY(visto);
}

} // namespace

void TstTerminalFormulario::simularDiceCadaTextBox() {
    Carpeta c;
    // With --simular the rows are the whole output: no closing line about a merge follows them,
    // and the form keeps its bytes.
    const RespuestaTerminal r = OrdenFormulario({"--simular", c.formulario});
    QCOMPARE(consola::texto(r.salida), kSimulado);
    QCOMPARE(r.errores, QString());
    QCOMPARE(r.estado, 0);
    QCOMPARE(Leer(c.formulario), kFormularioCliente);
    // TempForm.txt is the name the merge uses beside the form, so its absence shows that the
    // simulation did not leave a merge half done.
    QVERIFY(!QFileInfo::exists(c.dir.filePath("TempForm.txt")));
}

// The rows --simular names go into the form, in tab order, through the merge of "Guardar .frm";
// a second run finds every one of them there and writes nothing.
void TstTerminalFormulario::anadeTodosAlFormulario() {
    Carpeta c;
    const RespuestaTerminal r = OrdenFormulario({c.formulario});
    QCOMPARE(r.errores, QString());
    QCOMPARE(r.estado, 0);
    // The output is the simulated rows and then the result. Five handlers come from eight rows,
    // since txtEdad, txtSaldo and txtNotas are left out and the txtTelefono array counts as one
    // row.
    QCOMPARE(consola::texto(r.salida),
             kSimulado + QString::fromUtf8("Se generaron 5 manejadores.\n"
                                           "Se adicionó correctamente el Código al Formulario frmCliente.frm\n"));
    const QByteArray anadido = Anadido(c.formulario);
    // txtNombre comes before txtApellido although the form declares them the other way round: the
    // order is that of TabIndex.
    QCOMPARE(Manejadores(anadido), QStringList({"txtNombre_KeyPress", "txtApellido_KeyPress", "txtTelefono_KeyPress",
                                                "Text5_KeyPress", "txtPrecio_KeyPress"}));
    // One handler serves both elements of the array, which is why it takes Index before KeyAscii.
    QVERIFY(anadido.contains("Private Sub txtTelefono_KeyPress(Index As Integer, KeyAscii As Integer)"));
    QVERIFY(anadido.contains("        txtApellido.SetFocus\r\n"));

    // The second run starts from the merged form, so these bytes, and not kFormularioCliente, are
    // the ones it must leave alone.
    const QByteArray despues = Leer(c.formulario);
    const RespuestaTerminal otra = OrdenFormulario({c.formulario});
    // Nothing left to generate is status 1 with a message on standard error, but the rows still go
    // to standard output with the reason for each.
    QCOMPARE(otra.estado, 1);
    QCOMPARE(otra.errores, QString::fromUtf8("quertix formulario: no queda ningún TextBox que generar.\n"));
    QVERIFY(consola::texto(otra.salida).startsWith("txtNombre: se omite: Ya tiene txtNombre_KeyPress.\n"));
    QCOMPARE(Leer(c.formulario), despues);
}

// The merge's own checks stop it as they stop "Guardar .frm": a TempForm.txt of another program
// beside the form is left as it is, and so is the form.
void TstTerminalFormulario::fusionRechazadaNoEscribeNada() {
    Carpeta c;
    const QString ajeno = c.dir.filePath("TempForm.txt");
    // The file has to be there before the run, as its presence is what makes the merge refuse.
    QVERIFY(Escribir(ajeno, "de otro programa"));
    const RespuestaTerminal r = OrdenFormulario({c.formulario});
    QCOMPARE(r.estado, 1);
    // Only the first line of the message is fixed here; what follows it is shown if the check
    // fails.
    QVERIFY2(r.errores.startsWith("quertix formulario: Error al copiar el archivo\n"), qPrintable(r.errores));
    // The rows are printed even though the merge fails, but the line that announces success is
    // not.
    QCOMPARE(consola::texto(r.salida), kSimulado);
    QCOMPARE(Leer(c.formulario), kFormularioCliente);
    QCOMPARE(Leer(ajeno), QByteArray("de otro programa"));
}

// With --reglas only the rows of the file are generated, each as its line says; --mensaje adds
// the message to every one of them.
void TstTerminalFormulario::reglasDeUnArchivo() {
    Carpeta c(kReglas);
    const RespuestaTerminal r = OrdenFormulario({"-s", "--reglas", c.reglas, c.formulario});
    QCOMPARE(r.errores, QString());
    // The row of Text5 names the rules file as it was given on the command line, here a full path
    // in the temporary folder. The copy is needed because replace() changes the string it is
    // called on.
    QCOMPARE(consola::texto(r.salida), QString(kSimuladoConReglas).replace("reglas.txt", c.reglas));
    QCOMPARE(r.estado, 0);

    // The same folder serves again because the run with -s wrote nothing. This one merges.
    const RespuestaTerminal todos = OrdenFormulario({"-m", "-r", c.reglas, c.formulario});
    QCOMPARE(todos.estado, 0);
    // The line of txtPrecio does not ask for a message, so the word at the end of its row can only
    // come from -m.
    QVERIFY(consola::texto(todos.salida)
                .contains("txtPrecio: Decimales, número bien formado con 3 decimales; "
                          "sin Enter; mensaje\n"));
    const QByteArray anadido = Anadido(c.formulario);
    // Text5 has no line in the rules and drops out, while txtNotas, which the guesses leave out,
    // comes in. The total is five again, with other rows.
    QCOMPARE(Manejadores(anadido), QStringList({"txtNombre_KeyPress", "txtApellido_KeyPress", "txtTelefono_KeyPress",
                                                "txtNotas_KeyPress", "txtPrecio_KeyPress"}));
    // One MsgBox for each of the five handlers; in the rules themselves only txtNombre asks for
    // one.
    QCOMPARE(anadido.count("MsgBox"), 5);
    // This can only come from the TXTAPELLIDO line: txtPrecio, which the guesses send to
    // cmdGuardar, has its target removed by enter= in the rules.
    QVERIFY(anadido.contains("cmdGuardar.SetFocus"));
}

void TstTerminalFormulario::reglasIncorrectas_data() {
    QTest::addColumn<QByteArray>("reglas");
    QTest::addColumn<QString>("error"); // after "quertix formulario: reglas.txt:"
    // The first line is correct and the second is not, so the row also shows that one mistake
    // stops the good lines too.
    QTest::newRow("palabra desconocida") << QByteArray("txtNombre: literal\ntxtNotas: letras, fecha\n")
                                         << QString::fromUtf8("2: palabra desconocida: «fecha»");
    QTest::newRow("tipo desconocido")
        << QByteArray("txtNotas: tipo=fecha\n")
        << QString::fromUtf8(
               "1: tipo desconocido: «fecha» (literal, literal-con-simbolos, enteros, decimales, e-mail, password)");
    // "enteros" is a complete kind and "numeros" a class of characters; a line may use one way or
    // the other, but not both.
    QTest::newRow("un tipo con clases") << QByteArray("txtNotas: numeros enteros\n")
                                        << QString::fromUtf8("1: un tipo no se combina con «numeros»: elija un tipo o "
                                                             "las clases de caracteres");
    QTest::newRow("mayúsculas y minúsculas")
        << QByteArray("# solo\n\ntxtNotas: mayusculas minusculas\n")
        << QString::fromUtf8("3: mayusculas y minusculas se excluyen; sin ninguna de las dos se aceptan ambas");
    // 15 is the highest value accepted, so 16 is the first one past the limit.
    QTest::newRow("dieciséis decimales") << QByteArray("txtPrecio: decimales=16\n")
                                         << QString::fromUtf8("1: decimales espera un número de 0 a 15, no «16»");
    QTest::newRow("comillas sin cerrar") << QByteArray("txtNotas: caracteres=\"abc\n")
                                         << QString::fromUtf8("1: faltan las comillas que cierran el valor de "
                                                              "«caracteres»");
    QTest::newRow("una opción con valor")
        << QByteArray("txtNotas: numeros mensaje=si\n") << QString::fromUtf8("1: «mensaje» no lleva valor");
    // The reverse of the row above: `mensaje` takes no value and `caracteres` cannot go without
    // one.
    QTest::newRow("caracteres sin valor") << QByteArray("txtNotas: caracteres\n")
                                          << QString::fromUtf8("1: «caracteres» necesita un valor: caracteres=...");
    // Names are compared without regard to case, as in Visual Basic. The error stands on the
    // second line, quotes the name as written there and points back to the first.
    QTest::newRow("el mismo TextBox dos veces, en otra caja")
        << QByteArray("txtNotas: numeros\nTXTNOTAS: letras\n")
        << QString::fromUtf8("2: «TXTNOTAS» ya tiene su regla en la línea 1");
    // Here the line is well written and the fault only appears against the form, yet it is still
    // reported with its line number and status 2.
    QTest::newRow("un control que el formulario no tiene")
        << QByteArray("txtNota: numeros\n")
        << QString::fromUtf8("1: El formulario frmCliente.frm no tiene ningún control llamado txtNota.");
    QTest::newRow("un control que no es un TextBox")
        << QByteArray("cmdGuardar: numeros\n")
        << QString::fromUtf8("1: En el formulario frmCliente.frm, cmdGuardar es un VB.CommandButton, no un TextBox.");
}

// A mistake in the rules file is said with its line, before anything is done.
void TstTerminalFormulario::reglasIncorrectas() {
    QFETCH(QByteArray, reglas);
    QFETCH(QString, error);
    Carpeta c(reglas);
    const RespuestaTerminal r = OrdenFormulario({"--reglas", c.reglas, c.formulario});
    // The path, the line and the text are joined with colons, so the first row gives "<path>:2:
    // palabra desconocida: «fecha»". The data carries only the part after the path, which is not
    // known until the folder exists.
    QCOMPARE(r.errores, "quertix formulario: " + c.reglas + ":" + error + "\n");
    // Status 2 marks a mistake in what was given to the command, and no row is printed. A row that
    // is refused later, once the rules have been read, gives status 1 instead.
    QCOMPARE(r.estado, 2);
    QCOMPARE(r.salida, QByteArray());
    QCOMPARE(Leer(c.formulario), kFormularioCliente);
}

// Each rules file holds one line that is refused and a good one for txtPrecio after it, so there
// is something left to merge.
void TstTerminalFormulario::filaRechazadaNoDetieneElResto_data() {
    QTest::addColumn<QByteArray>("reglas");
    QTest::addColumn<QString>("motivo"); // why txtNombre or txtApellido is not generated
    QTest::newRow("destino de Intro reservado")
        << QByteArray("txtNombre: literal enter=Next\ntxtPrecio: enteros\n")
        << QString::fromUtf8("txtNombre: El nombre Next es una palabra reservada de Visual Basic.");
    // The target differs from the name of the TextBox only in case and is still refused.
    QTest::newRow("destino de Intro igual al TextBox")
        << QByteArray("txtNombre: literal enter=TXTNOMBRE\ntxtPrecio: enteros\n")
        << QString::fromUtf8("txtNombre: El nombre del Control que recibirá el foco al presionar Enter,\nno puede "
                             "llamarse igual que el TextBox validado.");
    QTest::newRow("destino de Intro que Visual Basic no admite")
        << QByteArray("txtNombre: literal enter=cmd-Guardar\ntxtPrecio: enteros\n")
        << QString::fromUtf8("txtNombre: «cmd-Guardar»: El nombre solo admite letras sin tilde, la ñ, números y el "
                             "guion bajo (_).");
    // The two bytes are the UTF-8 form of U+0101, a letter that Windows-1252 does not have. With
    // it gone, the set of accepted characters is empty.
    QTest::newRow("ningún carácter que Windows-1252 tenga")
        << QByteArray("txtNombre: caracteres=\"\xC4\x81\"\ntxtPrecio: enteros\n")
        << QString::fromUtf8("txtNombre: El TextBox será de solo lectura, no acepta ningún caracter.");
    // A line without a kind falls back on the guess, as TXTAPELLIDO does in kReglas, but for
    // txtNotas there is none. REGLAS stands for the path, filled in by the test.
    QTest::newRow("una línea sin tipo para un TextBox sin adivinanza")
        << QByteArray("txtNotas: mensaje\ntxtPrecio: enteros\n")
        << QString::fromUtf8("txtNotas: No se pudo adivinar el tipo: escríbalo en su línea de REGLAS.");
    // The form's own txtApellido_Change clashes only because of filtrar-pegado. Without that word
    // the same TextBox is generated in the other tests, with a KeyPress alone.
    QTest::newRow("un Change que el formulario ya tiene")
        << QByteArray("txtApellido: literal filtrar-pegado\ntxtPrecio: enteros\n")
        << QString::fromUtf8("txtApellido: el formulario ya tiene el procedimiento txtApellido_Change; Visual Basic "
                             "rechazaría el formulario con «Ambiguous name detected».");
}

// A row Generate would refuse says why, in its line and on standard error, and the others are
// merged; the status says that one was refused.
void TstTerminalFormulario::filaRechazadaNoDetieneElResto() {
    QFETCH(QByteArray, reglas);
    QFETCH(QString, motivo);
    Carpeta c(reglas);
    motivo.replace("REGLAS", c.reglas);
    const RespuestaTerminal r = OrdenFormulario({"-r", c.reglas, c.formulario});
    QCOMPARE(r.errores, "quertix formulario: " + motivo + "\n");
    QCOMPARE(r.estado, 1);
    const QString salida = consola::texto(r.salida);
    // Cut at the first colon, as some reasons hold more of them: "txtNombre: El nombre Next..."
    // gives txtNombre. Below, size() + 2 skips the colon and the space, so the row must read
    // "txtNombre: no se genera: El nombre Next...".
    const QString nombre = motivo.left(motivo.indexOf(':'));
    QVERIFY2(salida.contains(nombre + ": no se genera: " + motivo.mid(nombre.size() + 2) + "\n"), qPrintable(salida));
    // The singular is checked too: one handler is "Se generó 1 manejador.", not the plural of the
    // other tests.
    QVERIFY2(salida.endsWith("Se generó 1 manejador.\nSe adicionó correctamente el Código al Formulario "
                             "frmCliente.frm\n"),
             qPrintable(salida));
    // The refused row leaves no handler in the form, although the status is 1 and the merge went
    // ahead.
    QCOMPARE(Manejadores(Anadido(c.formulario)), QStringList({"txtPrecio_KeyPress"}));
}

void TstTerminalFormulario::opcionesIncorrectas_data() {
    QTest::addColumn<QStringList>("argumentos"); // FORM: the form's path; REGLAS: a rules file
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("error");
    // Added to mistakes in the options only. The rows for files that cannot be read end without
    // it, since --help would not solve them.
    const QString uso = QString::fromUtf8("\nPruebe «quertix formulario --help» para más información.\n");
    QTest::newRow("sin formulario") << QStringList{"--simular"} << 2 << "falta el formulario (.frm)" + uso;
    // otro.frm does not exist, but the surplus argument is reported before any attempt to read it.
    QTest::newRow("dos formularios") << QStringList{"FORM", "otro.frm"} << 2
                                     << QString::fromUtf8("un solo formulario a la vez: sobra «otro.frm»") + uso;
    // The unknown option is what gets reported, not the word "enteros" after it, which could pass
    // for a second form.
    QTest::newRow("opción desconocida") << QStringList{"--tipo", "enteros", "FORM"} << 2
                                        << QString::fromUtf8("opción no reconocida: «--tipo»") + uso;
    QTest::newRow("--reglas sin su archivo")
        << QStringList{"FORM", "--reglas"} << 2 << QString::fromUtf8("falta el valor de la opción «--reglas»") + uso;
    QTest::newRow("un archivo de reglas que no existe")
        << QStringList{"-r", "no-existe.txt", "FORM"} << 2
        << QString::fromUtf8("no se pudo leer no-existe.txt: la carpeta o el archivo no existe\n");
    QTest::newRow("una carpeta por archivo de reglas")
        << QStringList{"-r", ".", "FORM"} << 2
        << QString::fromUtf8("no se pudo leer .: la ruta es una carpeta, no un archivo\n");
    // The reason takes several lines here, and only the first carries the prefix that the test
    // adds.
    QTest::newRow("un formulario que no existe")
        << QStringList{"no-existe.frm"} << 2
        << QString::fromUtf8("No se pudo leer el formulario; no se le adicionó el código.\nno-existe.frm\n"
                             "No se pudo leer el formulario no-existe.frm: la carpeta o el archivo no existe.\n");
}

// Wrong options and files that cannot be read are status 2, and the form is left as it was.
void TstTerminalFormulario::opcionesIncorrectas() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, estado);
    QFETCH(QString, error);
    Carpeta c;
    // The path changes with each run, so the table holds the word FORM instead. The match is
    // case-sensitive and leaves otro.frm and no-existe.frm alone.
    argumentos.replaceInStrings(QStringLiteral("FORM"), c.formulario);
    const RespuestaTerminal r = OrdenFormulario(argumentos);
    QCOMPARE(r.errores, "quertix formulario: " + error);
    QCOMPARE(r.estado, estado);
    QCOMPARE(r.salida, QByteArray());
    QCOMPARE(Leer(c.formulario), kFormularioCliente);

    // Help is asked for without a form, which otherwise is an error, and goes to standard output
    // with status 0.
    const RespuestaTerminal ayuda = OrdenFormulario({"--help"});
    QCOMPARE(ayuda.estado, 0);
    QVERIFY(ayuda.salida.startsWith("Uso: quertix formulario "));
    QVERIFY(ayuda.salida.contains("Estado de salida"));
}

void TstTerminalFormulario::mismosBytesQueElDialogo_data() {
    QTest::addColumn<bool>("conReglas");
    QTest::addColumn<bool>("lfSolo"); // the form as git leaves it on Linux
    QTest::newRow("las adivinanzas, tal cual") << false << false;
    QTest::newRow("las adivinanzas, en un formulario con LF") << false << true;
    // kReglas is written by hand as clicks and texts in the dialog for this row, so a change to
    // one needs the same change to the other.
    QTest::newRow("un archivo de reglas y la tabla cambiada igual") << true << false;
}

// The form merged by "quertix formulario" and the form merged by the window after the dialog's one
// Generate, with the same choices, hold the same bytes.
void TstTerminalFormulario::mismosBytesQueElDialogo() {
    QFETCH(bool, conReglas);
    QFETCH(bool, lfSolo);
    // replace() works in place, so it is given a copy and the shared constant keeps its CRLF.
    const QByteArray original = lfSolo ? QByteArray(kFormularioCliente).replace("\r\n", "\n") : kFormularioCliente;
    QTemporaryDir dir;
    // Two folders let both files have the same name. The closing message includes that name, and
    // the texts from the two sides are compared below.
    const QString terminal = dir.filePath("t/frmCliente.frm");
    const QString ventana = dir.filePath("v/frmCliente.frm");
    const QString reglas = dir.filePath("reglas.txt");
    QVERIFY(Escribir(terminal, original));
    QVERIFY(Escribir(ventana, original));
    QVERIFY(Escribir(reglas, kReglas));

    QStringList argumentos{terminal};
    if (conReglas)
        argumentos << "--reglas" << reglas;
    const RespuestaTerminal r = OrdenFormulario(argumentos);
    QCOMPARE(r.errores, QString());
    QCOMPARE(r.estado, 0);

    VentanaPrueba v;
    AbrirDesdeMenu(v, ventana);
    ConDialogo(v, [&](frmGenerarFormulario* d) {
        QTableWidget* t = d->tabla();
        // The two elements of txtTelefono share a row, so the rows go from 0 for txtNombre to 7
        // for txtPrecio.
        QCOMPARE(d->filas().size(), 8);
        if (conReglas) {
            // What kReglas says, row by row in tab order.
            t->item(0, frmGenerarFormulario::ColMensaje)->setCheckState(Qt::Checked);
            // From here the row numbers follow the tab order: 1 is txtApellido, 2 txtTelefono(), 3
            // Text5, 6 txtNotas and 7 txtPrecio. Rows 4 and 5, txtEdad and txtSaldo, are not
            // touched, as they are left out with or without rules.
            t->item(1, frmGenerarFormulario::ColEnter)->setText("cmdGuardar");
            TipoTextBox telefono;
            telefono.manual = true;
            telefono.numeros = true;
            // The guess for this row also accepts "+"; the rules leave it out, and so must this.
            telefono.caracteres = "-() ";
            d->fijarTipo(2, telefono);
            // Text5 has no line in the rules, which on the terminal side means that it is not
            // generated. Left checked, it would put one handler more in this form.
            t->item(3, frmGenerarFormulario::ColGenerar)->setCheckState(Qt::Unchecked);
            TipoTextBox notas;
            notas.manual = true;
            notas.letras = true;
            // The counterpart of sin-tildes in the rules.
            notas.tilde = false;
            notas.caracteres = ".,\"";
            d->fijarTipo(6, notas);
            t->item(7, frmGenerarFormulario::ColDecimales)->setData(Qt::EditRole, 3);
            // An empty cell means no Enter target, like enter= in the rules.
            t->item(7, frmGenerarFormulario::ColEnter)->setText(QString());
        }
        d->findChild<QPushButton*>("cmdGenerarTodo")->click();
        // Five in both cases, though not the same five: the guesses include Text5, and the rules
        // have txtNotas in its place.
        QCOMPARE(d->findChild<QLabel*>("lblResumen")->text(), QString("Se generaron 5 manejadores."));
    });
    // No message may have been shown so far, so the last one read below belongs to the saving.
    QVERIFY(v.dialogos->mensajes.isEmpty());
    // The answers and the file have to be in place before the button is pressed, because the
    // window asks for them while it saves.
    v.dialogos->respuestas = {Respuesta::Si, Respuesta::Aceptar};
    v.dialogos->archivos = {ventana};
    v.w->despachar(v.w->boton(13)); // Guardar .frm
    // The output ends in a line break, so its last field is empty and the one before it, -2, is
    // the last line: "a\nb\n" gives "b". It must be the same text the window shows.
    QCOMPARE(consola::texto(r.salida).section('\n', -2, -2), v.dialogos->mensajes.last().texto);

    // Without this, two forms that were both left unchanged would pass the comparison below.
    QCOMPARE(Leer(ventana).size() > original.size(), true);
    QCOMPARE(Leer(terminal), Leer(ventana));
}

// Starts a QApplication, which the window and the dialog need. The .moc file is included because
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TstTerminalFormulario)
#include "tst_terminal_formulario.moc"
