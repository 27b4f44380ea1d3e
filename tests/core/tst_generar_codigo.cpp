/*
 * Checks the Visual Basic event handlers written from a PedidoGeneracion. A test fills in the
 * request, calls GenerarCodigo once or more and judges the returned text, either against a
 * complete expected module or by line counts, indentation and chosen fragments. Complete texts pin
 * down the filter, the read-only mode, control arrays, the cleaning of pasted text and well-formed
 * numbers. Others look at how procedure names are read back from code and how an overlong literal
 * is split and put together again. Since the comparisons are exact, a change of one space or
 * capital in the generator shows up here.
 */
#include "app/Arranque.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "forms/LectorFormulario.h"
#include "support/LiteralVB.h"

#include <QTest>

using namespace quertix;

// forma and procedimientosDelCodigo take their rows from the slot of the same name ending in
// _data; the other tests build their own requests.
class TstGenerarCodigo : public QObject {
    Q_OBJECT
private slots:
    void forma_data();
    void forma();
    void ejemploFiltroConEnterBloqueoYMensaje();
    void ejemploSoloLecturaConMensaje();
    void nombresTalComoSeEscribieron();
    void arregloDeControles();
    void procedimientosDelCodigo_data();
    void procedimientosDelCodigo();
    void literalLargoEnVariasLineas();
    void respaldoDeLoPegado();
    void numeroBienFormado();
};

namespace {
// Empty pieces are kept, so a line break at the end of the text would add one element and upset
// the line counts.
QStringList Lineas(const QString& texto) {
    return texto.split(QLatin1String("\r\n"));
}

// Counts leading spaces and nothing else: a tab ends the count, and an empty line gives 0.
int Sangria(const QString& linea) {
    int n = 0;
    while (n < linea.size() && linea.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}
} // namespace

// The eight combinations run with and without the lock, 16 rows in all. The read-only minimum is 4
// lines: banner, header, KeyAscii = 0 and End Sub. The filter adds 2 (If and End If), a message 1,
// an Enter target 4 (If, SetFocus, Else, End If), and the lock 6: the unlock line and the five
// lines of MouseDown. So filter, Enter and message with the lock make 4 + 2 + 4 + 1 + 6 = 17.
void TstGenerarCodigo::forma_data() {
    QTest::addColumn<bool>("soloLectura");
    QTest::addColumn<bool>("conEnter");
    QTest::addColumn<bool>("mensaje");
    QTest::addColumn<bool>("bloqueo");
    QTest::addColumn<int>("lineas");
    // mode, Enter target, message: lines without and with the lock
    const struct {
        // The initialisers below are positional, so the order of these fields must match them. sin
        // is the line count without the lock and con the count with it.
        bool soloLectura, conEnter, mensaje;
        int sin, con;
    } filas[] = {
        {false, false, false, 6, 12}, {false, false, true, 7, 13}, {false, true, false, 10, 16},
        {false, true, true, 11, 17},  {true, false, false, 4, 10}, {true, false, true, 5, 11},
        {true, true, false, 8, 14},   {true, true, true, 9, 15},
    };
    for (const auto& f : filas) {
        for (bool bloqueo : {false, true}) {
            // Starting from a QByteArray makes the + signs join text; two plain character pointers
            // cannot be added.
            const QByteArray nombre = QByteArray(f.soloLectura ? "lectura" : "filtro") + (f.conEnter ? " enter" : "") +
                                      (f.mensaje ? " mensaje" : "") + (bloqueo ? " bloqueo" : "");
            QTest::newRow(nombre.constData())
                << f.soloLectura << f.conEnter << f.mensaje << bloqueo << (bloqueo ? f.con : f.sin);
        }
    }
}

void TstGenerarCodigo::forma() {
    QFETCH(bool, soloLectura);
    QFETCH(bool, conEnter);
    QFETCH(bool, mensaje);
    QFETCH(bool, bloqueo);
    QFETCH(int, lineas);
    PedidoGeneracion p;
    p.sNombre = "txtA";
    p.sControlEnter = conEnter ? "cmdB" : "";
    // The request takes a finished Visual Basic literal, quotes included, and not the bare
    // characters. The read-only rows receive it as well, and InStr must still be absent from their
    // text.
    p.sAceptados = "\"abc\"";
    p.bSoloLectura = soloLectura;
    p.bMensaje = mensaje;
    p.bNoCopiarPegar = bloqueo;
    const QString texto = GenerarCodigo(p);
    const QStringList l = Lineas(texto);
    QCOMPARE(l.size(), lineas);
    QVERIFY(texto.endsWith("End Sub"));
    QVERIFY(!texto.startsWith("\r\n"));
    QVERIFY(!texto.contains('\t'));
    // Together with the next check this rules out a lone line feed or carriage return: each of
    // them must belong to a pair.
    QCOMPARE(texto.count('\n'), texto.count("\r\n"));
    QCOMPARE(texto.count('\r'), texto.count("\r\n"));
    for (const QString& linea : l) {
        QVERIFY2(!linea.endsWith(' '), qPrintable(linea));
        QCOMPARE(Sangria(linea) % 4, 0);
    }
    // The unlock line always comes right after the KeyPress header.
    if (bloqueo)
        QCOMPARE(l.at(2), QString("    txtA.Locked = False"));
    // Index of the first line of the filter or refusal itself. The banner is 0 and the header 1,
    // so it starts at 2. The unlock line pushes it down by one, and the Enter branch by three: If,
    // SetFocus and Else. With both it is 6.
    const int base = (bloqueo ? 3 : 2) + (conEnter ? 3 : 0);
    // Indentation in steps of four spaces: one inside the Sub, two when the code sits under the
    // Else of the Enter branch.
    const int unidad = conEnter ? 2 : 1;
    if (soloLectura) {
        QVERIFY(!texto.contains("InStr"));
        // A message comes before KeyAscii = 0 at the same depth and moves it one line down.
        QCOMPARE(Sangria(l.at(base + (mensaje ? 1 : 0))), unidad * 4);
        QCOMPARE(l.at(base + (mensaje ? 1 : 0)).trimmed(), QString("KeyAscii = 0"));
        // The text is cut at the first End Sub because MouseDown, present with the lock, has an If
        // of its own.
        if (!conEnter) // no If in the KeyPress handler at all
            QVERIFY(!texto.left(texto.indexOf("End Sub")).contains("If "));
    } else {
        QCOMPARE(Sangria(l.at(base)), unidad * 4);
        QVERIFY(l.at(base).trimmed().startsWith("If InStr(\"abc\", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then"));
        // Inside the filter's If the code is one step deeper. The message, when there is one,
        // again comes before KeyAscii = 0, and End If follows directly.
        QCOMPARE(Sangria(l.at(base + (mensaje ? 2 : 1))), (unidad + 1) * 4);
        QCOMPARE(l.at(base + (mensaje ? 3 : 2)), QString(unidad * 4, ' ') + "End If");
    }
    if (conEnter)
        QVERIFY(texto.contains("\r\n    End If\r\nEnd Sub"));
}

void TstGenerarCodigo::ejemploFiltroConEnterBloqueoYMensaje() {
    PedidoGeneracion p;
    p.sNombre = "txtCodigo";
    p.sControlEnter = "cmdAceptar";
    p.sAceptados = "\"1234567890-\"";
    p.bNoCopiarPegar = true;
    p.bMensaje = true;
    const QString esperado = QString::fromUtf16(
        u"'///////////////////////////////////Quertix: txtCodigo//////////////////////////////\r\n"
        u"Private Sub txtCodigo_KeyPress(KeyAscii As Integer)\r\n"
        u"    txtCodigo.Locked = False\r\n"
        u"    If KeyAscii = 13 then\r\n"
        u"        cmdAceptar.SetFocus\r\n"
        u"    Else\r\n"
        u"        If InStr(\"1234567890-\", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then\r\n"
        u"            MsgBox \"El caracter digitado no es v\u00e1lido.\", vbExclamation,\"Atenci\u00f3n\"\r\n"
        u"            KeyAscii = 0\r\n"
        u"        End If\r\n"
        u"    End If\r\n"
        u"End Sub\r\n"
        u"Private Sub txtCodigo_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n"
        u"    If Button = 2 then\r\n"
        u"        txtCodigo.Locked = True\r\n"
        u"    End If\r\n"
        u"End Sub");
    QCOMPARE(GenerarCodigo(p), esperado);
}

// No set is given: the read-only handler refuses the key without asking anything, and its message
// has its own wording.
void TstGenerarCodigo::ejemploSoloLecturaConMensaje() {
    PedidoGeneracion p;
    p.sNombre = "txtTotal";
    p.bSoloLectura = true;
    p.bMensaje = true;
    const QString esperado = QString::fromUtf16(
        u"'///////////////////////////////////Quertix: txtTotal//////////////////////////////\r\n"
        u"Private Sub txtTotal_KeyPress(KeyAscii As Integer)\r\n"
        u"    MsgBox \"El TextBox no acepta el ingreso de datos\", vbExclamation,\"Atenci\u00f3n\"\r\n"
        u"    KeyAscii = 0\r\n"
        u"End Sub");
    QCOMPARE(GenerarCodigo(p), esperado);
}

void TstGenerarCodigo::nombresTalComoSeEscribieron() {
    PedidoGeneracion p;
    p.sNombre = "TxtEdad";
    p.sControlEnter = "CMDok";
    p.sAceptados = "\"1\"";
    p.bNoCopiarPegar = true;
    const QString texto = GenerarCodigo(p);
    // The banner, the two headers, the unlock line and the lock line each name the box once. The
    // count is case-sensitive, so a changed capital would lower it.
    QCOMPARE(texto.count("TxtEdad"), 5);
    QVERIFY(!texto.contains("txtedad"));
    QVERIFY(texto.contains("        CMDok.SetFocus\r\n"));
}

// A member of a control array: both events take the Index first, and the body names the box
// with it; everything else is as for a single box.
void TstGenerarCodigo::arregloDeControles() {
    PedidoGeneracion p;
    p.sNombre = "txtDato";
    p.sControlEnter = "cmdAceptar";
    p.sAceptados = "\"1234567890\"";
    p.bNoCopiarPegar = true;
    p.bArreglo = true;
    // Adjacent pieces are joined by the compiler: the MouseDown header takes two source lines but
    // is one line of the module. The Enter target gets no index, because the array is the TextBox
    // and not the button.
    const QString esperado = QStringLiteral(
        "'///////////////////////////////////Quertix: txtDato//////////////////////////////\r\n"
        "Private Sub txtDato_KeyPress(Index As Integer, KeyAscii As Integer)\r\n"
        "    txtDato(Index).Locked = False\r\n"
        "    If KeyAscii = 13 then\r\n"
        "        cmdAceptar.SetFocus\r\n"
        "    Else\r\n"
        "        If InStr(\"1234567890\", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then\r\n"
        "            KeyAscii = 0\r\n"
        "        End If\r\n"
        "    End If\r\n"
        "End Sub\r\n"
        "Private Sub txtDato_MouseDown(Index As Integer, Button As Integer, Shift As Integer, X As Single, Y As "
        "Single)\r\n"
        "    If Button = 2 then\r\n"
        "        txtDato(Index).Locked = True\r\n"
        "    End If\r\n"
        "End Sub");
    QCOMPARE(GenerarCodigo(p), esperado);
    // With the flag off, the same request gives today's text, byte for byte.
    p.bArreglo = false;
    QVERIFY(!GenerarCodigo(p).contains("Index"));
    QVERIFY(GenerarCodigo(p).contains("Private Sub txtDato_KeyPress(KeyAscii As Integer)"));
}

void TstGenerarCodigo::procedimientosDelCodigo_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("nombres");
    PedidoGeneracion p;
    p.sNombre = "txtA";
    p.sAceptados = "\"1\"";
    p.bNoCopiarPegar = true;
    // Feeds the generator's own output to the reader, so the two must agree on how a header is
    // written. The lock is on to get a second procedure.
    QTest::newRow("lo que escribe el generador") << GenerarCodigo(p) << QStringList{"txtA_KeyPress", "txtA_MouseDown"};
    // Commented lines, with an apostrophe or Rem, declare nothing, and neither Declare nor End
    // Function counts here. The type mark of Total$ is not part of the name, Property Get gives
    // its name like a Sub, and a header broken with an underscore is read as one line.
    QTest::newRow("editado a mano") << QString("' Private Sub Comentado()\r\n"
                                               "Public Static Function Total$(a)\r\n"
                                               "  End Function\r\n"
                                               "Property Get Valor() As Integer\r\n"
                                               "Private Sub _\r\n"
                                               "    txtB_Change()\r\n"
                                               "Rem Sub Tampoco()\r\n"
                                               "Declare Sub Beep Lib \"k\" ()\r\n")
                                    << QStringList{"Total", "Valor", "txtB_Change"};
}

// What a pane would add to a form, read as Visual Basic reads declarations.
void TstGenerarCodigo::procedimientosDelCodigo() {
    QFETCH(QString, codigo);
    QFETCH(QStringList, nombres);
    // Order counts too: the names must come in the order of their declarations.
    QCOMPARE(ProcedimientosDelCodigo(codigo), nombres);
}

// Visual Basic refuses a line over 1023 characters. A manual set of many control characters
// (each written as Chr(n)) makes a literal longer than that: it goes on continued lines, each
// within the limit, and reads back as the same set. A literal that fits stays on one line.
void TstGenerarCodigo::literalLargoEnVariasLineas() {
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    QString controles;
    // 1 + i % 31 runs through the codes 1 to 31 and starts again: i = 31 gives 1, and the last, i
    // = 99, gives 7. Code 0 never appears.
    for (int i = 0; i < 100; ++i)
        controles += QChar(1 + i % 31);
    // Mixes the three ways a character can be written: plain inside quotes, the doubled quote, and
    // Chr(n).
    const ConjuntoAceptado conjunto(e.sLetrasTildeMayMin + e.sNumeros + e.sOperadores + e.sSignos + "\"" + controles);
    // With an Enter target the filter sits one level deeper, which leaves less room on each line
    // for the same literal.
    for (const bool conEnter : {false, true}) {
        PedidoGeneracion p;
        p.sNombre = "txtLargo";
        p.sControlEnter = conEnter ? "cmdSiguiente" : "";
        p.sAceptados = conjunto.literal();
        // Precondition of the case: a shorter literal would have no need of continued lines.
        QVERIFY(p.sAceptados.size() > 1023);
        const QStringList lineas = GenerarCodigo(p).split("\r\n");
        QString unida;
        int continuaciones = 0;
        for (const QString& l : lineas) {
            QVERIFY2(l.size() <= 1023, qPrintable(QString::number(l.size())));
            // Collecting starts at the filter's line and goes on while something has been
            // collected; the break below ends it at the first line without a continuation.
            if (l.contains("If InStr(") || !unida.isEmpty()) {
                const bool sigue = l.endsWith(" & _");
                // Takes off the indentation and, on a continued line, just the underscore. What
                // stays ends in " & ", so the next piece joins on as if the statement had been
                // written on one line.
                unida += l.trimmed().chopped(sigue ? 1 : 0);
                if (!sigue)
                    break;
                ++continuaciones;
            }
        }
        // Visual Basic accepts at most 24 continuations in one statement, so splitting into very
        // short lines would fail as well.
        QVERIFY(continuaciones >= 1 && continuaciones <= 24);
        QVERIFY(unida.startsWith("If InStr("));
        QVERIFY(unida.endsWith(", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then"));
        // The literal is what lies between the head and the tail checked above; 9 is the length of
        // "If InStr(".
        const QString literal =
            unida.mid(9, unida.size() - 9 - QString(", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then").size());
        // The expected side is wrapped in an optional to match the reader's result, so a literal
        // it cannot read fails as a difference. The comparison is with the set's own characters,
        // after the code page has been applied, and not with the text it was built from.
        QCOMPARE(pruebas::LeerLiteralVB(literal), std::optional<QString>(conjunto.caracteres()));
    }
    // Short ones keep their one line, byte for byte.
    PedidoGeneracion corto;
    corto.sNombre = "txtA";
    // The first five control codes, 1 to 5, are enough to bring in Chr pieces and ampersands while
    // the line stays far below the limit.
    corto.sAceptados = ConjuntoAceptado("ab" + controles.left(5)).literal();
    QVERIFY(GenerarCodigo(corto).contains("    If InStr(" + corto.sAceptados +
                                          ", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then\r\n"));
}

// The paste backstop: KeyPress lets the editing keys through, and a Change handler cleans in
// one pass what arrives without a key, keeping the caret and showing the message once. Not
// for the read-only mode.
void TstGenerarCodigo::respaldoDeLoPegado() {
    PedidoGeneracion p;
    p.sNombre = "txtDato";
    p.sAceptados = "\"1234567890\"";
    p.bMensaje = true;
    p.bArreglo = true;
    // Raises the filter's bound from 8 to 31, so that Ctrl+V, which arrives as 22, reaches the box
    // and Change can clean the result.
    p.bFiltrarPegado = true;
    // Assigning Text raises Change again, and the Static flag makes that inner run leave at once.
    // lQuitados counts the characters dropped before the caret: with "1a2b" and the caret at 4,
    // sLimpio becomes "12", two are dropped, and the caret is set to 4 - 2 = 2. Without that
    // correction it would point past the kept text.
    const QString esperado = QString::fromUtf16(
        u"'///////////////////////////////////Quertix: txtDato//////////////////////////////\r\n"
        u"Private Sub txtDato_KeyPress(Index As Integer, KeyAscii As Integer)\r\n"
        u"    If InStr(\"1234567890\", Chr(KeyAscii)) = 0 And KeyAscii > 31 Then\r\n"
        u"        MsgBox \"El caracter digitado no es v\u00e1lido.\", vbExclamation,\"Atenci\u00f3n\"\r\n"
        u"        KeyAscii = 0\r\n"
        u"    End If\r\n"
        u"End Sub\r\n"
        u"Private Sub txtDato_Change(Index As Integer)\r\n"
        u"    ' Lo pegado y lo que se asigna desde el c\u00f3digo pasan por el mismo filtro.\r\n"
        u"    Static bLimpiando As Boolean\r\n"
        u"    Dim sTexto As String\r\n"
        u"    Dim sLimpio As String\r\n"
        u"    Dim sCaracter As String\r\n"
        u"    Dim lPosicion As Long\r\n"
        u"    Dim lQuitados As Long\r\n"
        u"    Dim i As Long\r\n"
        u"    If bLimpiando Then Exit Sub\r\n"
        u"    sTexto = txtDato(Index).Text\r\n"
        u"    lPosicion = txtDato(Index).SelStart\r\n"
        u"    For i = 1 To Len(sTexto)\r\n"
        u"        sCaracter = Mid$(sTexto, i, 1)\r\n"
        u"        If InStr(\"1234567890\", sCaracter) > 0 Then\r\n"
        u"            sLimpio = sLimpio & sCaracter\r\n"
        u"        ElseIf i <= lPosicion Then\r\n"
        u"            lQuitados = lQuitados + 1\r\n"
        u"        End If\r\n"
        u"    Next i\r\n"
        u"    If Len(sLimpio) < Len(sTexto) Then\r\n"
        u"        bLimpiando = True\r\n"
        u"        txtDato(Index).Text = sLimpio\r\n"
        u"        txtDato(Index).SelStart = lPosicion - lQuitados\r\n"
        u"        bLimpiando = False\r\n"
        u"        MsgBox \"Se quitaron los caracteres no v\u00e1lidos.\", vbExclamation,\"Atenci\u00f3n\"\r\n"
        u"    End If\r\n"
        u"End Sub");
    QCOMPARE(GenerarCodigo(p), esperado);
    // The request still asks for the paste filter; the read-only mode must win over it.
    p.bSoloLectura = true;
    QVERIFY(!GenerarCodigo(p).contains("_Change("));
}

// "Número bien formado": either separator key becomes the system's, before the set is asked;
// then the minus only first, nothing before it, and no more decimals than asked.
void TstGenerarCodigo::numeroBienFormado() {
    PedidoGeneracion p;
    p.sNombre = "txtImporte";
    // The literal holds the comma and the minus, and bConSeparador and bConSigno below say the
    // same. The caller has to keep them in agreement.
    p.sAceptados = "\"1234567890,-\"";
    p.bNumeroBienFormado = true;
    p.iDecimales = 2;
    p.bConSeparador = true;
    p.bConSigno = true;
    p.bMensaje = true;
    // sAntes and sDespues are the text around the selection, which the key would replace.
    // CStr(0.5) shows the system's separator as its second character. Codes 44 and 46 are tested
    // before the set, so the point key works although the set has just the comma. The decimals are
    // counted from the separator: with "1.23" and the caret at the end, 4 - 2 + 0 >= 2 refuses
    // another digit. Control keys skip that test. Several branches can drop a key, so the message
    // waits for one check at the end.
    const QString esperado = QString::fromUtf16(
        u"'///////////////////////////////////Quertix: txtImporte//////////////////////////////\r\n"
        u"Private Sub txtImporte_KeyPress(KeyAscii As Integer)\r\n"
        u"    Dim sAntes As String\r\n"
        u"    Dim sDespues As String\r\n"
        u"    Dim sSeparador As String\r\n"
        u"    Dim lSeparador As Long\r\n"
        u"    ' Un n\u00famero bien formado: el signo al principio, un separador decimal y hasta 2 decimales.\r\n"
        u"    sAntes = Left$(txtImporte.Text, txtImporte.SelStart)\r\n"
        u"    sDespues = Mid$(txtImporte.Text, txtImporte.SelStart + txtImporte.SelLength + 1)\r\n"
        u"    sSeparador = Mid$(CStr(0.5), 2, 1)\r\n"
        u"    lSeparador = InStr(sAntes, sSeparador)\r\n"
        u"    If KeyAscii = 44 Or KeyAscii = 46 Then\r\n"
        u"        If InStr(sAntes & sDespues, sSeparador) > 0 Or Left$(sDespues, 1) = \"-\" Then\r\n"
        u"            KeyAscii = 0\r\n"
        u"        Else\r\n"
        u"            KeyAscii = Asc(sSeparador)\r\n"
        u"        End If\r\n"
        u"    ElseIf InStr(\"1234567890,-\", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then\r\n"
        u"        KeyAscii = 0\r\n"
        u"    ElseIf KeyAscii = 45 Then\r\n"
        u"        If Len(sAntes) > 0 Or InStr(sDespues, \"-\") > 0 Then KeyAscii = 0\r\n"
        u"    ElseIf KeyAscii > 31 And Left$(sDespues, 1) = \"-\" Then\r\n"
        u"        KeyAscii = 0\r\n"
        u"    ElseIf KeyAscii > 31 And lSeparador > 0 And Len(sAntes) - lSeparador + Len(sDespues) >= 2 Then\r\n"
        u"        KeyAscii = 0\r\n"
        u"    End If\r\n"
        u"    If KeyAscii = 0 Then MsgBox \"El caracter digitado no es v\u00e1lido.\", "
        u"vbExclamation,\"Atenci\u00f3n\"\r\n"
        u"End Sub");
    QCOMPARE(GenerarCodigo(p), esperado);
}

// Like the other test program, this one runs without an application object, since it works on text
// alone.
QTEST_APPLESS_MAIN(TstGenerarCodigo)
#include "tst_generar_codigo.moc"
