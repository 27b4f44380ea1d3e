/*
 * Runs the statements of a procedure against the machine's state. ejecutar on a block runs its
 * statements in order until one returns something other than Salida::Sigue; that value climbs
 * through the enclosing statements until the matching loop or llamar absorbs it. llamar sets up a
 * procedure's variables, runs its body and copies the arguments back. asignar is the common way to
 * write a variable, a matrix element or a property of the box. linea follows the running statement
 * so that a failure can name it.
 */
#include "support/vb/Maquina.h"

#include "core/CodigoPagina.h"
#include "support/vb/Lenguaje.h"

#include <cmath>

namespace quertix::pruebas::vb {

// Statements, assignments and calls into the procedures.

void Maquina::vuelta() {
    // pasos is shared by all loops, nested ones and those of inner handlers included, and ruta
    // sets it to zero, so the limit is on a whole user action.
    if (++pasos > 1000000)
        fallar(QStringLiteral("un bucle que no termina"));
}

Maquina::Salida Maquina::ejecutar(const Bloque& b, Marco& m, Procedimiento& p) {
    for (const auto& s : b) {
        const Salida r = ejecutar(*s, m, p);
        if (r != Salida::Sigue)
            return r;
    }
    return Salida::Sigue;
}

Maquina::Salida Maquina::ejecutar(const Sentencia& s, Marco& m, Procedimiento& p) {
    linea = s.linea;
    switch (s.k) {
    case Sentencia::K::Asignar:
        asignar(*s.destino, evaluar(*s.valor, m, p), m, p);
        break;
    case Sentencia::K::MsgBox: {
        std::vector<Valor> a;
        for (const auto& x : s.args)
            a.push_back(evaluar(*x, m, p));
        funcion(QStringLiteral("msgbox"), a);
        break;
    }
    case Sentencia::K::Beep:
        ++pitidos;
        break;
    case Sentencia::K::SetFocus: {
        comprobarIndice(*s.destino, m, p);
        foco = s.destino->nombre == formulario.sCaja.toLower() ? formulario.sCaja : nombreControl(s.destino->nombre);
        enfoques.append(foco);
        break;
    }
    case Sentencia::K::If:
        for (const auto& [c, cuerpo] : s.ramas) {
            linea = s.linea;
            if (aBooleano(evaluar(*c, m, p)))
                return ejecutar(cuerpo, m, p);
        }
        return ejecutar(s.sino, m, p);
    case Sentencia::K::Select: {
        const Valor v = evaluar(*s.valor, m, p);
        for (const Caso& c : s.casos) {
            // A case without tests is Case Else and always enters. The first case that enters ends
            // the statement, so their order matters.
            bool entra = c.pruebas.empty();
            for (const PruebaCaso& pr : c.pruebas) {
                const Valor a = evaluar(*pr.a, m, p);
                if (pr.op == QLatin1String("to"))
                    entra = entra || (comparar(QStringLiteral(">="), v, a) &&
                                      comparar(QStringLiteral("<="), v, evaluar(*pr.b, m, p)));
                else
                    entra = entra || comparar(pr.op, v, a);
            }
            if (entra)
                return ejecutar(c.cuerpo, m, p);
        }
        break;
    }
    case Sentencia::K::For: {
        // Limit and step are evaluated once, before the counter is first assigned, so changes made
        // by the body do not move them.
        const Valor desde = evaluar(*s.valor, m, p);
        const Valor hasta = evaluar(*s.hasta, m, p);
        const Valor paso = s.paso ? evaluar(*s.paso, m, p) : Numero(1, Tipo::Entero);
        const bool sube = !comparar(QStringLiteral("<"), paso, Numero(0, Tipo::Entero));
        asignar(*s.destino, desde, m, p);
        for (;;) {
            linea = s.linea;
            // Read back from the variable on every turn, so a body that changes the counter
            // changes the loop. After a full For from 1 To 3 it is left at 4.
            const Valor i = evaluar(*s.destino, m, p);
            if (!comparar(sube ? QStringLiteral("<=") : QStringLiteral(">="), i, hasta))
                break;
            vuelta();
            const Salida r = ejecutar(s.cuerpo, m, p);
            if (r == Salida::For)
                break;
            if (r != Salida::Sigue)
                return r;
            linea = s.linea;
            asignar(*s.destino, aritmetica(QStringLiteral("+"), evaluar(*s.destino, m, p), paso), m, p);
        }
        break;
    }
    case Sentencia::K::Do:
        for (;;) {
            linea = s.linea;
            // mientras is true for While and false for Until, so one comparison serves both: Until
            // leaves once the condition is true.
            if (s.antes && aBooleano(evaluar(*s.condicion, m, p)) != s.mientras)
                break;
            vuelta();
            const Salida r = ejecutar(s.cuerpo, m, p);
            if (r == Salida::Do)
                break;
            if (r != Salida::Sigue)
                return r;
            linea = s.linea;
            // A plain Do ... Loop has no condition, hence the test of s.condicion before it is
            // evaluated.
            if (!s.antes && s.condicion && aBooleano(evaluar(*s.condicion, m, p)) != s.mientras)
                break;
        }
        break;
    case Sentencia::K::Salir:
        return s.salir == QLatin1String("sub")   ? Salida::Sub
               : s.salir == QLatin1String("for") ? Salida::For
                                                 : Salida::Do;
    }
    return Salida::Sigue;
}

QString Maquina::nombreControl(const QString& clave) const {
    for (const QString& o : formulario.otrosControles)
        if (o.toLower() == clave)
            return o;
    return clave;
}

void Maquina::asignar(const Expr& destino, const Valor& v, Marco& m, Procedimiento& p) {
    if (destino.k == Expr::K::Variable) {
        auto& var = variable(m, p, destino.nombre);
        var.second = convertir(v, var.first);
        return;
    }
    if (destino.k == Expr::K::Elemento) {
        const qint64 i = aEntero(evaluar(*destino.indice, m, p));
        Matriz& a = elementos(m, p, destino.nombre, i);
        a.valores.insert(i, convertir(v, a.tipo));
        return;
    }
    comprobarIndice(destino, m, p);
    const QString& prop = destino.propiedad;
    if (prop == QLatin1String("text")) {
        asignarTexto(aCadena(v, "una asignación a Text"));
    } else if (prop == QLatin1String("selstart")) {
        const qint64 n = aEntero(v);
        if (n < 0)
            errorVB(380, QStringLiteral("SelStart = %1").arg(n));
        selStart = int(qMin<qint64>(n, texto.size()));
        selLength = 0;
    } else if (prop == QLatin1String("sellength")) {
        const qint64 n = aEntero(v);
        if (n < 0)
            errorVB(380, QStringLiteral("SelLength = %1").arg(n));
        // The selection can't run past the text: with 10 bytes and selStart at 7, SelLength = 5
        // becomes 3. Assigning SelStart clears the length, so a handler has to set SelStart first.
        selLength = int(qMin<qint64>(n, texto.size() - selStart));
    } else {
        locked = aBooleano(v);
    }
}

void Maquina::llamar(Procedimiento& p, std::vector<Valor>& args) {
    // The 200th nested call still runs and the next raises error 28, which ends handlers that keep
    // triggering each other.
    if (++profundidad > 200)
        errorVB(28, QStringLiteral("eventos que se disparan sin fin"));
    // Statics are created at the first call and kept in the procedure, while the Marco below is
    // new for each call.
    if (!p.estaticasCreadas) {
        for (auto it = p.estaticas.cbegin(); it != p.estaticas.cend(); ++it)
            p.valoresEstaticos.insert(it.key(), {it.value(), inicial(p, it.key(), it.value())});
        p.estaticasCreadas = true;
    }
    Marco m;
    for (auto it = p.locales.cbegin(); it != p.locales.cend(); ++it)
        m.insert(it.key(), {it.value(), inicial(p, it.key(), it.value())});
    for (size_t i = 0; i < args.size(); ++i)
        m[p.parametros[i].first].second = convertir(args[i], p.parametros[i].second);
    // The body moves linea to its own statements; putting it back makes a later failure in the
    // caller name the statement that triggered the event.
    const int antes = linea;
    ejecutar(p.cuerpo, m, p);
    linea = antes;
    for (size_t i = 0; i < args.size(); ++i) // parameters are ByRef: the handler's KeyAscii comes back
        args[i] = m.value(p.parametros[i].first).second;
    --profundidad;
}

std::vector<Valor> Maquina::conIndice(std::vector<Valor> a) const {
    // In a control array the handler takes the index before its other arguments, so it goes in
    // front.
    if (formulario.indice)
        a.insert(a.begin(), Numero(*formulario.indice, Tipo::Entero));
    return a;
}

} // namespace quertix::pruebas::vb
