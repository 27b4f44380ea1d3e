/*
 * Reads a subcommand's command line into options and operands, and holds the text helpers the
 * subcommands share. LeerOpciones walks the arguments once from left to right and stops at the
 * first mistake, leaving its sentence in error; callers must test error before they use the
 * values. Plano, ParaTerminal and RechazoDelNombre keep no state and can be called in any order.
 */
#include "terminal/Opciones.h"

namespace quertix::terminal {

OpcionesLeidas LeerOpciones(const QStringList& argumentos, const QList<Opcion>& conocidas) {
    OpcionesLeidas r;
    // A repeated option keeps its first place in orden but takes the last value: "-n a -n b"
    // leaves one "nombre" holding "b".
    const auto guardar = [&r](const Opcion& o, const QString& valor) {
        if (!r.valores.contains(o.largo))
            r.orden.append(o.largo);
        r.valores.insert(o.largo, valor);
    };
    bool soloOperandos = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (soloOperandos || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
            r.operandos.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            soloOperandos = true;
            continue;
        }
        const bool largo = a.startsWith(QLatin1String("--"));
        QString nombre = a.mid(largo ? 2 : 1);
        // Optional, so that "--nombre=" (an empty value is given) differs from "--nombre" (the
        // value is the next argument).
        std::optional<QString> pegado;
        if (largo) {
            const qsizetype igual = nombre.indexOf(QLatin1Char('='));
            if (igual >= 0) {
                pegado = nombre.mid(igual + 1);
                nombre = nombre.left(igual);
            }
        } else if (nombre.size() > 1) {
            pegado = nombre.mid(1); // "-n txtEdad" or "-ntxtEdad"
            nombre = nombre.left(1);
        }
        const Opcion* opcion = nullptr;
        for (const Opcion& o : conocidas)
            if (largo ? o.largo == nombre : (!o.corto.isNull() && QString(o.corto) == nombre))
                opcion = &o;
        if (!opcion) {
            r.error = QStringLiteral("opción no reconocida: «%1»").arg(a);
            return r;
        }
        if (!opcion->conValor) {
            // Short flags cannot be bundled: "-mb" is read as -m with the value "b" and refused
            // here.
            if (pegado) {
                r.error = QStringLiteral("la opción «--%1» no lleva valor").arg(opcion->largo);
                return r;
            }
            guardar(*opcion, QString());
            continue;
        }
        if (!pegado) {
            if (i + 1 == argumentos.size()) {
                r.error = QStringLiteral("falta el valor de la opción «%1»").arg(a);
                return r;
            }
            // The next argument is taken whatever it looks like, so "-n --tipo" stores "--tipo" as
            // the name.
            pegado = argumentos.at(++i);
        }
        guardar(*opcion, *pegado);
    }
    return r;
}

QString Plano(const QString& texto) {
    // Form D splits "í" into "i" and a combining accent, which the loop then drops.
    const QString descompuesto = texto.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString plano;
    for (const QChar c : descompuesto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plano += (c == QLatin1Char(' ') || c == QLatin1Char('_')) ? QLatin1Char('-') : c;
    }
    return plano;
}

QString ParaTerminal(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

RechazoNombre RechazoDelNombre(const QString& nombre) {
    if (nombre.size() > kLargoMaximoNombre)
        return RechazoNombre::Largo;
    for (const QChar c : nombre)
        if (!EnAlfabeto(c))
            return RechazoNombre::Alfabeto;
    // An empty name passes as Ninguno; a caller that needs a name must test for that itself.
    if (!nombre.isEmpty() && !EsLetraInicial(nombre.at(0)))
        return RechazoNombre::LetraInicial;
    return RechazoNombre::Ninguno;
}

} // namespace quertix::terminal
