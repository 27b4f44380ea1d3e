#include "forms/GramaticaFormulario.h"

// The code part of the grammar: the procedures it declares, their End lines and their prints.

namespace quertix::lectura {

// A declaration opens a procedure; one still open has then lost its End, and keeps no text.
bool Analizador::declarar(const char* p, const char* f, Linea& l, int linea) {
    const Declaracion d = declaracionEn(p, f);
    if (!d.tipo)
        return false;
    ProcedimientoFormulario& proc = m_r.procedimientos.emplaceBack();
    proc.nombre = l.texto(d.nombre, d.finNombre);
    proc.tipo = *d.tipo;
    proc.linea = linea;
    m_abierto = m_r.procedimientos.size() - 1;
    m_tipoAbierto = d.tipo;
    m_atento = kDeclara | kCierra;
    return true;
}

// Away from the loop that finds the lines: it is met about once a procedure. `p` is where the
// statement starts.
Q_NEVER_INLINE void Analizador::cerrarSiEsElFin(const char* p, const char* f) {
    if (!cierra(p, f, m_tipoAbierto))
        return;
    ProcedimientoFormulario& proc = m_r.procedimientos[m_abierto];
    proc.lineaFin = m_linea;
    m_huella.sumar(m_desde, f);
    proc.huella = m_huella.valor();
    m_abierto = -1;
    m_atento = kDeclara;
}

void Analizador::agregarACabeza(Linea& l, const char* hasta) {
    if (!m_cabezaUtil || m_cabeza.size() >= kCabezaMaxima)
        return;
    const char* p = l.p;
    const std::size_t cabe = kCabezaMaxima - m_cabeza.size();
    if (static_cast<std::size_t>(hasta - p) > cabe)
        hasta = p + cabe;
    if (!m_cabeza.empty())
        m_cabeza.push_back(' ');
    if (l.codificacion() != Codificacion::W1252) {
        m_cabeza.append(p, static_cast<std::size_t>(hasta - p));
        return;
    }
    // Kept as UTF-8, so that pieces of lines in either encoding read as one.
    const QByteArray utf8 = texto(p, hasta, Codificacion::W1252).toUtf8();
    m_cabeza.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void Analizador::declararCabeza() {
    const char* p = m_cabeza.data();
    const char* f = p + m_cabeza.size();
    Linea l(p, f);
    if (declarar(p, f, l, m_lineaCabeza)) {
        m_huella = m_huellaCabeza;
        m_desde = m_desdeCabeza;
    }
}

// Only the start of a logical line can declare a procedure, and neither a string nor a
// comment can be that start: a string is always inside a statement, a comment ("'" or Rem)
// makes its whole line no declaration. A line ending with " _" carries its logical line on to
// the next, be it code or comment (Visual Basic reads a comment's next line as comment), so
// "Private Sub" in a string, in a comment, or on a line that a comment continues never counts,
// without the lines being read past their first words.
void Analizador::codigo(Linea& l) {
    const char* marca = marcaDeContinuacion(l.p, l.f);
    if (!m_continua) {
        if (!marca) {
            // The common case: a whole statement on its line.
            if (declarar(l.p, l.f, l, m_linea)) {
                m_huella.empezar();
                m_desde = l.p;
            }
            return;
        }
        m_continua = true;
        m_lineaCabeza = m_linea;
        m_cabeza.clear();
        m_cabezaUtil = puedeDeclarar(l.p, marca);
        if (m_cabezaUtil) {
            m_huellaCabeza.empezar();
            m_desdeCabeza = l.p;
        }
        agregarACabeza(l, marca);
        return;
    }
    agregarACabeza(l, marca ? marca : l.f);
    if (!marca) {
        m_continua = false;
        declararCabeza();
    }
}

void Analizador::antesDeMover(const char* hasta, const char* nuevo) {
    if (m_abierto >= 0) {
        m_huella.sumar(m_desde, hasta);
        m_desde = nuevo;
    }
    if (m_continua && m_cabezaUtil) {
        m_huellaCabeza.sumar(m_desdeCabeza, hasta);
        m_desdeCabeza = nuevo;
    }
}

} // namespace quertix::lectura
