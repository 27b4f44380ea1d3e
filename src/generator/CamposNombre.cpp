/*
 * Decides which keys and text a name field takes, with EnAlfabeto as the single test behind both
 * the key filter and the cleaning of whole text.
 */
#include "generator/CamposNombre.h"

namespace quertix {

QString AlfabetoIdentificador() {
    return QString::fromUtf16(u"abcdefghijklmn\u00F1opqrstuvwxyzABCDEFGHIJKLMN\u00D1OPQRSTUVWXYZ_1234567890");
}

bool EnAlfabeto(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == 0x00F1 ||
           u == 0x00D1;
}

DecisionTecla FiltrarTeclaNombre(CampoNombre campo, int keyAscii) {
    DecisionTecla d;
    if (keyAscii == 13) {
        d.enfocarGenerar = campo == CampoNombre::Enter;
        return d;
    }
    // Codes up to 8, Backspace among them, pass untested. The range check precedes the cast, which
    // would otherwise turn 0x10041 into "A".
    if (keyAscii > 8 && !(keyAscii <= 0xFFFF && EnAlfabeto(QChar(static_cast<char16_t>(keyAscii)))))
        return d;
    d.keyAscii = keyAscii;
    return d;
}

QString SaneadoNombre(const QString& texto) {
    QString limpio;
    limpio.reserve(texto.size());
    for (QChar c : texto) {
        if (limpio.size() >= kLargoMaximoNombre)
            break;
        if (EnAlfabeto(c))
            limpio.append(c);
    }
    return limpio;
}

bool NombreYaGenerado(const EstadoPrincipal& e, const QString& nombre) {
    // The count is tested before colNombres is used; the lookup then asks for "txtA" as "txta".
    if (nombre.isEmpty() || e.cantidadNombres() == 0)
        return false;
    return e.colNombres->contiene(Minusculas(nombre));
}

} // namespace quertix
