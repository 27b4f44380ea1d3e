/*
 * Runs the "generar" order in process, through Generar, and compares the RespuestaTerminal it
 * returns: salida as bytes, errores as text and estado as the exit status. Status 0 goes with
 * generated code, a merged form or the help, 1 with a well-formed request that is refused, and 2
 * with options that are wrong in themselves. The slots ending in _data fill a table, and Qt Test
 * runs the slot of the same name once for each row. The form tests write a form into a temporary
 * folder of their own, run the order on it and read the file back.
 */
#include "Formularios.h"

#include "terminal/Terminal.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

// "quertix generar" in process: its refusals and wrong options, how it names a preset, the
// bytes it writes, and the merge into a form with the checks of "Guardar .frm".
class TstTerminalGenerar : public QObject {
    Q_OBJECT
private slots:
    void rechazaComoGenerar_data();
    void rechazaComoGenerar();
    void opcionesIncorrectas_data();
    void opcionesIncorrectas();
    void tipoSinMayusculasNiTildes_data();
    void tipoSinMayusculasNiTildes();
    void bytesDeGuardarTxt();
    void ayudaDeLaOrden();
    void anadeAlFormulario();
    void formularioQueNoSeToca_data();
    void formularioQueNoSeToca();
};

namespace {

QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}

RespuestaTerminal Generar(const QStringList& argumentos) {
    return OrdenGenerar(argumentos);
}

} // namespace

// Every row is well formed as options go, so the refusal comes from the values. The whole message
// is given, line breaks included, because the test compares it exactly.
void TstTerminalGenerar::rechazaComoGenerar_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("mensaje"); // what follows "quertix generar: "
    const QStringList enteros{"-t", "enteros"};
    QTest::newRow("sin nombre") << enteros << "Ingrese el Nombre del TextBox.\n";
    // The word is matched without regard to case, but the message repeats it as it was typed: DIM,
    // not Dim.
    QTest::newRow("palabra reservada, en cualquier caja")
        << (QStringList{"-n", "DIM"} + enteros) << "El nombre DIM es una palabra reservada de Visual Basic.\n";
    // txtA is a valid name, so only the target given to --enter can cause this refusal.
    QTest::newRow("destino de Intro reservado") << (QStringList{"-n", "txtA", "--enter", "Next"} + enteros)
                                                << "El nombre Next es una palabra reservada de Visual Basic.\n";
    // Visual Basic names ignore case, so TXTEDAD and txtEdad are the same control and the focus
    // would have nowhere else to go.
    QTest::newRow("destino de Intro igual al TextBox, en otra caja")
        << (QStringList{"-n", "txtEdad", "--enter", "TXTEDAD"} + enteros)
        << T(u"El nombre del Control que recibir\u00E1 el foco al presionar Enter,\n"
             u"no puede llamarse igual que el TextBox validado.\n");
    QTest::newRow("nombre que empieza con un dígito")
        << (QStringList{"-n", "1txt"} + enteros) << T(u"«1txt»: El nombre debe empezar con una letra.\n");
    QTest::newRow("nombre con un carácter que Visual Basic no admite")
        << (QStringList{"-n", "txt-edad"} + enteros)
        << T(u"«txt-edad»: El nombre solo admite letras sin tilde, la \u00F1, n\u00FAmeros y el guion bajo (_).\n");
    // One character over the limit of 34 that the message states.
    QTest::newRow("nombre de 35 caracteres")
        << (QStringList{"-n", QString(35, 'a')} + enteros)
        << T(u"«") + QString(35, 'a') + T(u"»: El nombre admite 34 caracteres como m\u00E1ximo.\n");
    // Neither a type nor a class is given. That is status 1 and not 2: the options are valid, but
    // the TextBox they describe would accept nothing.
    QTest::newRow("ningún carácter elegido")
        << QStringList{"-n", "txtA"}
        << T(u"El TextBox ser\u00E1 de solo lectura, no acepta ning\u00FAn caracter.\nElija un tipo (--tipo) o "
             u"alguna clase de caracteres (--numeros, --letras, --caracteres...).\n");
    // Neither character has a byte in Windows-1252, so the list given to -c ends up empty and the
    // answer is the same as with no class at all.
    QTest::newRow("solo caracteres que Windows-1252 no tiene")
        << QStringList{"-n", "txtA", "-c", T(u"\u0101\u4E00")}
        << T(u"El TextBox ser\u00E1 de solo lectura, no acepta ning\u00FAn caracter.\nElija un tipo (--tipo) o "
             u"alguna clase de caracteres (--numeros, --letras, --caracteres...).\n");
}

void TstTerminalGenerar::rechazaComoGenerar() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, mensaje);
    const RespuestaTerminal r = Generar(argumentos);
    // The message is compared first: QCOMPARE leaves the function at the first mismatch, and the
    // text tells more about a failure than the status does.
    QCOMPARE(r.errores, "quertix generar: " + mensaje);
    // A refusal puts nothing on standard output, so code redirected to a file can't be mixed with
    // an error message.
    QCOMPARE(r.salida, QByteArray());
    QCOMPARE(r.estado, 1);
}

// These rows give only a fragment of the message, the piece that tells the user which argument to
// correct. The rest of that line is free to change without touching the table.
void TstTerminalGenerar::opcionesIncorrectas_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("nombrado"); // the part of the first line that names the fault
    QTest::newRow("opción desconocida") << QStringList{"-n", "t", "--colores"} << T(u"«--colores»");
    // -n comes last on purpose: with another argument after it, that argument could be taken as
    // its value.
    QTest::newRow("opción sin su valor") << QStringList{"-t", "enteros", "-n"} << T(u"«-n»");
    QTest::newRow("valor a una opción que no lo lleva") << QStringList{"-n", "t", "--numeros=si"} << "--numeros";
    QTest::newRow("tipo desconocido") << QStringList{"-n", "t", "-t", "fechas"} << T(u"«fechas»");
    // The option named is the class that clashes with the type, not the type itself.
    QTest::newRow("tipo y clases a la vez") << QStringList{"-n", "t", "-t", "enteros", "--letras"} << "--letras";
    QTest::newRow("mayúsculas y minúsculas")
        << QStringList{"-n", "t", "--mayusculas", "--minusculas"} << "--mayusculas y --minusculas";
    // 16 is the first value above the range; --numeros is there so that the request is otherwise
    // complete.
    QTest::newRow("decimales fuera de 0 a 15") << QStringList{"-n", "t", "--numeros", "-d", "16"} << T(u"«16»");
    QTest::newRow("decimales que no son un número") << QStringList{"-n", "t", "--numeros", "-d", "dos"} << T(u"«dos»");
    // A form is given with -f or --formulario; a bare path is refused, not taken as the form to
    // extend.
    QTest::newRow("argumento suelto") << QStringList{"-n", "t", "--numeros", "Form1.frm"} << T(u"«Form1.frm»");
}

void TstTerminalGenerar::opcionesIncorrectas() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, nombrado);
    const RespuestaTerminal r = Generar(argumentos);
    QCOMPARE(r.estado, 2);
    QCOMPARE(r.salida, QByteArray());
    const QStringList lineas = r.errores.split('\n');
    // value(0) and value(1) give an empty string when the line is missing, so a short answer fails
    // the check instead of reading past the list.
    QVERIFY2(lineas.value(0).startsWith("quertix generar: ") && lineas.value(0).contains(nombrado),
             qPrintable(r.errores));
    QCOMPARE(lineas.value(1), T(u"Pruebe «quertix generar --help» para más información."));
}

void TstTerminalGenerar::tipoSinMayusculasNiTildes_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("lista"); // as the window's list names it
    QTest::newRow("enteros") << "enteros"
                             << "Enteros";
    QTest::newRow("E-MAIL") << "E-MAIL"
                            << "E-Mail";
    QTest::newRow("literal-con-simbolos") << "literal-con-simbolos" << T(u"Literal con S\u00EDmbolos");
    // The columns change roles here: the accented name is the one typed and the hyphenated one
    // goes through --tipo=, which shows that both are accepted in either position.
    QTest::newRow("Literal con Símbolos") << T(u"Literal con S\u00EDmbolos") << "literal-con-simbolos";
    QTest::newRow("PASSWORD") << "PASSWORD"
                              << "Password";
    // Spaces around the name are ignored, as they might come from a quoted argument.
    QTest::newRow("decimales con espacios alrededor") << " decimales "
                                                      << "Decimales";
}

void TstTerminalGenerar::tipoSinMayusculasNiTildes() {
    QFETCH(QString, escrito);
    QFETCH(QString, lista);
    // One request uses -t with a separate value and the other --tipo= with the value attached, so
    // the two ways of writing the option are compared as well.
    const RespuestaTerminal a = Generar({"-n", "txtA", "-t", escrito});
    const RespuestaTerminal b = Generar({"-n", "txtA", "--tipo=" + lista});
    QCOMPARE(a.estado, 0);
    QCOMPARE(a.errores, QString());
    QCOMPARE(a.salida, b.salida);
    // Two empty answers would also be equal; this makes sure that code was really generated.
    QVERIFY(a.salida.contains("InStr(\""));
}

// What "Guardar .txt" writes: Windows-1252, every line ended with CR LF, the last one too; with
// --utf8 the same text in UTF-8.
void TstTerminalGenerar::bytesDeGuardarTxt() {
    const QStringList pedido{"-n", T(u"txtA\u00F1o"), "-c", T(u"\u00E1\u00F1\u20AC\""), "-m"};
    const RespuestaTerminal r = Generar(pedido);
    QCOMPARE(r.estado, 0);
    const QByteArray& b = r.salida;
    QVERIFY(b.startsWith("'///"));
    QVERIFY(b.endsWith("End Sub\r\n"));
    // Each CR LF holds one LF, so equal counts mean that no LF stands alone.
    QCOMPARE(b.count("\n"), b.count("\r\n"));
    // The ñ of the name is the single byte F1. The escape ends there because the o that follows is
    // not a hexadecimal digit.
    QVERIFY2(b.contains("Private Sub txtA\xF1o_KeyPress(KeyAscii As Integer)\r\n"), b.constData());
    // The characters asked for are á, ñ, € and a quote. In Windows-1252 the first three are E1, F1
    // and 80; the quote is doubled, as a Visual Basic string needs, and the third quote closes the
    // string.
    QVERIFY2(b.contains("InStr(\"\xE1\xF1\x80\"\"\""), b.constData());
    const RespuestaTerminal u = Generar(pedido + QStringList{"--utf8"});
    QCOMPARE(u.estado, 0);
    QCOMPARE(QString::fromUtf8(u.salida).toLatin1().size(), QString::fromUtf8(u.salida).size());
    // Latin-1 and Windows-1252 differ only from 80 to 9F, and the euro sign is the one requested
    // character in that range. Reading the bytes as Latin-1 and changing U+0080 to U+20AC
    // therefore gives back the true text to compare with the UTF-8 answer.
    QCOMPARE(QString::fromUtf8(u.salida), QString::fromLatin1(b).replace(QChar(0x80), QChar(0x20AC)));
}

void TstTerminalGenerar::ayudaDeLaOrden() {
    const RespuestaTerminal r = Generar({"--help"});
    QCOMPARE(r.estado, 0);
    const QString ayuda = QString::fromUtf8(r.salida);
    // Only the long names are looked for; a new option has to be added to this list for its help
    // to be checked. A failure prints the option that is missing.
    for (const char* opcion : {"--nombre",       "--enter",      "--tipo",           "--numeros",
                               "--letras",       "--mayusculas", "--minusculas",     "--sin-tildes",
                               "--sin-espacios", "--operadores", "--signos",         "--caracteres",
                               "--mensaje",      "--bloquear",   "--filtrar-pegado", "--numero-bien-formado",
                               "--decimales",    "--formulario", "--utf8",           "--help"})
        QVERIFY2(ayuda.contains(QLatin1String(opcion)), opcion);
    QVERIFY(ayuda.startsWith("Uso: quertix generar"));
}

// Into the form, written for it: an array member gets its Index; the form is extended and the
// success message goes to standard output. A second time every procedure is there already.
void TstTerminalGenerar::anadeAlFormulario() {
    // The folder and what is in it are deleted on leaving the function, also when a failed check
    // returns early.
    QTemporaryDir dir;
    const QString ruta = dir.filePath("frmAlta.frm");
    QVERIFY(Escribir(ruta, kFormularioTerminal));
    const QStringList pedido{"-n", "txtDato", "-t", "enteros", "-f", ruta};
    const RespuestaTerminal r = Generar(pedido);
    QCOMPARE(r.errores, QString());
    QCOMPARE(r.estado, 0);
    QCOMPARE(QString::fromUtf8(r.salida),
             T(u"Se adicion\u00F3 correctamente el C\u00F3digo al Formulario frmAlta.frm\n"));
    const QByteArray despues = Leer(ruta);
    // The code goes after the form: the original bytes stay as they were, as the beginning of the
    // new file.
    QVERIFY(despues.startsWith(kFormularioTerminal));
    QVERIFY(despues.contains("Private Sub txtDato_KeyPress(Index As Integer, KeyAscii As Integer)\r\n"));
    // The form ends without a line break after its last End Sub, unlike the text on standard
    // output, which ends with CR LF.
    QVERIFY(despues.endsWith("\r\nEnd Sub"));

    // Repeating the same request is not an error: status 0, with the notice on standard output and
    // the file byte for byte the same.
    const RespuestaTerminal otra = Generar(pedido);
    QCOMPARE(otra.estado, 0);
    QVERIFY2(QString::fromUtf8(otra.salida).contains(T(u"No se modific\u00F3 el formulario.")),
             otra.salida.constData());
    QCOMPARE(Leer(ruta), despues);
    // Nothing but the form may be left in the folder, no working copy either; QDir::Hidden makes
    // hidden files count too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"frmAlta.frm"});
}

// Each check of "Guardar .frm" (and of Generate with a form) stops the merge with the window's
// words, status 1 and the form file as it was.
void TstTerminalGenerar::formularioQueNoSeToca_data() {
    QTest::addColumn<QByteArray>("formulario");
    QTest::addColumn<QStringList>("pedido");
    QTest::addColumn<bool>("tempFormAjeno");
    QTest::addColumn<QString>("mensaje");
    const QStringList enteros{"-t", "enteros"};
    // txtEdad already has a KeyPress whose text differs from the generated one, so this is a
    // conflict with status 1, whereas an identical procedure leaves the status at 0.
    QTest::newRow("un procedimiento que ya está, con otro texto")
        << kFormularioTerminal << (QStringList{"-n", "txtEdad"} + enteros) << false
        << T(u"El formulario frmAlta.frm ya tiene el procedimiento:\ntxtEdad_KeyPress\nVisual Basic lo rechazar\u00EDa "
             u"con «Ambiguous name detected». No se modific\u00F3 el formulario.\n");
    // The text stops before the End of the TextBox and of the form, so its blocks are never
    // closed.
    QTest::newRow("un formulario que no se puede leer")
        << QByteArray("VERSION 5.00\r\nBegin VB.Form f\r\n   Begin VB.TextBox txtA\r\n")
        << (QStringList{"-n", "txtA"} + enteros) << false
        << T(u"No se pudo leer el formulario; no se le adicion\u00F3 el c\u00F3digo.\n");
    // A file called TempForm.txt that was already beside the form stops the merge, and the test
    // also checks that its content survives.
    QTest::newRow("un TempForm.txt que no es nuestro")
        << kFormularioTerminal << (QStringList{"-n", "txtNombre"} + enteros) << true
        << T(u"Error al copiar el archivo\n");
    QTest::newRow("un nombre que el formulario no tiene")
        << kFormularioTerminal << (QStringList{"-n", "txtOtro"} + enteros) << false
        << T(u"El formulario frmAlta.frm no tiene ning\u00FAn control llamado txtOtro.\n");
    QTest::newRow("un control que no es un TextBox")
        << kFormularioTerminal << (QStringList{"-n", "cmdAceptar"} + enteros) << false
        << T(u"En el formulario frmAlta.frm, cmdAceptar es un VB.CommandButton, no un TextBox.\n");
}

void TstTerminalGenerar::formularioQueNoSeToca() {
    QFETCH(QByteArray, formulario);
    QFETCH(QStringList, pedido);
    QFETCH(bool, tempFormAjeno);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("frmAlta.frm");
    QVERIFY(Escribir(ruta, formulario));
    if (tempFormAjeno)
        QVERIFY(Escribir(dir.filePath("TempForm.txt"), "de otro programa"));
    const RespuestaTerminal r = Generar(pedido + QStringList{"--formulario", ruta});
    QCOMPARE(r.estado, 1);
    QCOMPARE(r.salida, QByteArray());
    // The first line of the message must open standard error in every row.
    QVERIFY2(r.errores.startsWith("quertix generar: " + mensaje.section('\n', 0, 0)), qPrintable(r.errores));
    // A message of several lines is compared whole: the first row has three line breaks. A message
    // of one line is only required as the beginning, so details may follow it.
    if (mensaje.count('\n') > 1)
        QCOMPARE(r.errores, "quertix generar: " + mensaje);
    QCOMPARE(Leer(ruta), formulario);
    if (tempFormAjeno)
        QCOMPARE(Leer(dir.filePath("TempForm.txt")), QByteArray("de otro programa"));
}

// Makes a main with QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TstTerminalGenerar)
#include "tst_terminal_generar.moc"
