/*
 * Turns the text of a rules file into a list of ReglaTextBox, and later combines one rule with the
 * kind guessed for its TextBox. LeerReglas goes line by line and takes the name itself; Partir
 * cuts the remainder into words, and LeerPalabras checks them and fills in the rule. Each step
 * hands its reason for failing back as a sentence, and LeerReglas adds the line number and drops
 * the rules read so far. TipoDeLaRegla works afterwards, on a finished rule.
 */
#include "terminal/ReglasFormulario.h"

#include "core/ClasesFijas.h"
#include "terminal/Opciones.h"

#include <QHash>

namespace quertix::terminal {

namespace {

// One word of a line: "enteros", or "caracteres" with its value.
struct Palabra {
    QString texto;
    // Absent for "enter" and present but empty for "enter="; LeerPalabras treats the two
    // differently.
    std::optional<QString> valor;
};

// Commas and spaces weigh the same and may repeat: "enteros,, mensaje" is two words.
bool EsSeparador(QChar c) {
    return c.isSpace() || c == QLatin1Char(',');
}

// The words of a line after its name; false with the reason when a quote is not closed.
bool Partir(const QString& linea, qsizetype desde, QList<Palabra>& palabras, QString& error) {
    qsizetype i = desde;
    const qsizetype n = linea.size();
    while (i < n) {
        if (EsSeparador(linea.at(i))) {
            ++i;
            continue;
        }
        // Reached only between words or right after one, so a "#" inside quotes does not start a
        // comment. The words found so far are kept.
        if (linea.at(i) == QLatin1Char('#'))
            return true;
        Palabra p;
        while (i < n && !EsSeparador(linea.at(i)) && linea.at(i) != QLatin1Char('=') && linea.at(i) != QLatin1Char('#'))
            p.texto += linea.at(i++);
        // The "=" must touch the word. In "enter = txtNombre" the word "enter" ends at the space
        // without a value, and the "=" then starts a word with no text, which is refused below.
        if (i < n && linea.at(i) == QLatin1Char('=')) {
            ++i;
            QString valor;
            // Between quotes, separators, "#" and "=" are ordinary characters of the value.
            if (i < n && linea.at(i) == QLatin1Char('"')) {
                ++i;
                bool cerrada = false;
                while (i < n) {
                    if (linea.at(i) == QLatin1Char('"')) {
                        // A doubled quote stands for one and does not close the value:
                        // caracteres="a""b" gives a"b.
                        if (i + 1 < n && linea.at(i + 1) == QLatin1Char('"')) {
                            valor += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        cerrada = true;
                        break;
                    }
                    valor += linea.at(i++);
                }
                if (!cerrada) {
                    error = QStringLiteral("faltan las comillas que cierran el valor de «%1»").arg(p.texto);
                    return false;
                }
            } else {
                // An unquoted value runs to the next separator or "#", and may be empty, as in
                // "enter=".
                while (i < n && !EsSeparador(linea.at(i)) && linea.at(i) != QLatin1Char('#'))
                    valor += linea.at(i++);
            }
            p.valor = valor;
        }
        // Only an "=" can bring the scan here with no text, as separators and "#" were dealt with
        // above.
        if (p.texto.isEmpty()) {
            error = QStringLiteral("falta la palabra antes de «=»");
            return false;
        }
        palabras.append(p);
    }
    return true;
}

// The six presets by the names the preset list shows, in its order.
std::optional<Preset> PresetDeNombre(const QString& palabra) {
    // The position in this array is cast to Preset, so the order must follow the enumerators'
    // values from 0 to 5; a reordering on either side would silently pick another preset.
    const QString nombres[] = {fijas::nombreLiteral(),   fijas::nombreLiteralSimbolos(), fijas::nombreEnteros(),
                               fijas::nombreDecimales(), fijas::nombreEmail(),           fijas::nombrePassword()};
    const QString buscado = Plano(palabra);
    for (int i = 0; i < 6; ++i)
        if (Plano(nombres[i]) == buscado)
            return static_cast<Preset>(i);
    return std::nullopt;
}

// The classes of characters, as generar's options name them.
const char* const kClases[] = {"numeros",      "letras",     "mayusculas", "minusculas", "sin-tildes",
                               "sin-espacios", "operadores", "signos",     "caracteres"};

// Expects a word already passed through Plano, because the comparison itself is exact.
bool EsClase(const QString& plana) {
    for (const char* c : kClases)
        if (plana == QLatin1String(c))
            return true;
    return false;
}

// Reads one line's words into the rule; the reason when one is wrong.
QString LeerPalabras(const QList<Palabra>& palabras, ReglaTextBox& regla) {
    // The preset and the classes are gathered apart and only joined after the loop, so a mix of
    // both is refused whichever comes first on the line.
    std::optional<Preset> preset;
    // The first class word as the person wrote it, for the error message; empty also means that no
    // class was given.
    QString primeraClase;
    TipoTextBox clases;
    clases.manual = true;
    for (const Palabra& p : palabras) {
        const QString plana = Plano(p.texto);
        // Both helpers return the reason, or an empty string when the word is well formed.
        const auto sinValor = [&]() -> QString {
            return p.valor ? QStringLiteral("«%1» no lleva valor").arg(p.texto) : QString();
        };
        const auto conValor = [&]() -> QString {
            return p.valor ? QString() : QStringLiteral("«%1» necesita un valor: %1=...").arg(p.texto);
        };
        QString error;
        // A preset's name counts as a kind only when it has no value. That is why "decimales=2"
        // passes this branch by and reaches the one that sets the number of decimals.
        if (plana == QLatin1String("tipo") || (!p.valor && PresetDeNombre(p.texto))) {
            const QString nombre = plana == QLatin1String("tipo") ? p.valor.value_or(QString()) : p.texto;
            if (plana == QLatin1String("tipo") && !(error = conValor()).isEmpty())
                return error;
            const std::optional<Preset> este = PresetDeNombre(nombre);
            if (!este)
                return QStringLiteral("tipo desconocido: «%1» (literal, literal-con-simbolos, enteros, decimales, "
                                      "e-mail, password)")
                    .arg(nombre);
            // Naming the same preset twice is harmless; only two different ones conflict.
            if (preset && *preset != *este)
                return QStringLiteral("dos tipos en una línea: elija uno");
            preset = este;
        } else if (EsClase(plana)) {
            // Of the classes only "caracteres" takes a value, and repeated ones add up:
            // caracteres="-" caracteres="/" accepts both characters.
            error = plana == QLatin1String("caracteres") ? conValor() : sinValor();
            if (!error.isEmpty())
                return error;
            if (primeraClase.isEmpty())
                primeraClase = p.texto;
            if (plana == QLatin1String("numeros"))
                clases.numeros = true;
            else if (plana == QLatin1String("operadores"))
                clases.operadores = true;
            else if (plana == QLatin1String("signos"))
                clases.signos = true;
            else if (plana == QLatin1String("caracteres"))
                clases.caracteres += *p.valor;
            else {
                // The remaining classes all imply letters, so "sin-tildes" by itself already lets
                // letters through.
                clases.letras = true;
                // After "mayusculas" the case is May; a following "minusculas" finds it and turns
                // it into MayMin, which the check below reads as both having been given. Repeating
                // the same word leaves the case as it was.
                if (plana == QLatin1String("mayusculas"))
                    clases.caso = clases.caso == CasoLetras::Min ? CasoLetras::MayMin : CasoLetras::May;
                else if (plana == QLatin1String("minusculas"))
                    clases.caso = clases.caso == CasoLetras::May ? CasoLetras::MayMin : CasoLetras::Min;
                else if (plana == QLatin1String("sin-tildes"))
                    clases.tilde = false;
                else if (plana == QLatin1String("sin-espacios"))
                    clases.espacios = false;
                // The word is tested as well because "letras" also comes through here, and it may
                // be given without choosing a case.
                if ((plana == QLatin1String("mayusculas") || plana == QLatin1String("minusculas")) &&
                    clases.caso == CasoLetras::MayMin)
                    return QStringLiteral("mayusculas y minusculas se excluyen; sin ninguna de las dos se aceptan "
                                          "ambas");
            }
        } else if (plana == QLatin1String("mensaje") || plana == QLatin1String("bloquear") ||
                   plana == QLatin1String("filtrar-pegado") || plana == QLatin1String("numero-bien-formado")) {
            if (!(error = sinValor()).isEmpty())
                return error;
            if (plana == QLatin1String("mensaje"))
                regla.mensaje = true;
            else if (plana == QLatin1String("bloquear"))
                regla.bloquear = true;
            else if (plana == QLatin1String("filtrar-pegado"))
                regla.filtrarPegado = true;
            else
                regla.numeroBienFormado = true;
        } else if (plana == QLatin1String("decimales") && p.valor) {
            bool ok = false;
            const int n = p.valor->toInt(&ok);
            // A value that is not a whole number, such as "2.5" or an empty one, fails in toInt
            // and gets the same message as one out of range.
            if (!ok || n < 0 || n > 15)
                return QStringLiteral("decimales espera un número de 0 a 15, no «%1»").arg(*p.valor);
            regla.decimales = n;
            // The line "txtPrecio: decimales=2" thus sets two options but names no kind, so the
            // kind is still the guessed one.
            regla.numeroBienFormado = true;
        } else if (plana == QLatin1String("enter")) {
            if (!(error = conValor()).isEmpty())
                return error;
            regla.enter = *p.valor;
        } else {
            return QStringLiteral("palabra desconocida: «%1»").arg(p.texto);
        }
    }
    // For "enteros, mayusculas" the message quotes "mayusculas", the first class on the line.
    if (preset && !primeraClase.isEmpty())
        return QStringLiteral("un tipo no se combina con «%1»: elija un tipo o las clases de caracteres")
            .arg(primeraClase);
    if (preset) {
        // Built afresh instead of reusing clases, which is marked as manual.
        TipoTextBox t;
        t.preset = preset;
        regla.tipo = t;
    } else if (!primeraClase.isEmpty()) {
        regla.tipo = clases;
    }
    return QString();
}

} // namespace

ReglasLeidas LeerReglas(const QString& texto) {
    ReglasLeidas r;
    // Case is folded because Visual Basic does not tell names apart by it: a rule for txtEdad and
    // another for TXTEDAD are duplicates.
    QHash<QString, int> vistas; // the line of each name, case folded
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // Counted from 1 over all lines, blank and comment ones included, so it agrees with what
        // an editor shows.
        const int numero = int(i) + 1;
        QString linea = lineas.at(i);
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        // A byte order mark left in place would become part of the first name, or hide the "#" of
        // an opening comment.
        if (i == 0 && linea.startsWith(QChar(0xFEFF)))
            linea.remove(0, 1);
        // Emptying the list keeps a caller from working with the rules that happened to precede
        // the fault.
        const auto fallo = [&](const QString& motivo) {
            r.error = motivo;
            r.lineaError = numero;
            r.reglas.clear();
            return r;
        };
        qsizetype j = 0;
        while (j < linea.size() && linea.at(j).isSpace())
            ++j;
        if (j == linea.size() || linea.at(j) == QLatin1Char('#'))
            continue;
        ReglaTextBox regla;
        regla.linea = numero;
        while (j < linea.size() && !EsSeparador(linea.at(j)) && linea.at(j) != QLatin1Char(':') &&
               linea.at(j) != QLatin1Char('#') && linea.at(j) != QLatin1Char('='))
            regla.nombre += linea.at(j++);
        // "txtDia()" and "txtDia" name the same control array, so they also collide as duplicates.
        if (regla.nombre.endsWith(QLatin1String("()")))
            regla.nombre.chop(2);
        // A line that opens with a pair such as "enter=txtNombre" has lost its name; without this
        // test "enter" would be taken for a TextBox.
        if (regla.nombre.isEmpty() || (j < linea.size() && linea.at(j) == QLatin1Char('=')))
            return fallo(QStringLiteral("la línea debe empezar con el nombre de un TextBox"));
        // Spaces may precede the colon, and one colon at most is skipped: "txtCodigo : numeros"
        // and "txtCodigo numeros" read alike.
        while (j < linea.size() && linea.at(j).isSpace())
            ++j;
        if (j < linea.size() && linea.at(j) == QLatin1Char(':'))
            ++j;
        const QString clave = regla.nombre.toCaseFolded();
        if (vistas.contains(clave))
            return fallo(QStringLiteral("«%1» ya tiene su regla en la línea %2").arg(regla.nombre).arg(vistas[clave]));
        vistas.insert(clave, numero);
        QList<Palabra> palabras;
        QString error;
        if (!Partir(linea, j, palabras, error))
            return fallo(error);
        error = LeerPalabras(palabras, regla);
        if (!error.isEmpty())
            return fallo(error);
        // A name with nothing after it is a valid rule too: it has no kind and no options, so the
        // guess applies.
        r.reglas.append(regla);
    }
    return r;
}

// The rule's options only add to the kind: numeroBienFormado can be switched on here but not off,
// and decimales is replaced only when the line gave a number. For "txtPrecio: decimales=2" the
// result is the guess with decimales at 2 and numeroBienFormado set.
TipoTextBox TipoDeLaRegla(const ReglaTextBox& regla, const TipoTextBox& adivinado) {
    TipoTextBox t = regla.tipo.value_or(adivinado);
    if (regla.numeroBienFormado)
        t.numeroBienFormado = true;
    if (regla.decimales)
        t.decimales = *regla.decimales;
    return t;
}

} // namespace quertix::terminal
