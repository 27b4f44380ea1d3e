/*
 * Computes the value of an expression tree and runs the built-in functions. evaluar walks the tree
 * recursively; it reads variables and the state of the box itself, passes binary operators to
 * operar and most calls to funcion. operar settles concatenation, logic and comparison, and leaves
 * the rest to aritmetica, which picks the result type from its operands. Text is handled as bytes,
 * so lengths and positions count bytes. Errors leave through fallar or errorVB, which throw and so
 * never return to the expression being computed.
 */
#include "support/vb/Maquina.h"

#include "core/CodigoPagina.h"
#include "support/vb/Lenguaje.h"

#include <cmath>

namespace quertix::pruebas::vb {

// Expressions, operators and the built-in functions.

Valor Maquina::evaluar(const Expr& e, Marco& m, Procedimiento& p) {
    switch (e.k) {
    case Expr::K::Literal:
        return e.valor;
    case Expr::K::Variable:
        return variable(m, p, e.nombre).second;
    case Expr::K::Elemento: {
        const qint64 i = aEntero(evaluar(*e.indice, m, p));
        const Matriz& a = elementos(m, p, e.nombre, i);
        return a.valores.value(i, PorOmision(a.tipo));
    }
    case Expr::K::Control:
        comprobarIndice(e, m, p);
        if (e.propiedad == QLatin1String("text"))
            return Cadena(texto);
        if (e.propiedad == QLatin1String("selstart"))
            return Numero(selStart, Tipo::Largo);
        if (e.propiedad == QLatin1String("sellength"))
            return Numero(selLength, Tipo::Largo);
        return Booleano(locked);
    case Expr::K::Funcion: {
        std::vector<Valor> a;
        for (const auto& x : e.args)
            a.push_back(evaluar(*x, m, p));
        // cstr also needs to know whether its argument was written as a literal, which the value
        // alone doesn't tell, so it is called here and not through funcion.
        if (e.nombre == QLatin1String("cstr"))
            return cstr(a[0], e.args[0]->k == Expr::K::Literal);
        return funcion(e.nombre, a);
    }
    case Expr::K::Unario: {
        const Valor a = evaluar(*e.args[0], m, p);
        if (e.nombre == QLatin1String("not")) {
            // Not is logical on a Boolean but bitwise on a number: Not True gives False, while Not
            // 5 gives -6.
            if (a.tipo == Tipo::Booleano || a.tipo == Tipo::Vacio)
                return Booleano(a.n == 0);
            return Numero(~aEntero(a), a.tipo == Tipo::Entero ? Tipo::Entero : Tipo::Largo);
        }
        // The Integer 0 on the left has the lowest rank, so the operand on the right decides the
        // result type. The range check applies as well: negating the Integer -32768 is error 6.
        return aritmetica(e.nombre == QLatin1String("-") ? "neg" : "pos", Numero(0, Tipo::Entero), a);
    }
    case Expr::K::Binario:
        break;
    }
    // Both sides always: And and Or do not stop at the first operand.
    const Valor a = evaluar(*e.args[0], m, p);
    const Valor b = evaluar(*e.args[1], m, p);
    return operar(e.nombre, a, b);
}

Valor Maquina::operar(const QString& op, const Valor& a, const Valor& b) const {
    if (op == QLatin1String("&"))
        return Cadena(aCadena(a, "una concatenación") + aCadena(b, "una concatenación"));
    if (op == QLatin1String("and") || op == QLatin1String("or")) {
        const bool y = op == QLatin1String("and");
        if (a.tipo == Tipo::Cadena || b.tipo == Tipo::Cadena)
            errorVB(13, QStringLiteral("un texto en ") + op);
        // Two Booleans stay Boolean; any other pair works bit by bit on whole numbers, so 6 And 3
        // gives 2 and 4 And 3 gives 0.
        if (a.tipo == Tipo::Booleano && b.tipo == Tipo::Booleano)
            return Booleano(y ? (a.n && b.n) : (a.n || b.n));
        const qint64 x = aEntero(a), z = aEntero(b);
        const Tipo t = (a.tipo == Tipo::Largo || b.tipo == Tipo::Largo || a.tipo == Tipo::Real || b.tipo == Tipo::Real)
                           ? Tipo::Largo
                           : Tipo::Entero;
        return Numero(y ? (x & z) : (x | z), t);
    }
    static const QStringList comparaciones = {"=", "<>", "<", ">", "<=", ">="};
    if (comparaciones.contains(op)) {
        int c = 0;
        if (a.tipo == Tipo::Cadena || b.tipo == Tipo::Cadena) {
            if (!(a.tipo == Tipo::Cadena || a.tipo == Tipo::Vacio) ||
                !(b.tipo == Tipo::Cadena || b.tipo == Tipo::Vacio))
                fallar(QStringLiteral("una comparación de un texto con un número"));
            // Option Compare Binary: byte by byte.
            const QByteArray& x = a.s;
            const QByteArray& z = b.s;
            // Bytes are compared as unsigned, so é (233) sorts after z (122); a plain char could
            // be negative. If one text begins the other, c stays 0 and the shorter counts as less:
            // "ab" < "abc".
            for (qsizetype i = 0; c == 0 && i < qMin(x.size(), z.size()); ++i)
                c = int(uchar(x.at(i))) - int(uchar(z.at(i)));
            if (c == 0)
                c = x.size() < z.size() ? -1 : (x.size() > z.size() ? 1 : 0);
        } else {
            const double x = a.tipo == Tipo::Real ? a.r : double(a.n);
            const double z = b.tipo == Tipo::Real ? b.r : double(b.n);
            c = x < z ? -1 : (x > z ? 1 : 0);
        }
        return Booleano(op == QLatin1String("=")    ? c == 0
                        : op == QLatin1String("<>") ? c != 0
                        : op == QLatin1String("<")  ? c < 0
                        : op == QLatin1String(">")  ? c > 0
                        : op == QLatin1String("<=") ? c <= 0
                                                    : c >= 0);
    }
    if (op == QLatin1String("+") && a.tipo == Tipo::Cadena && b.tipo == Tipo::Cadena)
        return Cadena(a.s + b.s);
    return aritmetica(op, a, b);
}

Valor Maquina::aritmetica(const QString& op, const Valor& a, const Valor& b) const {
    if (!EsNumerico(a) || !EsNumerico(b))
        fallar(QStringLiteral("un texto en una operación aritmética (%1)").arg(op));
    // Ranks the operand types: Real 2, Largo 1, anything else 0. The higher rank decides the
    // result, so Integer with Long gives Long.
    auto rango = [](const Valor& v) { return v.tipo == Tipo::Real ? 2 : (v.tipo == Tipo::Largo ? 1 : 0); };
    const int r = qMax(rango(a), rango(b));
    if (op == QLatin1String("\\") || op == QLatin1String("mod")) {
        const qint64 x = aEntero(a), z = aEntero(b);
        if (z == 0)
            errorVB(11, op);
        const qint64 n = op == QLatin1String("mod") ? x % z : x / z;
        return Numero(n, r == 0 ? Tipo::Entero : Tipo::Largo);
    }
    // The / operator works in floating point even on two Integers: 7 / 2 gives 3.5. It needs its
    // own zero test because a double division would yield infinity or NaN without stopping.
    if (r == 2 || op == QLatin1String("/")) {
        const double x = a.tipo == Tipo::Real ? a.r : double(a.n);
        const double z = b.tipo == Tipo::Real ? b.r : double(b.n);
        if (op == QLatin1String("/") && z == 0)
            errorVB(11, op);
        const double v = op == QLatin1String("+")     ? x + z
                         : op == QLatin1String("-")   ? x - z
                         : op == QLatin1String("*")   ? x * z
                         : op == QLatin1String("/")   ? x / z
                         : op == QLatin1String("neg") ? -z
                                                      : z;
        return {Tipo::Real, 0, v, {}, {}};
    }
    // Computed in 64 bits, so the exact result of two 32-bit operands is there for the range
    // check: 30000 + 30000 as Integers gives 60000, above 32767, and raises error 6.
    const qint64 x = a.n, z = b.n;
    const qint64 n = op == QLatin1String("+")     ? x + z
                     : op == QLatin1String("-")   ? x - z
                     : op == QLatin1String("*")   ? x * z
                     : op == QLatin1String("neg") ? -z
                                                  : z;
    // An Integer result that leaves 16 bits overflows, whatever it is assigned to.
    const qint64 limite = r == 0 ? 32767 : 2147483647LL;
    if (n > limite || n < -limite - 1)
        errorVB(6, QString::number(n));
    return Numero(n, r == 0 ? Tipo::Entero : Tipo::Largo);
}

QByteArray Maquina::textoDe(const Valor& v, const QString& funcion) const {
    if (v.tipo != Tipo::Cadena && v.tipo != Tipo::Vacio)
        fallar(QStringLiteral("%1 de un número, que el modelo no convierte").arg(funcion));
    return v.s;
}

// Picks the function by its lower-case name and reads the arguments by position, so their count
// must already lie within the limits in Funciones(). A name that matches none of the tests is
// taken as MsgBox.
Valor Maquina::funcion(const QString& f, const std::vector<Valor>& a) {
    if (f == QLatin1String("chr") || f == QLatin1String("chr$")) {
        const qint64 n = aEntero(a[0]);
        // A Western code page has 256 characters; anything else is refused at run time.
        if (n < 0 || n > 255)
            errorVB(5, QStringLiteral("Chr(%1)").arg(n));
        return Cadena(QByteArray(1, char(n)));
    }
    if (f == QLatin1String("asc")) {
        const QByteArray s = textoDe(a[0], QStringLiteral("Asc"));
        if (s.isEmpty())
            errorVB(5, QStringLiteral("Asc(\"\")"));
        return Numero(uchar(s.at(0)), Tipo::Entero);
    }
    if (f == QLatin1String("len"))
        return Numero(textoDe(a[0], QStringLiteral("Len")).size(), Tipo::Largo);
    if (f == QLatin1String("instr")) {
        const bool conInicio = a.size() == 3;
        const qint64 inicio = conInicio ? aEntero(a[0]) : 1;
        if (inicio < 1)
            errorVB(5, QStringLiteral("InStr desde %1").arg(inicio));
        const QByteArray s = textoDe(a[conInicio ? 1 : 0], QStringLiteral("InStr"));
        const QByteArray t = textoDe(a[conInicio ? 2 : 1], QStringLiteral("InStr"));
        if (s.isEmpty() || inicio > s.size())
            return Numero(0, Tipo::Largo);
        if (t.isEmpty())
            return Numero(inicio, Tipo::Largo);
        // indexOf counts from 0 and gives -1 for no match, so adding 1 yields VB positions and 0.
        // InStr(3, "banana", "a") searches from index 2, finds index 3 and returns 4.
        return Numero(s.indexOf(t, inicio - 1) + 1, Tipo::Largo);
    }
    if (f.startsWith(QLatin1String("mid"))) {
        const QByteArray s = textoDe(a[0], QStringLiteral("Mid"));
        const qint64 inicio = aEntero(a[1]);
        const qint64 largo = a.size() == 3 ? aEntero(a[2]) : s.size();
        if (inicio < 1 || largo < 0)
            errorVB(5, QStringLiteral("Mid desde %1 con %2").arg(inicio).arg(largo));
        // A start past the end is cut to the size and gives an empty text; Mid("abc", 2) becomes
        // mid(1, 3) and gives "bc".
        return Cadena(s.mid(qMin<qint64>(inicio - 1, s.size()), largo));
    }
    if (f.startsWith(QLatin1String("left")) || f.startsWith(QLatin1String("right"))) {
        const QByteArray s = textoDe(a[0], QStringLiteral("Left o Right"));
        const qint64 n = aEntero(a[1]);
        if (n < 0)
            errorVB(5, QStringLiteral("un largo negativo"));
        return Cadena(f.startsWith(QLatin1String("left")) ? s.left(n) : s.right(n));
    }
    // MsgBox, also called as a function.
    MensajeVB m;
    m.texto = cp1252::decodificar(aCadena(a[0], "el texto de MsgBox"));
    m.botones = a.size() > 1 ? int(aEntero(a[1])) : 0;
    m.titulo = a.size() > 2 ? cp1252::decodificar(aCadena(a[2], "el título de MsgBox")) : QString();
    // The low three bits choose the button set, so 48 passes and 36 (32 + 4) is refused. The check
    // precedes the append, so a refused box is not recorded.
    if ((m.botones & 7) != 0)
        fallar(QStringLiteral("un MsgBox con botones a elegir: el modelo no sabe cuál se pulsa"));
    mensajes.append(m);
    return Numero(1, Tipo::Largo); // vbOK
}

// Accepts a reference without an index as it is. Otherwise the index must equal that of the form's
// box, or error 340 follows; formulario.indice must hold a value in that case.
void Maquina::comprobarIndice(const Expr& e, Marco& m, Procedimiento& p) {
    if (!e.indice)
        return;
    const qint64 i = aEntero(evaluar(*e.indice, m, p));
    if (i != *formulario.indice)
        errorVB(340, QStringLiteral("%1(%2)").arg(formulario.sCaja).arg(i));
}

} // namespace quertix::pruebas::vb
