/*
 * Writes the Visual Basic handlers for one TextBox and, in the other direction, lists the
 * procedures some Visual Basic text declares. The writer builds its text line by line through a
 * small collector that handles indentation and line breaks, and the request's flags choose the
 * branches. The reader works a line at a time and looks only at the leading words of each
 * declaration, so it parses no bodies or parameters.
 */
#include "generator/GenerarCodigo.h"

namespace quertix {
namespace {

class Lineas {
public:
    void agregar(int sangria, const QString& texto) {
        // The break goes before a line, not after it, which leaves the finished text without one
        // at its end.
        if (!m_texto.isEmpty())
            m_texto += QLatin1String("\r\n");
        m_texto += QString(sangria * 4, QLatin1Char(' '));
        m_texto += texto;
    }
    QString texto() const { return m_texto; }

private:
    QString m_texto;
};

// Quotes inside the text are not doubled, so it must hold none.
QString Comillas(const QString& texto) { return QLatin1Char('"') + texto + QLatin1Char('"'); }

QString Mensaje(const QString& texto) {
    return QLatin1String("MsgBox ") + Comillas(texto) + QLatin1String(", vbExclamation,") +
           Comillas(QString::fromUtf16(u"Atenci\u00F3n"));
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
    // Undoes the lock the MouseDown handler below sets on a right click: the next key makes the
    // box editable again.
    if (p.bNoCopiarPegar)
        l.agregar(1, caja + QLatin1String(".Locked = False"));
    // Enter moves the focus and skips the filter, so 13 need not be in the accepted set.
    if (conEnter) {
        l.agregar(1, QStringLiteral("If KeyAscii = 13 then"));
        l.agregar(2, t + QLatin1String(".SetFocus"));
        l.agregar(1, QStringLiteral("Else"));
    }
    if (!p.bSoloLectura) {
        // Visual Basic evaluates both comparisons before And. Codes up to 8 therefore pass even
        // when InStr finds nothing, which keeps Backspace working. With an Enter branch base is 1,
        // so this line starts at 8 spaces instead of 4.
        l.agregar(base + 1, QLatin1String("If InStr(") + p.sAceptados +
                                QLatin1String(", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then"));
        if (p.bMensaje)
            l.agregar(base + 2, Mensaje(QString::fromUtf16(u"El caracter digitado no es v\u00E1lido.")));
        l.agregar(base + 2, QStringLiteral("KeyAscii = 0"));
        l.agregar(base + 1, QStringLiteral("End If"));
    } else {
        if (p.bMensaje)
            l.agregar(base + 1, Mensaje(QStringLiteral("El TextBox no acepta el ingreso de datos")));
        l.agregar(base + 1, QStringLiteral("KeyAscii = 0"));
    }
    if (conEnter)
        l.agregar(1, QStringLiteral("End If"));
    l.agregar(0, QStringLiteral("End Sub"));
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

// Names come in text order and repeats are kept: a property with Get and Let gives its name twice.
QStringList ProcedimientosDelCodigo(const QString& codigo) {
    QStringList nombres;
    QString pendiente; // a declaration continued with " _"
    for (QStringView linea : QStringView(codigo).split(QLatin1Char('\n'))) {
        // Splitting at LF leaves the CR of a CR LF break on the line; trimming removes it, so the
        // " _" test below sees the true end.
        QString l = linea.trimmed().toString();
        if (!pendiente.isEmpty()) {
            l = pendiente + QLatin1Char(' ') + l;
            pendiente.clear();
        }
        // The joined line is tested again, so a declaration may span several lines. One still
        // pending when the text ends is dropped.
        if (l.endsWith(QLatin1String(" _"))) {
            pendiente = l.chopped(2);
            continue;
        }
        QStringList palabras = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Scope and Static come first, in any order Visual Basic takes them.
        while (!palabras.isEmpty()) {
            const QString p = palabras.first().toLower();
            if (p != QLatin1String("private") && p != QLatin1String("public") && p != QLatin1String("friend") &&
                p != QLatin1String("static"))
                break;
            palabras.removeFirst();
        }
        if (palabras.size() < 2)
            continue;
        const QString clase = palabras.first().toLower();
        int donde = 1;
        if (clase == QLatin1String("property")) {
            const QString acceso = palabras.at(1).toLower();
            if (acceso != QLatin1String("get") && acceso != QLatin1String("let") && acceso != QLatin1String("set"))
                continue;
            // In "Property Get Total()" the name is the third word, one later than in "Sub" or
            // "Function".
            donde = 2;
        } else if (clase != QLatin1String("sub") && clase != QLatin1String("function")) {
            // "End Sub" leaves here, since its first word is "end"; so do comments and statements.
            continue;
        }
        if (donde >= palabras.size())
            continue;
        QString nombre = palabras.at(donde);
        // Words split at spaces only, so "txt_KeyPress(KeyAscii" arrives whole and is cut to
        // "txt_KeyPress". This must precede the type character step, which looks at the last
        // character: "Total$()" becomes "Total$", then "Total".
        const qsizetype parentesis = nombre.indexOf(QLatin1Char('('));
        if (parentesis >= 0)
            nombre.truncate(parentesis);
        // A type character closes a function's name: "Total$".
        while (!nombre.isEmpty() && QStringLiteral("%&!#@$").contains(nombre.back()))
            nombre.chop(1);
        if (!nombre.isEmpty())
            nombres.append(nombre);
    }
    return nombres;
}

} // namespace quertix
