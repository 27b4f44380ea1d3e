/*
 * Builds the list of a form's controls from its nested blocks, one line at a time. descripcion()
 * sorts each line by its first word: an opening line pushes an entry on m_pila, an End or
 * EndProperty drops one, and other lines may write into the control that the top entry points to.
 * The form's own Begin moves m_parte from Cabecera to Descripcion, and the End that brings
 * m_profundidad back to zero moves it to TrasDescripcion. Each change of depth inside the
 * description has to be followed by fijarMascara(). A refused line ends in fallar(), whose result
 * goes back to the caller.
 */
#include "forms/GramaticaFormulario.h"

#include <climits>
#include <cstring>
#include <optional>

// The description part of the grammar: the Begin ... End blocks, their classes and names, the
// BeginProperty blocks and the Index of an array member.

namespace quertix::lectura {

// Entries are reused rather than destroyed: m_profundidad says how many are open, and m_pila grows
// only when the depth passes the deepest one reached so far. So every field is reset here, or a
// new block would inherit the control or the name of a closed one at the same depth.
Analizador::Bloque& Analizador::apilar() {
    if (static_cast<std::size_t>(m_profundidad) == m_pila.size())
        m_pila.emplace_back();
    Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad++)];
    b.propiedad = false;
    b.linea = m_linea;
    b.control = -1;
    b.nombrePropiedad.clear();
    b.formatoDe = -1;
    return b;
}

// The mask follows the top block: 0 in a control's DataFormat, kSoloPropiedadControl directly
// inside a control, kSoloPropiedad in the form itself and in other property blocks. Without a call
// after each push or pop, it would still be that of the block just left. With nothing open it
// keeps its last value.
void Analizador::fijarMascara() {
    if (m_profundidad == 0)
        return;
    const Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    // A DataFormat block has a handful of lines: every one of them is looked at.
    if (b.formatoDe >= 0)
        m_mascaraPropiedad = 0;
    else if (!b.propiedad && b.control >= 0)
        m_mascaraPropiedad = kSoloPropiedadControl;
    else
        m_mascaraPropiedad = kSoloPropiedad;
}

// Each class is decoded once and its QString handed out again, so controls of one class share
// their text. The match is by bytes, so two spellings that differ in case take two entries.
QString Analizador::clase(const char* p, const char* f, Linea& l) {
    const auto n = static_cast<std::size_t>(f - p);
    // Controls of a class come in runs (a frame of TextBoxes): the last one found is tried first.
    if (m_ultimaClase < m_clases.size()) {
        const auto& [bytes, texto] = m_clases[m_ultimaClase];
        if (bytes.size() == n && std::memcmp(bytes.data(), p, n) == 0)
            return texto;
    }
    for (std::size_t i = 0; i < m_clases.size(); ++i) {
        const auto& [bytes, texto] = m_clases[i];
        if (bytes.size() == n && std::memcmp(bytes.data(), p, n) == 0) {
            m_ultimaClase = i;
            return texto;
        }
    }
    // Past 32 classes the text is still returned but no longer remembered, which keeps the search
    // above short.
    QString t = l.texto(p, f);
    if (m_clases.size() < 32) {
        m_ultimaClase = m_clases.size();
        m_clases.emplace_back(std::string(p, n), t);
    }
    return t;
}

// `p` is just past the word Begin. All checks come before the first change to m_r or to the stack,
// so a refused line leaves no half-made control behind.
bool Analizador::abrirBloque(Linea& l, const char* p) {
    const char* c = saltarEspacios(p, l.f);
    const char* finClase = c;
    while (finClase < l.f && esDeClase(*finClase))
        ++finClase;
    const char* n = saltarEspacios(finClase, l.f);
    const char* finNombre = finDeNombre(n, l.f);
    // n == finClase means that no blank parts the class from a name, as when the line ends at
    // "Begin VB.TextBox".
    if (finClase == c || n == finClase || finNombre == n)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un Begin sin clase o sin nombre.").arg(m_linea));
    if (saltarEspacios(finNombre, l.f) != l.f || (finClase < l.f && !esEspacio(*finClase)))
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un Begin mal formado: tras la clase y el nombre del "
                                              "control no puede venir nada más.")
                                   .arg(m_linea));
    // Each dot must be followed by the start of a name, and the last byte may not be a dot:
    // "VB.TextBox" passes, "VB..TextBox" fails at its first dot. finClase[-1] can be read because
    // an empty class was refused above, and q + 1 < finClase keeps q[1] inside the class.
    bool claseValida = empiezaNombre(*c) && finClase[-1] != '.';
    for (const char* q = c; claseValida && q + 1 < finClase; ++q)
        claseValida = !(*q == '.' && !empiezaNombre(q[1]));
    if (!claseValida || !empiezaNombre(*n))
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un Begin con una clase o un nombre que Visual Basic "
                                              "no admite: «%2 %3».")
                                   .arg(m_linea)
                                   .arg(l.texto(c, finClase), l.texto(n, finNombre)));
    if (m_profundidad == kProfundidadMaxima)
        return fallar(m_linea, QStringLiteral("La línea %1 anida más de %2 bloques: %3.")
                                   .arg(m_linea)
                                   .arg(kProfundidadMaxima)
                                   .arg(kNoEsFormulario));
    // The first Begin is the form. It goes to m_r and not among the controls, and its stack entry
    // keeps control at -1, which is how the other methods tell it from a control.
    if (m_parte == Parte::Cabecera) {
        m_r.clase = l.texto(c, finClase);
        m_r.nombre = l.texto(n, finNombre);
        apilar();
        fijarMascara();
        m_parte = Parte::Descripcion;
        return true;
    }
    const Bloque& padre = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    if (padre.propiedad)
        return fallar(m_linea, QStringLiteral("La línea %1 abre un Begin dentro del bloque %2 de la línea %3, que "
                                              "solo puede tener propiedades.")
                                   .arg(m_linea)
                                   .arg(descripcionBloque(padre))
                                   .arg(padre.linea));
    // Copied out now, because apilar() below may grow the stack that `padre` refers into.
    const qsizetype contenedor = padre.control;
    ControlFormulario& control = m_r.controles.emplaceBack();
    control.clase = clase(c, finClase, l);
    // The members of an array mostly follow one another: they share one name.
    const qsizetype anterior = m_r.controles.size() - 2;
    // For the first control `anterior` is 1 - 2 = -1, and there is nothing to share.
    if (anterior >= 0 && mismoNombre(m_r.controles.at(anterior).nombre, n, finNombre))
        control.nombre = m_r.controles.at(anterior).nombre;
    else
        control.nombre = l.texto(n, finNombre);
    // A control directly in the form gets the form's name and the index -1. For the others the
    // index matters as well as the name, since members of a control array all have the same one.
    control.contenedor = contenedor < 0 ? m_r.nombre : m_r.controles.at(contenedor).nombre;
    control.indiceContenedor = static_cast<int>(contenedor);
    control.linea = m_linea;
    // The stack keeps a position and not a pointer, since the list of controls grows while blocks
    // are open.
    apilar().control = m_r.controles.size() - 1;
    fijarMascara();
    return true;
}

// The name runs to the first blank, and whatever follows it on the line is not looked at.
bool Analizador::abrirPropiedad(Linea& l, const char* p) {
    const char* n = saltarEspacios(p, l.f);
    const char* fin = n;
    while (fin < l.f && !esEspacio(*fin))
        ++fin;
    if (fin == n)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un BeginProperty sin nombre.").arg(m_linea));
    if (m_profundidad == kProfundidadMaxima)
        return fallar(m_linea, QStringLiteral("La línea %1 anida más de %2 bloques: %3.")
                                   .arg(m_linea)
                                   .arg(kProfundidadMaxima)
                                   .arg(kNoEsFormulario));
    const Bloque& padre = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    // Set only when the block sits directly in a control; a DataFormat in the form or inside
    // another property block gets -1. It is worked out before apilar(), while `padre` is sure to
    // hold.
    const qsizetype formatoDe = !padre.propiedad && padre.control >= 0 && es(n, fin, "dataformat") ? padre.control : -1;
    Bloque& b = apilar();
    b.propiedad = true;
    // Kept as raw bytes: they are decoded only if a message has to name the block.
    b.nombrePropiedad.assign(n, static_cast<std::size_t>(fin - n));
    b.formatoDe = formatoDe;
    fijarMascara();
    return true;
}

QString Analizador::descripcionBloque(const Bloque& b) const {
    if (b.propiedad) {
        const char* p = b.nombrePropiedad.data();
        const char* f = p + b.nombrePropiedad.size();
        return QStringLiteral("BeginProperty ") + texto(p, f, codificacionDe(p, f));
    }
    if (b.control < 0)
        return QStringLiteral("Begin %1 %2").arg(m_r.clase, m_r.nombre);
    const ControlFormulario& c = m_r.controles.at(b.control);
    return QStringLiteral("Begin %1 %2").arg(c.clase, c.nombre);
}

// `linea` is where the error is placed, while the text names the line that opened the block.
// descripcion() passes the opening line for both.
bool Analizador::faltaEnd(const Bloque& b, int linea) {
    return fallar(linea, QStringLiteral("Falta el %1 del bloque %2 de la línea %3.")
                             .arg(b.propiedad ? QStringLiteral("EndProperty") : QStringLiteral("End"))
                             .arg(descripcionBloque(b))
                             .arg(b.linea));
}

// The top block must be a control, because b.control is used as an index; descripcion() checks
// that before calling.
bool Analizador::leerIndice(Linea& l, const char* p) {
    const Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    p = saltarEspacios(p, l.f);
    if (p < l.f && *p == '=')
        p = saltarEspacios(p + 1, l.f);
    const char* valor = p;
    long long n = 0;
    // Stopping once n passes 32767 keeps it from overflowing, however many digits follow: it can
    // reach 327679 at most.
    while (p < l.f && *p >= '0' && *p <= '9' && n <= 32767)
        n = n * 10 + (*p++ - '0');
    const char* resto = saltarEspacios(p, l.f);
    const ControlFormulario& c = m_r.controles.at(b.control);
    // A minus sign is no digit, so "-1" is refused here. A comment after the number is allowed.
    if (p == valor || (resto < l.f && *resto != '\''))
        return fallar(m_linea, QStringLiteral("La línea %1 da a %2 un Index que no es un número: «%3».")
                                   .arg(m_linea)
                                   .arg(c.nombre, l.texto(valor, l.f).trimmed()));
    if (n > 32767)
        return fallar(m_linea,
                      QStringLiteral("La línea %1 da a %2 un Index mayor que 32767.").arg(m_linea).arg(c.nombre));
    m_r.controles[b.control].indice = static_cast<int>(n);
    return true;
}

// `p` must already be past the indentation, as the first byte picks the case, and a block must be
// open. A blank line is accepted and changes nothing.
bool Analizador::descripcion(Linea& l, const char* p) {
    if (p == l.f)
        return true;
    Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    // Nearly every line of a description is a property; only a few first letters can make it
    // anything else, and only those lines are read past their first byte.
    const char* q = nullptr;
    // Setting bit 0x20 folds the case of an ASCII letter: 'B' (0x42) becomes 'b' (0x62).
    switch (*p | 0x20) {
    case 'b':
        // "BeginProperty" fails this test, as a letter follows "Begin", and goes on to the next
        // one. A bare Begin passes, so that abrirBloque() can report it.
        if ((q = tras(p, l.f, "begin")) && (q == l.f || esEspacio(*q)))
            return abrirBloque(l, q);
        if ((q = tras(p, l.f, "beginproperty")) && (q == l.f || esEspacio(*q)))
            return abrirPropiedad(l, q);
        break;
    case 'e':
        // End has to stand alone: a line such as "EndColor = 3" falls through and is taken as a
        // property.
        if ((q = tras(p, l.f, "end")) && saltarEspacios(q, l.f) == l.f) {
            if (b.propiedad)
                return fallar(m_linea, QStringLiteral("La línea %1 cierra con End el bloque %2 de la línea %3, que se "
                                                      "cierra con EndProperty.")
                                           .arg(m_linea)
                                           .arg(descripcionBloque(b))
                                           .arg(b.linea));
            if (--m_profundidad == 0) {
                m_parte = Parte::TrasDescripcion;
                m_lineaFinDescripcion = m_linea;
            }
            fijarMascara();
            return true;
        }
        if ((q = tras(p, l.f, "endproperty")) && saltarEspacios(q, l.f) == l.f) {
            if (!b.propiedad)
                return fallar(m_linea,
                              QStringLiteral("La línea %1 tiene un EndProperty sin su BeginProperty.").arg(m_linea));
            // No test for zero is needed here: a property block is always opened inside another
            // block.
            --m_profundidad;
            fijarMascara();
            return true;
        }
        break;
    case 'i':
        // A font's or a button's Index, inside BeginProperty, or the form's, is no control's.
        if ((q = tras(p, l.f, "index")))
            return b.control < 0 || leerIndice(l, q);
        break;
    case 'a':
        // Code where the description should still go on: some block lost its End.
        if ((q = tras(p, l.f, "attribute")) && (q == l.f || esEspacio(*q)))
            return faltaEnd(b, b.linea);
        break;
    default:
        break;
    }
    // Visual Basic itself loads a form whose property lines it does not understand (it only
    // notes them in a log), so a line that starts like a property name is taken as one.
    if (!empiezaNombre(*p) && *p != '_')
        return fallar(
            m_linea,
            QStringLiteral("La línea %1 no es una propiedad (Nombre = valor), ni un Begin o un End.").arg(m_linea));
    if (b.formatoDe >= 0 || (!b.propiedad && b.control >= 0))
        notarPropiedad(l, p, b);
    return true;
}

namespace {

// The value after "Name =", or null when the line has no "=".
const char* valorDe(const char* q, const char* f) {
    q = saltarEspacios(q, f);
    if (q == f || *q != '=')
        return nullptr;
    // With nothing after the "=" this is `f` and not null, so the property still counts as given:
    // its text is then empty, or its number none.
    return saltarEspacios(q + 1, f);
}

// A whole number as the description writes it ("3", "-1"); none for anything else.
std::optional<int> entero(const char* p, const char* f) {
    bool negativo = false;
    if (p < f && *p == '-') {
        negativo = true;
        ++p;
    }
    const char* inicio = p;
    long long n = 0;
    // Reading ends at the first byte that is no digit and the rest is ignored, which is how "-1
    // 'True" gives -1. The sign is applied afterwards, so -2147483648 gives none: its digits alone
    // already pass INT_MAX.
    while (p < f && *p >= '0' && *p <= '9' && n <= INT_MAX)
        n = n * 10 + (*p++ - '0');
    if (p == inicio || n > INT_MAX)
        return std::nullopt;
    return static_cast<int>(negativo ? -n : n);
}

// A Boolean as the description writes it: "-1 'True", "0 'False", or the words.
bool verdadero(const char* p, const char* f) {
    // A number decides before any word is looked at: "0 'False" gives 0 and so false. Without a
    // number, anything that does not match "true" is false.
    if (const auto n = entero(p, f))
        return *n != 0;
    return tras(p, f, "true") != nullptr;
}

} // namespace

// `b` must be a control's own block or its DataFormat, or the indexes below would be -1. A
// property given twice keeps the last value.
void Analizador::notarPropiedad(Linea& l, const char* p, const Bloque& b) {
    const auto texto = [&](const char* v) {
        // "..." with a doubled quote for each quote inside; a value without quotes as it stands.
        if (v == l.f || *v != '"')
            return l.texto(v, l.f).trimmed();
        QString t;
        const char* desde = ++v;
        for (; v < l.f; ++v) {
            if (*v != '"')
                continue;
            t += l.texto(desde, v);
            if (v + 1 < l.f && v[1] == '"') {
                t += QLatin1Char('"');
                // From "a""b" the first pass adds a and one quote, then `desde` moves to b, past
                // both quotes. The loop's own ++v steps over the second quote, so it is not taken
                // for the closing one.
                desde = ++v + 1;
                continue;
            }
            return t;
        }
        // No closing quote was found: the text runs to the end of the line.
        return t + l.texto(desde, l.f);
    };
    const char* q = nullptr;
    const char* v = nullptr;
    // This has to come first and return: in a property block b.control is -1 and cannot index the
    // controls.
    if (b.formatoDe >= 0) {
        ControlFormulario& c = m_r.controles[b.formatoDe];
        if ((q = tras(p, l.f, "type")) && (v = valorDe(q, l.f)))
            c.tipoFormato = entero(v, l.f);
        else if ((q = tras(p, l.f, "format")) && (v = valorDe(q, l.f)))
            c.formato = texto(v);
        return;
    }
    ControlFormulario& c = m_r.controles[b.control];
    switch (*p | 0x20) {
    case 't':
        if ((q = tras(p, l.f, "tabindex")) && (v = valorDe(q, l.f)))
            c.tabIndex = entero(v, l.f);
        else if ((q = tras(p, l.f, "tabstop")) && (v = valorDe(q, l.f)))
            c.tabStop = verdadero(v, l.f);
        break;
    case 'v':
        if ((q = tras(p, l.f, "visible")) && (v = valorDe(q, l.f)))
            c.visible = verdadero(v, l.f);
        break;
    case 'e':
        if ((q = tras(p, l.f, "enabled")) && (v = valorDe(q, l.f)))
            c.enabled = verdadero(v, l.f);
        break;
    case 'm':
        // A MaxLength that cannot be read becomes 0, which Visual Basic takes as no limit.
        if ((q = tras(p, l.f, "maxlength")) && (v = valorDe(q, l.f)))
            c.maxLength = entero(v, l.f).value_or(0);
        break;
    case 'p':
        if ((q = tras(p, l.f, "passwordchar")) && (v = valorDe(q, l.f)))
            c.passwordChar = texto(v);
        break;
    case 'l':
        if ((q = tras(p, l.f, "locked")) && (v = valorDe(q, l.f)))
            c.locked = verdadero(v, l.f);
        break;
    case 'd':
        if ((q = tras(p, l.f, "datafield")) && (v = valorDe(q, l.f)))
            c.dataField = texto(v);
        break;
    default:
        break;
    }
}

} // namespace quertix::lectura
