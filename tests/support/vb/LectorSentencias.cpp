/*
 * Builds the procedures of a module in a single pass, line by line. leerModulo takes the options,
 * the module's variables and then each Sub; leerSub has its body read by leerBloque, which calls
 * leerSentencia, which in turn calls leerBloque for nested blocks. m_i moves past a line once that
 * line has been read whole, and a block leaves its closing line for the one that opened it.
 * m_proc, m_fors and m_dos tell the inner readers which procedure and which loops they are in. The
 * first thing that cannot be read throws a Fallo and ends the reading.
 */
#include "support/vb/Lector.h"

#include "support/vb/Lenguaje.h"

namespace quertix::pruebas::vb {

// The module, its declarations, its procedures and their statements.

Lector::Lector(std::vector<Linea>& lineas, const FormularioVB& f) : m_lineas(lineas) {
    // In lower case, like the keywords that a token's clave is compared with, so the case used in
    // the code does not matter.
    m_caja = f.sCaja.toLower();
    m_arreglo = f.indice.has_value();
    for (const QString& o : f.otrosControles)
        m_otros.insert(o.toLower(), o);
}

void Lector::leerModulo() {
    bool declaraciones = true;
    while (m_i < m_lineas.size()) {
        abrir(m_lineas[m_i]);
        if (es("option")) {
            tomar();
            // Explicit is the one option taken, and it must come before everything else, because
            // m_explicita decides how each later name is read.
            if (!declaraciones || !es("explicit") || m_procedimientos.size() || m_modulo.size())
                fallar(QStringLiteral("una instrucción Option que el modelo no lee aquí"));
            tomar();
            finDeLinea();
            m_explicita = true;
            ++m_i;
            continue;
        }
        declaraciones = false;
        bool alcance = es("private") || es("public");
        if (alcance)
            tomar();
        if (es("sub")) {
            leerSub();
            continue;
        }
        // Private or Public can stand in for Dim when a plain name follows; a name with neither is
        // refused below.
        if (es("dim") || (alcance && m_p < m_t->size() && ver().clase == Clase::Nombre && !Reservada(ver().clave))) {
            // Names are looked up while a body is being read, so a variable declared after it
            // would already have been taken there for an implicit local or refused.
            if (!m_procedimientos.empty())
                fallar(QStringLiteral("una declaración del módulo después de sus procedimientos"));
            if (es("dim"))
                tomar();
            // Without a place for bounds, arrays are refused at module level.
            leerDeclaraciones(m_modulo);
            ++m_i;
            continue;
        }
        fallar(QStringLiteral("algo que el modelo no lee fuera de un procedimiento"));
    }
}

Declarado Lector::leerTipo() {
    // No As means Variant, and that goes for each name by itself: in "Dim a, b As Integer" a is a
    // Variant.
    if (!es("as"))
        return Declarado::Variant;
    tomar();
    const auto t = TipoDeclarado(ver().clave);
    if (ver().clase != Clase::Nombre || !t)
        fallar(QStringLiteral("un tipo que el modelo no conoce: ") + ver().texto);
    tomar();
    if (esSigno("*"))
        fallar(QStringLiteral("una cadena de largo fijo"));
    return *t;
}

QString Lector::nombreNuevo(const QHash<QString, Declarado>& donde, bool matriz) {
    const Token& t = tomar();
    if (t.clase != Clase::Nombre || Reservada(t.clave) || Funciones().contains(t.clave) ||
        Constantes().contains(t.clave))
        fallar(QStringLiteral("un nombre que no puede declararse: ") + t.texto);
    // primario asks for controls before variables, so a variable with a control's name could not
    // be reached.
    if (t.clave == m_caja || m_otros.contains(t.clave))
        fallar(QStringLiteral("una variable con el nombre de un control: ") + t.texto);
    // Looks in both the locals and the statics, so a Dim and a Static of one procedure cannot
    // share a name. The module's variables are not looked at from inside a procedure: a local may
    // hide one of them.
    if (donde.contains(t.clave) ||
        (m_proc && (m_proc->locales.contains(t.clave) || m_proc->estaticas.contains(t.clave))))
        fallar(QStringLiteral("declaración duplicada: ") + t.texto);
    if (esSigno("(") && !matriz)
        fallar(QStringLiteral("una matriz, que el modelo no conoce aquí"));
    return t.clave;
}

// A bound of an array as we write it: a whole number, no sign, no constant.
qint64 Lector::limite() {
    const Token& t = tomar();
    // The sign of a negative bound is a token of its own class, not a number, and ends here too.
    if (t.clase != Clase::Numero || (t.valor.tipo != Tipo::Entero && t.valor.tipo != Tipo::Largo) || t.valor.n < 0)
        fallar(QStringLiteral("un límite de matriz que el modelo no lee: ") + t.texto);
    return t.valor.n;
}

// `limites`: where arrays may be declared (inside a procedure), their bounds go.
void Lector::leerDeclaraciones(QHash<QString, Declarado>& donde, QHash<QString, std::pair<qint64, qint64>>* limites) {
    // "Dim a(1 To 3) As Integer, b" leaves the bounds {1, 3} for a, and two names in `donde`: a
    // with its type and b as Variant.
    for (;;) {
        const QString nombre = nombreNuevo(donde, limites != nullptr);
        if (esSigno("(")) {
            // Only "(a To b)": without the lower bound it would hang on Option Base.
            tomar();
            const qint64 desde = limite();
            if (!es("to"))
                fallar(QStringLiteral("una matriz sin su límite inferior o de más de una dimensión"));
            tomar();
            const qint64 hasta = limite();
            esperarSigno(")");
            // Equal bounds are accepted and give an array of one element.
            if (hasta < desde)
                fallar(QStringLiteral("una matriz con el límite superior menor que el inferior"));
            // `limites` cannot be null here: without it nombreNuevo has already refused the
            // parenthesis.
            limites->insert(nombre, {desde, hasta});
        }
        donde.insert(nombre, leerTipo());
        if (!esSigno(","))
            break;
        tomar();
    }
    finDeLinea();
}

void Lector::leerSub() {
    esperar("sub");
    auto proc = std::make_unique<Procedimiento>();
    proc->linea = m_linea->numero;
    const Token& nombre = tomar();
    if (nombre.clase != Clase::Nombre || Reservada(nombre.clave))
        fallar(QStringLiteral("se esperaba el nombre del procedimiento"));
    proc->nombre = nombre.clave;
    for (const auto& otro : m_procedimientos)
        if (otro->nombre == proc->nombre)
            fallar(QStringLiteral("procedimiento duplicado: ") + nombre.texto);
    // Set before the parameters and the body, because nombreNuevo and primario work on the current
    // procedure. `proc` owns it, and moving it into the list at the end does not change its
    // address.
    m_proc = proc.get();
    esperarSigno("(");
    while (!esSigno(")")) {
        if (!proc->parametros.empty())
            esperarSigno(",");
        // Taken and dropped: the tree does not keep how a parameter is passed.
        if (es("byval") || es("byref"))
            tomar();
        QHash<QString, Declarado> vistos;
        for (const auto& [n, t] : proc->parametros)
            vistos.insert(n, t);
        const QString p = nombreNuevo(vistos);
        const Declarado t = leerTipo();
        proc->parametros.emplace_back(p, t);
        // Parameters are locals as well, so the body finds them by name and a Dim cannot repeat
        // them.
        proc->locales.insert(p, t);
    }
    tomar();
    finDeLinea();
    ++m_i;
    proc->cuerpo = leerBloque({{"end", "sub"}});
    // Thrown with the line of the Sub, since fallar would give the last line opened.
    if (m_i >= m_lineas.size())
        throw Fallo{proc->linea, QStringLiteral("falta End Sub")};
    abrir(m_lineas[m_i]);
    // These two are End and Sub, already checked by leerBloque before it stopped there.
    tomar();
    tomar();
    finDeLinea();
    ++m_i;
    m_procedimientos.push_back(std::move(proc));
    // Back to none, so that names at module level are not compared with those of the last
    // procedure.
    m_proc = nullptr;
}

// Statements up to a line that begins with one of `fin` (left unread at m_i).
Bloque Lector::leerBloque(std::initializer_list<std::initializer_list<const char*>> fin) {
    Bloque b;
    while (m_i < m_lineas.size()) {
        // The block's own closing goes first; otherwise the check below would refuse the Next of
        // the very For being read. It returns as well when the lines run out, so callers must look
        // at m_i before opening the closing line.
        for (const auto& f : fin)
            if (empieza(f))
                return b;
        abrir(m_lineas[m_i]);
        // What gets here closes something else, such as a Loop directly inside a For.
        if (es("end") || es("next") || es("loop") || es("elseif") || es("else") || es("case") || es("wend"))
            fallar(QStringLiteral("el cierre de un bloque que no está abierto"));
        // A declaration gives no statement, so there is nothing to append.
        if (auto s = leerSentencia())
            b.push_back(std::move(s));
    }
    return b;
}

std::unique_ptr<Sentencia> Lector::nueva(Sentencia::K k) {
    auto s = std::make_unique<Sentencia>();
    s->k = k;
    s->linea = m_linea->numero;
    return s;
}

// Reads the statement of the line at m_i (and the lines of its block) and moves past it.
std::unique_ptr<Sentencia> Lector::leerSentencia() {
    // Kept because reading the inner lines moves m_linea on: a missing closing is reported where
    // the block begins. The line must already be open on entry.
    const int inicio = m_linea->numero;
    if (es("dim") || es("static")) {
        const bool estatica = es("static");
        tomar();
        // Names go to separate tables but bounds to a shared one, which is possible because a
        // local and a static cannot have the same name. A Dim inside a block belongs to the whole
        // procedure.
        leerDeclaraciones(estatica ? m_proc->estaticas : m_proc->locales, &m_proc->limites);
        ++m_i;
        return nullptr;
    }
    if (es("if")) {
        auto s = nueva(Sentencia::K::If);
        tomar();
        ExprP c = expresion();
        esperar("then");
        // Something after Then makes it the one-line form, with one statement for each side and no
        // End If. In "If a Then x = 1 Else x = 2" the value 1 ends at Else, which is not an
        // operator.
        if (hay()) { // the one-line form
            s->ramas.emplace_back(std::move(c), Bloque{});
            s->ramas.back().second.push_back(simple(true));
            if (es("else")) {
                tomar();
                s->sino.push_back(simple(true));
            }
            finDeLinea();
            ++m_i;
            return s;
        }
        ++m_i;
        // Stops at whatever can continue or close the If, and the loop below decides which it was.
        s->ramas.emplace_back(std::move(c), leerBloque({{"elseif"}, {"else"}, {"end", "if"}}));
        for (;;) {
            if (m_i >= m_lineas.size())
                throw Fallo{inicio, QStringLiteral("falta End If")};
            abrir(m_lineas[m_i]);
            if (es("elseif")) {
                tomar();
                ExprP c2 = expresion();
                esperar("then");
                finDeLinea();
                ++m_i;
                s->ramas.emplace_back(std::move(c2), leerBloque({{"elseif"}, {"else"}, {"end", "if"}}));
            } else if (es("else")) {
                tomar();
                finDeLinea();
                ++m_i;
                // After Else just End If closes, so an ElseIf or a second Else is refused by
                // leerBloque as a stray closing, and the next turn of the loop finds End If.
                s->sino = leerBloque({{"end", "if"}});
            } else {
                // The remaining possibility is End If, whose two words are taken here.
                tomar();
                tomar();
                finDeLinea();
                ++m_i;
                return s;
            }
        }
    }
    if (es("select")) {
        auto s = nueva(Sentencia::K::Select);
        tomar();
        esperar("case");
        s->valor = expresion();
        finDeLinea();
        ++m_i;
        for (;;) {
            if (m_i >= m_lineas.size())
                throw Fallo{inicio, QStringLiteral("falta End Select")};
            abrir(m_lineas[m_i]);
            if (empieza({"end", "select"})) {
                tomar();
                tomar();
                finDeLinea();
                ++m_i;
                return s;
            }
            // Can happen just before the first Case, since each body runs up to the next Case or
            // End Select.
            if (!es("case"))
                fallar(QStringLiteral("una sentencia antes del primer Case"));
            tomar();
            // Case Else keeps `pruebas` empty, which is what marks it in the tree.
            Caso caso;
            if (es("else")) {
                tomar();
            } else {
                // "Case 1 To 5, Is > 9, 20" gives three tests: "to" with 1 and 5, ">" with 9, and
                // "=" with 20.
                for (;;) {
                    PruebaCaso p;
                    if (es("is")) {
                        tomar();
                        static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
                        if (ver().clase != Clase::Signo || !ops.contains(ver().texto))
                            fallar(QStringLiteral("se esperaba una comparación tras Is"));
                        p.op = tomar().texto;
                        p.a = expresion();
                    } else {
                        p.op = QStringLiteral("=");
                        // To is not an operator, so the expression stops before it and the lower
                        // end of a range is read like a plain value.
                        p.a = expresion();
                        if (es("to")) {
                            tomar();
                            p.op = QStringLiteral("to");
                            p.b = expresion();
                        }
                    }
                    caso.pruebas.push_back(std::move(p));
                    if (!esSigno(","))
                        break;
                    tomar();
                }
            }
            finDeLinea();
            ++m_i;
            caso.cuerpo = leerBloque({{"case"}, {"end", "select"}});
            s->casos.push_back(std::move(caso));
        }
    }
    if (es("for")) {
        auto s = nueva(Sentencia::K::For);
        tomar();
        s->destino = expresion(true);
        // An element of an array or a property of the box would pass as a reference, but Next
        // compares a plain name.
        if (s->destino->k != Expr::K::Variable)
            fallar(QStringLiteral("el contador de For no es una variable"));
        esperarSigno("=");
        s->valor = expresion();
        esperar("to");
        s->hasta = expresion();
        // Without Step, `paso` stays null.
        if (es("step")) {
            tomar();
            s->paso = expresion();
        }
        finDeLinea();
        ++m_i;
        // Raised around the body alone: it is what lets simple accept an Exit For there.
        ++m_fors;
        s->cuerpo = leerBloque({{"next"}});
        --m_fors;
        if (m_i >= m_lineas.size())
            throw Fallo{inicio, QStringLiteral("falta Next")};
        abrir(m_lineas[m_i]);
        tomar();
        // The counter after Next is optional but must be this one. "Next i, j" is refused, as
        // finDeLinea meets the comma.
        if (hay() && tomar().clave != s->destino->nombre)
            fallar(QStringLiteral("Next de otro contador"));
        finDeLinea();
        ++m_i;
        return s;
    }
    if (es("do")) {
        auto s = nueva(Sentencia::K::Do);
        tomar();
        // Serves for both ends of the loop; with neither While nor Until it leaves the condition
        // null and asks for the end of the line.
        auto leerCondicion = [&] {
            if (es("while") || es("until")) {
                s->mientras = es("while");
                tomar();
                s->condicion = expresion();
            }
            finDeLinea();
        };
        leerCondicion();
        // Must be noted before the body, while a condition can have come just from the Do line.
        // "Do" with "Loop Until x > 3" ends with `antes` and `mientras` false and the condition
        // set.
        s->antes = s->condicion != nullptr;
        ++m_i;
        ++m_dos;
        s->cuerpo = leerBloque({{"loop"}});
        --m_dos;
        if (m_i >= m_lineas.size())
            throw Fallo{inicio, QStringLiteral("falta Loop")};
        abrir(m_lineas[m_i]);
        tomar();
        // A second condition would overwrite the first.
        if (s->antes && hay())
            fallar(QStringLiteral("un Do con condición al principio y al final"));
        leerCondicion();
        ++m_i;
        return s;
    }
    auto s = simple(false);
    finDeLinea();
    ++m_i;
    return s;
}

// A statement that fits in one line: assignment, call, Exit. `enIf`: after a one-line If's
// Then or Else, where it ends at Else.
std::unique_ptr<Sentencia> Lector::simple(bool enIf) {
    if (es("exit")) {
        auto s = nueva(Sentencia::K::Salir);
        tomar();
        // The two counts are separate, so inside a Do that is inside a For both are 1, and Exit
        // For is accepted although the Do is nearer.
        if (!es("sub") && !(es("for") && m_fors > 0) && !(es("do") && m_dos > 0))
            fallar(QStringLiteral("un Exit que el modelo no conoce aquí"));
        s->salir = tomar().clave;
        return s;
    }
    if (es("beep")) {
        tomar();
        return nueva(Sentencia::K::Beep);
    }
    if (es("msgbox")) { // MsgBox ("x") too: the parentheses belong to the argument
        auto s = nueva(Sentencia::K::MsgBox);
        tomar();
        // At least one argument is needed, and none can be left empty: in "MsgBox a, , b" the
        // second comma is refused as an expression.
        s->args.push_back(expresion());
        while (esSigno(",")) {
            tomar();
            s->args.push_back(expresion());
        }
        if (s->args.size() > 3)
            fallar(QStringLiteral("un MsgBox con más argumentos de los que el modelo lee"));
        return s;
    }
    // Let adds nothing to an assignment and leaves no trace in the tree.
    if (es("let"))
        tomar();
    // Looks at the token after the name before taking anything. A call to a procedure without
    // parentheses has none of the three signs and is refused here.
    if (ver().clase != Clase::Nombre || Reservada(ver().clave) || Funciones().contains(ver().clave) ||
        Constantes().contains(ver().clave) || (!esSigno("=", 1) && !esSigno("(", 1) && !esSigno(".", 1)))
        fallar(enIf && (es("if") || es("dim")) ? QStringLiteral("un bloque dentro de un If de una línea")
                                               : QStringLiteral("una sentencia que el modelo no conoce"));
    // Read as a reference, which takes a single primary: as a full expression, "x = 1" would be
    // swallowed whole as a comparison.
    ExprP destino = expresion(true);
    // Split off before the sign is asked for, because SetFocus has no "=" or value.
    if (destino->k == Expr::K::Control && destino->propiedad == QLatin1String("setfocus")) {
        auto s = nueva(Sentencia::K::SetFocus);
        s->destino = std::move(destino);
        return s;
    }
    auto s = nueva(Sentencia::K::Asignar);
    esperarSigno("=");
    s->destino = std::move(destino);
    // Here "=" compares again: "a = b = c" assigns to a the result of b = c.
    s->valor = expresion();
    return s;
}

} // namespace quertix::pruebas::vb
