/*
 * Takes a form file one line at a time through its parts in order, with m_parte naming the part
 * whose rules judge the next line. A handler either accepts the line, perhaps moving m_parte
 * forward, or refuses it through fallar, whose false travels back to the caller as the sign to
 * stop. When the lines run out, fin settles the result by the part reached: a file that ends
 * before its description is closed is a fault.
 */
#include "forms/GramaticaFormulario.h"

#include "forms/FuenteBytes.h"

#include <cstring>

namespace quertix::lectura {

const QString kNoEsFormulario = QStringLiteral("el archivo no es un formulario de Visual Basic");
const QString kNoEsFormularioTras = QStringLiteral("no es un formulario de Visual Basic");

// Answers false every time, so that a handler can refuse a line with return fallar(...). Only one
// fault is kept: a later call overwrites the earlier one.
bool Analizador::fallar(int linea, const QString& mensaje) {
    m_r.ok = false;
    m_r.error = mensaje;
    m_r.lineaError = linea;
    return false;
}

void Analizador::demasiadasLineas() {
    fallar(m_linea, QStringLiteral("El archivo tiene demasiadas líneas: %1.").arg(kNoEsFormularioTras));
}

bool Analizador::otraLinea(const char* p, const char* f) {
    Linea l(p, f);
    switch (m_parte) {
    case Parte::Inicio:
        return inicio(l);
    case Parte::Cabecera:
        return cabecera(l);
    case Parte::Descripcion:
        return descripcion(l, saltarEspacios(p, f));
    case Parte::TrasDescripcion:
        return trasDescripcion(l);
    case Parte::Codigo:
        codigo(l);
        return true;
    }
    return true;
}

bool Analizador::inicio(Linea& l) {
    const char* p = l.p;
    // A byte order mark, left by an editor that saved the form as UTF-8.
    if (m_linea == 1 && l.f - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    p = saltarEspacios(p, l.f);
    if (p == l.f)
        return true;
    const char* fin = finDeNombre(p, l.f);
    if (!es(p, fin, "version"))
        return fallar(m_linea,
                      QStringLiteral("La línea %1 no empieza con VERSION: %2.").arg(m_linea).arg(kNoEsFormulario));
    // A class module starts the same way, with a Begin block of its own that is no form.
    for (const char* q = saltarEspacios(fin, l.f); q < l.f; q = saltarEspacios(fin, l.f)) {
        // Each word after VERSION is tried, not just the next: in VERSION 1.0 CLASS, 1.0 passes
        // and CLASS is refused. q is not on a blank here, so fin moves on at every turn and the
        // loop ends.
        fin = q;
        while (fin < l.f && !esEspacio(*fin))
            ++fin;
        if (es(q, fin, "class"))
            return fallar(m_linea, QStringLiteral("La línea %1 declara un módulo de clase (VERSION ... CLASS), no un "
                                                  "formulario.")
                                       .arg(m_linea));
    }
    m_parte = Parte::Cabecera;
    return true;
}

bool Analizador::cabecera(Linea& l) {
    const char* p = saltarEspacios(l.p, l.f);
    if (p == l.f)
        return true;
    const char* fin = finDeNombre(p, l.f);
    if (es(p, fin, "object") && (fin == l.f || esEspacio(*fin) || *fin == '='))
        return true;
    if (es(p, fin, "begin") && (fin == l.f || esEspacio(*fin)))
        return abrirBloque(l, fin);
    if (es(p, fin, "end") && saltarEspacios(fin, l.f) == l.f)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un End sin su Begin.").arg(m_linea));
    return fallar(m_linea, QStringLiteral("La línea %1 no es una línea Object ni el Begin del formulario: %2.")
                               .arg(m_linea)
                               .arg(kNoEsFormulario));
}

bool Analizador::trasDescripcion(Linea& l) {
    const char* p = saltarEspacios(l.p, l.f);
    if (p == l.f)
        return true;
    const char* fin = finDeNombre(p, l.f);
    const bool sola = fin == l.f || esEspacio(*fin);
    if (sola && es(p, fin, "attribute"))
        return true;
    // Visual Basic writes the Attribute lines right after the description, and no module-level
    // code looks like a Begin, an End or a property: these mean the description was closed by
    // an End too many.
    if (sola && es(p, fin, "end") && saltarEspacios(fin, l.f) == l.f)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un End sin su Begin.").arg(m_linea));
    if (sola && (es(p, fin, "begin") || es(p, fin, "beginproperty") || es(p, fin, "endproperty")))
        return fallar(m_linea, QStringLiteral("La línea %1 está fuera del formulario: el End de la línea %2 ya lo "
                                              "cerró; sobra un End antes.")
                                   .arg(m_linea)
                                   .arg(m_lineaFinDescripcion));
    // Looks for a name, blanks and an equals sign, as in Caption = "x", which marks a property
    // left outside the form. Assignments inside a procedure do not get here: the line that
    // declares the procedure has already moved m_parte to Codigo.
    const char* q = fin;
    while (q < l.f && esDePropiedad(*q))
        ++q;
    const char* igual = saltarEspacios(q, l.f);
    if (q != p && igual < l.f && *igual == '=')
        return fallar(m_linea, QStringLiteral("La línea %1 está fuera del formulario: el End de la línea %2 ya lo "
                                              "cerró; sobra un End antes.")
                                   .arg(m_linea)
                                   .arg(m_lineaFinDescripcion));
    // The part changes for good at the first line of code, and that same line goes on to codigo: a
    // procedure declared on it would otherwise be missed.
    m_parte = Parte::Codigo;
    codigo(l);
    return true;
}

// Meant for a source read to its end without a fault: in the last two parts it sets ok and clears
// the error, which would hide an earlier refusal.
void Analizador::fin(qsizetype saltosCrLf, bool terminaConSalto, bool utf8) {
    m_r.lineas = m_linea;
    m_r.terminaConSalto = terminaConSalto;
    // The last line has no break unless terminaConSalto, so 10 lines without a final break hold 9;
    // if 4 of them are CR LF, 5 are LF and Lf wins. A tie, or a file with no break at all, gives
    // CrLf.
    const qsizetype saltosLf = (terminaConSalto ? m_linea : m_linea - 1) - saltosCrLf;
    m_r.salto = saltosLf > saltosCrLf ? SaltoDeLinea::Lf : SaltoDeLinea::CrLf;
    m_r.utf8 = utf8;
    switch (m_parte) {
    case Parte::Inicio:
        fallar(0, m_linea > 0 ? QStringLiteral("El archivo solo tiene líneas en blanco: %1.").arg(kNoEsFormularioTras)
                              : QStringLiteral("El archivo está vacío: %1.").arg(kNoEsFormularioTras));
        return;
    case Parte::Cabecera:
        fallar(m_linea, QStringLiteral("El archivo termina en la línea %1 sin el Begin del formulario: %2.")
                            .arg(m_linea)
                            .arg(kNoEsFormularioTras));
        return;
    case Parte::Descripcion:
        // m_pila is not shrunk when a block closes, so the innermost open block is found by
        // m_profundidad, not by the vector's size. The index needs a depth of at least 1 in this
        // part.
        faltaEnd(m_pila[static_cast<std::size_t>(m_profundidad - 1)],
                 m_pila[static_cast<std::size_t>(m_profundidad - 1)].linea);
        return;
    case Parte::TrasDescripcion:
    case Parte::Codigo:
        // A statement continued past the last line still declares what it began to.
        if (m_continua)
            declararCabeza();
        m_r.ok = true;
        m_r.error.clear();
        m_r.lineaError = 0;
        return;
    }
}

// The line at fault comes after the last one counted, hence the + 1. The shift turns bytes into
// MiB: 4194304 would show as 4.
void Analizador::lineaDemasiadoLarga() {
    fallar(m_linea + 1,
           QStringLiteral("La línea %1 pasa de %2 MiB: %3.").arg(m_linea + 1).arg(kBuffer >> 20).arg(kNoEsFormulario));
}

void Analizador::errorDeLectura(const QString& motivo) {
    const QString de = m_origen.isEmpty() ? QString() : QLatin1Char(' ') + m_origen;
    if (m_linea == 0)
        fallar(0, QStringLiteral("No se pudo leer el formulario%1: %2.").arg(de, motivo));
    else
        fallar(m_linea + 1, QStringLiteral("No se pudo leer el formulario%1 después de la línea %2: %3.")
                                .arg(de)
                                .arg(m_linea)
                                .arg(motivo));
}

} // namespace quertix::lectura
