/*
 * Reads the expressions of one line by recursive descent, working over a cursor, m_p, that the
 * statement reader shares. nivel goes down through the binary operators to unario and primario,
 * which build the leaves: literals, calls, variables and controls. An expression ends at the first
 * token it has no use for and leaves it there, so whoever asked for it must go on to check a
 * keyword, a sign or the end of the line. Whatever does not fit throws a Fallo through fallar.
 * Reading is not free of effects: an undeclared name may be added to the locals of the current
 * procedure.
 */
#include "support/vb/Lector.h"

#include "support/vb/Lenguaje.h"

namespace quertix::pruebas::vb {

// The walk over a line's tokens, and the expressions.

void Lector::abrir(const Linea& l) {
    // Keeps pointers into the line, so the list of lines must not change while it is open. m_i
    // stays where it is: moving to the next line is up to the caller.
    m_linea = &l;
    m_t = &l.tokens;
    m_p = 0;
}

const Token& Lector::ver(size_t k) const {
    // Past the end there is an empty sign, which matches no keyword or operator, so callers can
    // look ahead without asking hay() first.
    static const Token nada{Clase::Signo, {}, {}, {}};
    return m_p + k < m_t->size() ? (*m_t)[m_p + k] : nada;
}

bool Lector::es(const char* clave, size_t k) const {
    return ver(k).clase == Clase::Nombre && ver(k).clave == QLatin1String(clave);
}

bool Lector::esSigno(const char* s, size_t k) const {
    return ver(k).clase == Clase::Signo && ver(k).texto == QLatin1String(s);
}

const Token& Lector::tomar() {
    if (!hay())
        fallar(QStringLiteral("la línea termina antes de tiempo"));
    // The reference points into the line's own tokens and stays good as the cursor moves on;
    // primario and control rely on that for their messages.
    return (*m_t)[m_p++];
}

void Lector::esperar(const char* clave) {
    if (!es(clave))
        fallar(QStringLiteral("se esperaba %1").arg(QLatin1String(clave)));
    tomar();
}

void Lector::esperarSigno(const char* s) {
    if (!esSigno(s))
        fallar(QStringLiteral("se esperaba %1").arg(QLatin1String(s)));
    tomar();
}

void Lector::finDeLinea() const {
    if (hay())
        fallar(QStringLiteral("algo que el modelo no lee en «%1»").arg(ver().texto));
}

// The line at m_i begins with these words.
bool Lector::empieza(std::initializer_list<const char*> palabras) const {
    if (m_i >= m_lineas.size())
        return false;
    // Looks at the line itself, not at the open one, so it works before abrir. Words after the
    // prefix are not looked at; whoever takes the closing line checks them with finDeLinea.
    const auto& t = m_lineas[m_i].tokens;
    size_t k = 0;
    for (const char* p : palabras) {
        if (k >= t.size() || t[k].clase != Clase::Nombre || t[k].clave != QLatin1String(p))
            return false;
        ++k;
    }
    return true;
}

// The binary operators by the language's precedence, loosest first; Not stands between And
// and the comparisons. Xor, Eqv, Imp, Like, Is and ^ are not here: an expression stops
// before them and the line is refused.
ExprP Lector::nivel(size_t n) {
    // The empty row holds the place of Not. The row number is the argument of nivel, so moving a
    // row changes what binds tighter.
    static const std::vector<QStringList> niveles = {
        {"or"}, {"and"}, {}, {"=", "<>", "<", ">", "<=", ">="}, {"&"}, {"+", "-"}, {"mod"}, {"\\"}, {"*", "/"}};
    if (n == niveles.size())
        return unario();
    if (niveles[n].isEmpty()) {
        if (!es("not"))
            return nivel(n + 1);
        tomar();
        auto e = std::make_unique<Expr>();
        e->k = Expr::K::Unario;
        e->nombre = QStringLiteral("not");
        // The same level again, so that "Not Not a" reads. As the comparisons lie below, "Not a =
        // b" is Not (a = b).
        e->args.push_back(nivel(n));
        return e;
    }
    ExprP a = nivel(n + 1);
    // A literal is ruled out by its class, whatever its clave holds, so a string is not taken for
    // an operator.
    while (ver().clase != Clase::Texto && ver().clase != Clase::Numero && niveles[n].contains(ver().clave)) {
        auto e = std::make_unique<Expr>();
        e->k = Expr::K::Binario;
        e->nombre = tomar().clave;
        e->args.push_back(std::move(a));
        e->args.push_back(nivel(n + 1));
        // What has been read becomes the left operand of the next operator, so equal precedence
        // groups from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3.
        a = std::move(e);
    }
    return a;
}

ExprP Lector::unario() {
    if (esSigno("-") || esSigno("+")) {
        const QString op = tomar().texto;
        auto e = std::make_unique<Expr>();
        e->k = Expr::K::Unario;
        e->nombre = op;
        // Calls itself, so signs can be chained. The sign takes its operand before any binary
        // operator does: "-a * b" is (-a) * b.
        e->args.push_back(unario());
        return e;
    }
    return primario(false);
}

ExprP Lector::primario(bool referencia) {
    auto e = std::make_unique<Expr>();
    const Token& t = tomar();
    // With `referencia`, the literal, parenthesis, constant and function cases are skipped, and
    // such tokens end in one of the refusals below.
    if (!referencia && (t.clase == Clase::Numero || t.clase == Clase::Texto)) {
        e->k = Expr::K::Literal;
        e->valor = t.valor;
        return e;
    }
    if (!referencia && t.clase == Clase::Signo && t.texto == QLatin1String("(")) {
        // Parentheses leave no node of their own: the inner tree takes the place of the empty one.
        e = nivel(0);
        esperarSigno(")");
        return e;
    }
    if (t.clase != Clase::Nombre)
        fallar(QStringLiteral("se esperaba una expresión en «%1»").arg(t.texto));
    if (!referencia && Constantes().contains(t.clave)) {
        e->k = Expr::K::Literal;
        e->valor = Constantes().value(t.clave);
        return e;
    }
    if (!referencia && Funciones().contains(t.clave)) {
        e->k = Expr::K::Funcion;
        e->nombre = t.clave;
        esperarSigno("(");
        // An unclosed list cannot loop for ever: at the end of the line either the comma or the
        // next argument throws. An empty argument, as in "(a,)", is refused too.
        while (!esSigno(")")) {
            if (!e->args.empty())
                esperarSigno(",");
            e->args.push_back(nivel(0));
        }
        tomar();
        const auto [menos, mas] = Funciones().value(t.clave);
        if (int(e->args.size()) < menos || int(e->args.size()) > mas)
            fallar(QStringLiteral("%1 con %2 argumentos").arg(t.texto).arg(e->args.size()));
        return e;
    }
    if (Reservada(t.clave))
        fallar(QStringLiteral("se esperaba una expresión en «%1»").arg(t.texto));
    if (esControl(t.clave))
        return control(t, referencia);
    // Reached just for assignments, since a value has already returned above.
    if (Funciones().contains(t.clave) || Constantes().contains(t.clave))
        fallar(QStringLiteral("no se puede asignar a ") + t.texto);
    // The refusals come before the insertion, so a name followed by "(" or "." is not declared by
    // mistake. Once a first use has put a name in the locals, a later Dim of it in that procedure
    // counts as a duplicate.
    if (!m_proc->locales.contains(t.clave) && !m_proc->estaticas.contains(t.clave) && !m_modulo.contains(t.clave)) {
        if (esSigno("("))
            fallar(QStringLiteral("una función o matriz que el modelo no conoce: ") + t.texto);
        if (esSigno("."))
            fallar(QStringLiteral("un objeto que el formulario no tiene: ") + t.texto);
        if (m_explicita)
            fallar(QStringLiteral("variable no definida: ") + t.texto);
        m_proc->locales.insert(t.clave, Declarado::Variant); // declared by its first use
    }
    if (m_proc->limites.contains(t.clave)) {
        if (!esSigno("("))
            fallar(QStringLiteral("una matriz sin su índice: ") + t.texto);
        tomar();
        e->k = Expr::K::Elemento;
        e->nombre = t.clave;
        // One index and no more: a comma fails at the closing parenthesis. Its value is not
        // compared with the bounds here.
        e->indice = nivel(0);
        esperarSigno(")");
        return e;
    }
    if (esSigno("(") || esSigno("."))
        fallar(QStringLiteral("una variable usada como objeto o matriz: ") + t.texto);
    e->k = Expr::K::Variable;
    e->nombre = t.clave;
    return e;
}

ExprP Lector::control(const Token& t, bool referencia) {
    auto e = std::make_unique<Expr>();
    e->k = Expr::K::Control;
    e->nombre = t.clave;
    // The index must be there exactly when the box belongs to a control array; the two refusals
    // below cover both mismatches.
    const bool caja = t.clave == m_caja;
    if (esSigno("(")) {
        if (!caja || !m_arreglo)
            fallar(QStringLiteral("un índice en un control que no es de una matriz: ") + t.texto);
        tomar();
        e->indice = nivel(0);
        esperarSigno(")");
    } else if (caja && m_arreglo) {
        fallar(QStringLiteral("un miembro de una matriz de controles sin su índice: ") + t.texto);
    }
    if (esSigno(".")) {
        tomar();
        const Token& p = tomar();
        e->propiedad = p.clave;
    } else if (caja) {
        e->propiedad = QStringLiteral("text"); // the TextBox's default property
    }
    static const QStringList propiedades = {"text", "selstart", "sellength", "locked"};
    if (e->propiedad == QLatin1String("setfocus")) {
        // Nothing may follow on the line, so in a one-line If a SetFocus cannot stand before Else.
        if (!referencia || hay())
            fallar(QStringLiteral("SetFocus donde el modelo no lo lee"));
    } else if (!caja && e->propiedad.isEmpty()) {
        fallar(QStringLiteral("el valor de un control que el modelo no conoce: ") + t.texto);
    } else if (!caja || !propiedades.contains(e->propiedad)) {
        // From here on, a Control node that is not a SetFocus is the text box with one of the four
        // properties.
        fallar(QStringLiteral("una propiedad que el modelo no conoce: %1.%2").arg(t.texto, e->propiedad));
    }
    return e;
}

} // namespace quertix::pruebas::vb
