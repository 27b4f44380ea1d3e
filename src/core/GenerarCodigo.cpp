#include "core/GenerarCodigo.h"

namespace quertix {
namespace {

class Lineas {
public:
    void agregar(int sangria, const QString& texto) {
        if (!m_texto.isEmpty())
            m_texto += QLatin1String("\r\n");
        m_texto += QString(sangria * 4, QLatin1Char(' '));
        m_texto += texto;
    }
    QString texto() const { return m_texto; }

private:
    QString m_texto;
};

QString Comillas(const QString& texto) {
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// Visual Basic refuses a source line longer than this.
constexpr qsizetype kLineaMaxima = 1023;
// How much of the literal goes on one line when it must be split: room is left for the
// indentation, the " & _" at the end and the rest of the statement on the last line.
constexpr qsizetype kTramoLiteral = 900;

// The terms of a literal as ConjuntoAceptado writes it ("..." and Chr(n) joined with " & "),
// a quoted term longer than kTramoLiteral cut in several, never between the two quotes that
// stand for one.
QStringList TerminosDe(const QString& literal) {
    QStringList terminos;
    qsizetype i = 0;
    while (i < literal.size()) {
        if (literal.at(i) == QLatin1Char('"')) {
            QString tramo;
            ++i;
            for (; i < literal.size(); ++i) {
                if (literal.at(i) == QLatin1Char('"')) {
                    if (i + 1 < literal.size() && literal.at(i + 1) == QLatin1Char('"')) {
                        tramo += QLatin1String("\"\"");
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                tramo += literal.at(i);
                if (tramo.size() >= kTramoLiteral) {
                    terminos.append(Comillas(tramo));
                    tramo.clear();
                }
            }
            if (!tramo.isEmpty() || terminos.isEmpty())
                terminos.append(Comillas(tramo));
        } else {
            const qsizetype fin = literal.indexOf(QLatin1Char(')'), i);
            const qsizetype hasta = fin < 0 ? literal.size() : fin + 1;
            terminos.append(literal.mid(i, hasta - i));
            i = hasta;
        }
        if (literal.mid(i, 3) == QLatin1String(" & "))
            i += 3;
    }
    return terminos;
}

// The lines of "If InStr(literal, Chr(KeyAscii)) = 0 And ... Then" at `sangria`. On one line
// whenever it fits, as always; a literal too long for one line (a manual set of many control
// characters) goes on as many as it needs, joined with " & _", each well within the limit.
QStringList LineasDelFiltro(const QString& literal, const QString& resto, int sangria,
                            const QString& prefijo = QStringLiteral("If ")) {
    const QString entera = prefijo + QLatin1String("InStr(") + literal + resto;
    if (sangria * 4 + entera.size() <= kLineaMaxima)
        return {entera};
    QStringList lineas;
    QString actual = prefijo + QLatin1String("InStr(");
    bool vacia = true; // no term on this line yet
    for (const QString& t : TerminosDe(literal)) {
        if (!vacia && actual.size() + 3 + t.size() > kTramoLiteral) {
            lineas.append(actual + QLatin1String(" & _"));
            actual = QString(4, QLatin1Char(' ')); // a continued line sits one step in
            vacia = true;
        }
        if (!vacia)
            actual += QLatin1String(" & ");
        actual += t;
        vacia = false;
    }
    lineas.append(actual + resto);
    return lineas;
}

QString Mensaje(const QString& texto) {
    return QLatin1String("MsgBox ") + Comillas(texto) + QLatin1String(", vbExclamation,") +
           Comillas(QString::fromUtf16(u"Atenci\u00F3n"));
}

// KeyPress's filter when it also keeps a number well formed, judged on the text the key would
// leave: what stands before the selection it replaces and what stands after it. "." and ","
// are taken for the separator before the set is asked, so that either key gives the one of
// the system the form runs on (CDbl then reads the value back).
void EscribirNumeroBienFormado(Lineas& l, const PedidoGeneracion& p, const QString& caja, int s,
                               const QString& restoFiltro) {
    l.agregar(s, QStringLiteral("' Un n\u00FAmero bien formado: el signo al principio, un separador decimal") +
                     (p.iDecimales > 0 && p.bConSeparador
                          ? QStringLiteral(" y hasta ") + QString::number(p.iDecimales) +
                                (p.iDecimales == 1 ? QStringLiteral(" decimal.") : QStringLiteral(" decimales."))
                          : QStringLiteral(".")));
    l.agregar(s,
              QLatin1String("sAntes = Left$(") + caja + QLatin1String(".Text, ") + caja + QLatin1String(".SelStart)"));
    l.agregar(s, QLatin1String("sDespues = Mid$(") + caja + QLatin1String(".Text, ") + caja +
                     QLatin1String(".SelStart + ") + caja + QLatin1String(".SelLength + 1)"));
    l.agregar(s, QStringLiteral("sSeparador = Mid$(CStr(0.5), 2, 1)"));
    l.agregar(s, QStringLiteral("lSeparador = InStr(sAntes, sSeparador)"));
    QString entrada = QStringLiteral("If ");
    if (p.bConSeparador) {
        l.agregar(s, QStringLiteral("If KeyAscii = 44 Or KeyAscii = 46 Then"));
        l.agregar(s + 1,
                  QStringLiteral("If InStr(sAntes & sDespues, sSeparador) > 0 Or Left$(sDespues, 1) = \"-\" Then"));
        l.agregar(s + 2, QStringLiteral("KeyAscii = 0"));
        l.agregar(s + 1, QStringLiteral("Else"));
        l.agregar(s + 2, QStringLiteral("KeyAscii = Asc(sSeparador)"));
        l.agregar(s + 1, QStringLiteral("End If"));
        entrada = QStringLiteral("ElseIf ");
    }
    for (const QString& linea : LineasDelFiltro(p.sAceptados, restoFiltro, s, entrada))
        l.agregar(s, linea);
    l.agregar(s + 1, QStringLiteral("KeyAscii = 0"));
    if (p.bConSigno) {
        l.agregar(s, QStringLiteral("ElseIf KeyAscii = 45 Then"));
        l.agregar(s + 1, QStringLiteral("If Len(sAntes) > 0 Or InStr(sDespues, \"-\") > 0 Then KeyAscii = 0"));
    }
    // Nothing goes in front of the minus.
    l.agregar(s, QStringLiteral("ElseIf KeyAscii > 31 And Left$(sDespues, 1) = \"-\" Then"));
    l.agregar(s + 1, QStringLiteral("KeyAscii = 0"));
    if (p.bConSeparador && p.iDecimales > 0) {
        l.agregar(s, QStringLiteral(
                         "ElseIf KeyAscii > 31 And lSeparador > 0 And Len(sAntes) - lSeparador + Len(sDespues) >= ") +
                         QString::number(p.iDecimales) + QStringLiteral(" Then"));
        l.agregar(s + 1, QStringLiteral("KeyAscii = 0"));
    }
    l.agregar(s, QStringLiteral("End If"));
    if (p.bMensaje)
        l.agregar(s, QStringLiteral("If KeyAscii = 0 Then ") +
                         Mensaje(QString::fromUtf16(u"El caracter digitado no es v\u00E1lido.")));
}

// The paste backstop: a Change handler after KeyPress that cleans whatever reached the box
// without a key.
void EscribirRespaldo(Lineas& l, const PedidoGeneracion& p, const QString& caja) {
    // One pass over the text; the caret moves left by what was taken out before it; the
    // assignment fires Change again, which the static flag lets through untouched.
    l.agregar(0, QLatin1String("Private Sub ") + p.sNombre + QLatin1String("_Change(") +
                     (p.bArreglo ? QStringLiteral("Index As Integer") : QString()) + QLatin1Char(')'));
    l.agregar(1, QStringLiteral("' Lo pegado y lo que se asigna desde el c\u00F3digo pasan por el mismo filtro."));
    l.agregar(1, QStringLiteral("Static bLimpiando As Boolean"));
    l.agregar(1, QStringLiteral("Dim sTexto As String"));
    l.agregar(1, QStringLiteral("Dim sLimpio As String"));
    l.agregar(1, QStringLiteral("Dim sCaracter As String"));
    l.agregar(1, QStringLiteral("Dim lPosicion As Long"));
    l.agregar(1, QStringLiteral("Dim lQuitados As Long"));
    l.agregar(1, QStringLiteral("Dim i As Long"));
    // With the number shape kept, the last well-formed text of each box comes back when a
    // paste breaks the shape; an array keeps one per member.
    const bool numero = p.bNumeroBienFormado;
    const QString ultimo = p.bArreglo ? QStringLiteral("sUltimo(Index)") : QStringLiteral("sUltimo");
    if (numero) {
        l.agregar(1, p.bArreglo ? QStringLiteral("Static sUltimo(0 To 32767) As String")
                                : QStringLiteral("Static sUltimo As String"));
        l.agregar(1, QStringLiteral("Dim lSeparadores As Long"));
        l.agregar(1, QStringLiteral("Dim lSeparador As Long"));
        l.agregar(1, QStringLiteral("Dim bRoto As Boolean"));
        if (p.bConSeparador)
            l.agregar(1, QStringLiteral("Dim sSeparador As String"));
    }
    l.agregar(1, QStringLiteral("If bLimpiando Then Exit Sub"));
    l.agregar(1, QLatin1String("sTexto = ") + caja + QLatin1String(".Text"));
    l.agregar(1, QLatin1String("lPosicion = ") + caja + QLatin1String(".SelStart"));
    // The system's separator is what KeyPress puts in, even when the set names the other.
    const bool conSeparador = numero && p.bConSeparador;
    if (conSeparador)
        l.agregar(1, QStringLiteral("sSeparador = Mid$(CStr(0.5), 2, 1)"));
    l.agregar(1, QStringLiteral("For i = 1 To Len(sTexto)"));
    l.agregar(2, QStringLiteral("sCaracter = Mid$(sTexto, i, 1)"));
    for (const QString& linea :
         LineasDelFiltro(p.sAceptados,
                         conSeparador ? QStringLiteral(", sCaracter) > 0 Or sCaracter = sSeparador Then")
                                      : QStringLiteral(", sCaracter) > 0 Then"),
                         2))
        l.agregar(2, linea);
    l.agregar(3, QStringLiteral("sLimpio = sLimpio & sCaracter"));
    if (numero && (p.bConSeparador || p.bConSigno)) {
        QString entrada = QStringLiteral("If ");
        if (p.bConSeparador) {
            l.agregar(3, QStringLiteral("If sCaracter = \".\" Or sCaracter = \",\" Then"));
            l.agregar(4, QStringLiteral("lSeparadores = lSeparadores + 1"));
            l.agregar(4, QStringLiteral("If lSeparador = 0 Then lSeparador = Len(sLimpio)"));
            entrada = QStringLiteral("ElseIf ");
        }
        if (p.bConSigno) {
            l.agregar(3, entrada + QStringLiteral("sCaracter = \"-\" And Len(sLimpio) > 1 Then"));
            l.agregar(4, QStringLiteral("bRoto = True"));
        }
        l.agregar(3, QStringLiteral("End If"));
    }
    l.agregar(2, QStringLiteral("ElseIf i <= lPosicion Then"));
    l.agregar(3, QStringLiteral("lQuitados = lQuitados + 1"));
    l.agregar(2, QStringLiteral("End If"));
    l.agregar(1, QStringLiteral("Next i"));
    // The box given a text from here: the flag keeps the Change this fires from cleaning it
    // again, and the caret goes where asked.
    const auto reponer = [&](const QString& texto, const QString& posicion, const QString& mensaje) {
        l.agregar(2, QStringLiteral("bLimpiando = True"));
        l.agregar(2, caja + QLatin1String(".Text = ") + texto);
        l.agregar(2, caja + QLatin1String(".SelStart = ") + posicion);
        l.agregar(2, QStringLiteral("bLimpiando = False"));
        if (p.bMensaje)
            l.agregar(2, Mensaje(mensaje));
    };
    if (numero) {
        l.agregar(1, QStringLiteral("If lSeparadores > 1 Then bRoto = True"));
        if (p.bConSeparador && p.iDecimales > 0)
            l.agregar(1, QStringLiteral("If lSeparador > 0 And Len(sLimpio) - lSeparador > ") +
                             QString::number(p.iDecimales) + QStringLiteral(" Then bRoto = True"));
        l.agregar(1, QStringLiteral("If bRoto Then"));
        reponer(ultimo, QLatin1String("Len(") + ultimo + QLatin1Char(')'),
                QString::fromUtf16(u"El texto no es un n\u00FAmero v\u00E1lido."));
        l.agregar(2, QStringLiteral("Exit Sub"));
        l.agregar(1, QStringLiteral("End If"));
    }
    l.agregar(1, QStringLiteral("If Len(sLimpio) < Len(sTexto) Then"));
    reponer(QStringLiteral("sLimpio"), QStringLiteral("lPosicion - lQuitados"),
            QString::fromUtf16(u"Se quitaron los caracteres no v\u00E1lidos."));
    l.agregar(1, QStringLiteral("End If"));
    if (numero)
        l.agregar(1, ultimo + QLatin1String(" = sLimpio"));
    l.agregar(0, QStringLiteral("End Sub"));
}

} // namespace

QString GenerarCodigo(const PedidoGeneracion& p) {
    const QString& n = p.sNombre;
    // The box itself where the body names it, and what its events take before their own
    // parameters: Visual Basic refuses an array's handler without the Index.
    const QString caja = p.bArreglo ? n + QLatin1String("(Index)") : n;
    const QString indice = p.bArreglo ? QStringLiteral("Index As Integer, ") : QString();
    const QString& t = p.sControlEnter;
    const bool conEnter = !t.isEmpty();
    const int base = conEnter ? 1 : 0; // the Enter branch pushes the body one unit right

    Lineas l;
    l.agregar(0, QLatin1String("'///////////////////////////////////Quertix: ") + n +
                     QLatin1String("//////////////////////////////"));
    l.agregar(0, QLatin1String("Private Sub ") + n + QLatin1String("_KeyPress(") + indice +
                     QLatin1String("KeyAscii As Integer)"));
    const bool numero = p.bNumeroBienFormado && !p.bSoloLectura;
    if (numero) {
        l.agregar(1, QStringLiteral("Dim sAntes As String"));
        l.agregar(1, QStringLiteral("Dim sDespues As String"));
        l.agregar(1, QStringLiteral("Dim sSeparador As String"));
        l.agregar(1, QStringLiteral("Dim lSeparador As Long"));
    }
    if (p.bNoCopiarPegar)
        l.agregar(1, caja + QLatin1String(".Locked = False"));
    if (conEnter) {
        l.agregar(1, QStringLiteral("If KeyAscii = 13 then"));
        l.agregar(2, t + QLatin1String(".SetFocus"));
        l.agregar(1, QStringLiteral("Else"));
    }
    if (!p.bSoloLectura) {
        const bool respaldo = p.bFiltrarPegado;
        const QString resto = respaldo ? QStringLiteral(", Chr(KeyAscii)) = 0 And KeyAscii > 31 Then")
                                       : QStringLiteral(", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then");
        if (numero) {
            EscribirNumeroBienFormado(l, p, caja, base + 1, resto);
        } else {
            for (const QString& linea : LineasDelFiltro(p.sAceptados, resto, base + 1))
                l.agregar(base + 1, linea);
            if (p.bMensaje)
                l.agregar(base + 2, Mensaje(QString::fromUtf16(u"El caracter digitado no es v\u00E1lido.")));
            l.agregar(base + 2, QStringLiteral("KeyAscii = 0"));
            l.agregar(base + 1, QStringLiteral("End If"));
        }
    } else {
        if (p.bMensaje)
            l.agregar(base + 1, Mensaje(QStringLiteral("El TextBox no acepta el ingreso de datos")));
        l.agregar(base + 1, QStringLiteral("KeyAscii = 0"));
    }
    if (conEnter)
        l.agregar(1, QStringLiteral("End If"));
    l.agregar(0, QStringLiteral("End Sub"));
    if (p.bFiltrarPegado && !p.bSoloLectura)
        EscribirRespaldo(l, p, caja);
    if (p.bNoCopiarPegar) {
        l.agregar(0, QLatin1String("Private Sub ") + n + QLatin1String("_MouseDown(") + indice +
                         QLatin1String("Button As Integer, Shift As Integer, X As Single, Y As Single)"));
        l.agregar(1, QStringLiteral("If Button = 2 then"));
        l.agregar(2, caja + QLatin1String(".Locked = True"));
        l.agregar(1, QStringLiteral("End If"));
        l.agregar(0, QStringLiteral("End Sub"));
    }
    return l.texto();
}

} // namespace quertix
