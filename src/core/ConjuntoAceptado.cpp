/*
 * Keeps a set of accepted characters and answers two questions from that one string: how a Visual
 * Basic expression spells it, and whether a key code passes. The set is cut down to the code page
 * once, on construction, and literal() relies on this to write a control character by its byte.
 * DelEstado picks the source of the characters by mode.
 */
#include "core/ConjuntoAceptado.h"

#include "core/CodigoPagina.h"

namespace quertix {
namespace {
// Characters that cannot stand between quotes in a source line: the C0 controls, DEL and
// the five bytes the code page leaves without a character.
bool EsControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F);
}
} // namespace

ConjuntoAceptado::ConjuntoAceptado(const QString& caracteres) : m_caracteres(cp1252::soloRepresentables(caracteres)) {}

ConjuntoAceptado ConjuntoAceptado::DelEstado(const EstadoPrincipal& e, bool modoManual) {
    if (modoManual)
        return ConjuntoAceptado(e.vLetras.texto() + e.vNumeros.texto() + e.vOperadores.texto() + e.sSignosElegidos +
                                e.sManual);
    return ConjuntoAceptado(e.sTipoElegido);
}

QString ConjuntoAceptado::literal() const {
    if (m_caracteres.isEmpty())
        return QStringLiteral("\"\"");
    // Ordinary characters gather in tramo until a control character or the end closes the run: a,
    // tab, b gives "a" & Chr(9) & "b".
    QString resultado;
    QString tramo;
    bool hayTramo = false;
    auto cerrarTramo = [&] {
        if (!hayTramo)
            return;
        if (!resultado.isEmpty())
            resultado += QLatin1String(" & ");
        resultado += QLatin1Char('"') + tramo + QLatin1Char('"');
        tramo.clear();
        hayTramo = false;
    };
    for (QChar c : m_caracteres) {
        if (EsControl(c)) {
            cerrarTramo();
            if (!resultado.isEmpty())
                resultado += QLatin1String(" & ");
            resultado += QLatin1String("Chr(") + QString::number(cp1252::byteDe(c)) + QLatin1Char(')');
        } else {
            hayTramo = true;
            tramo += c;
            if (c == QLatin1Char('"'))
                tramo += c;
        }
    }
    cerrarTramo();
    return resultado;
}

bool ConjuntoAceptado::admite(int keyAscii) const {
    // Tested first, so an empty set refuses even the codes up to 8.
    if (m_caracteres.isEmpty())
        return false;
    if (keyAscii <= 8)
        return true;
    // Must precede the narrowing cast, where 256 would wrap to 0.
    if (keyAscii > 255)
        return false;
    return m_caracteres.contains(cp1252::caracterDe(static_cast<unsigned char>(keyAscii)));
}

} // namespace quertix
