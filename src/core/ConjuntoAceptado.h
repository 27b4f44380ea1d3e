#pragma once

#include "core/EstadoPrincipal.h"

#include <QString>

namespace quertix {

// The characters a generated handler lets through, and the Visual Basic literal that names
// them. The literal and the decision about a key both come from here, so what the handler
// does and what the program says it does cannot drift apart.
class ConjuntoAceptado {
public:
    ConjuntoAceptado() = default;
    // Characters the 8-bit code page cannot hold are left out: they could never arrive as a
    // key code, and any stand-in written for them would widen the set.
    explicit ConjuntoAceptado(const QString& caracteres);

    // The components of the panel, in the order Generate joins them, or the chosen preset.
    static ConjuntoAceptado DelEstado(const EstadoPrincipal& estado, bool modoManual);

    const QString& caracteres() const { return m_caracteres; }
    bool vacio() const { return m_caracteres.isEmpty(); }
    // A decimal separator of either kind, and the minus: what a number's form is about.
    bool tieneSeparador() const {
        return m_caracteres.contains(QLatin1Char('.')) || m_caracteres.contains(QLatin1Char(','));
    }
    bool tieneSigno() const { return m_caracteres.contains(QLatin1Char('-')); }

    // Always valid Visual Basic: "..." with every double quote doubled; a control character
    // as Chr(n) joined with &, e.g. "ab" & Chr(9) & "c". An empty set is "".
    QString literal() const;

    // What the generated handler does with a key code (1 to 255): true when it passes.
    // Codes up to 8 always pass a filter; a read-only handler (empty set) drops every key.
    bool admite(int keyAscii) const;

private:
    QString m_caracteres;
};

} // namespace quertix
