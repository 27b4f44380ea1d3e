#include "generator/BancoPrueba.h"

#include "platform/CodigoPagina.h"

namespace quertix {

QString CaracterVisible(QChar c) {
    const char16_t u = c.unicode();
    if (u == 0x20)
        return QString(QChar(0x2420)); // a space would be invisible in the list
    if (u < 0x20)
        return QString(QChar(static_cast<char16_t>(0x2400 + u))); // the Control Pictures block
    if (u == 0x7F)
        return QString(QChar(0x2421));
    if (u >= 0x80 && u <= 0x9F)
        return QStringLiteral("Chr(%1)").arg(cp1252::byteDe(c));
    return QString(c);
}

ResultadoPrueba ProbarTeclas(const ConjuntoAceptado& conjunto, const QString& teclas) {
    ResultadoPrueba r;
    for (QChar ch : teclas) {
        const int keyAscii = cp1252::byteDe(ch); // -1: no key can bring this character
        const bool pasa = keyAscii > 0 && conjunto.admite(keyAscii);
        if (!pasa) {
            // Backspace is a key, not a character: a read-only box simply ignores it.
            if (keyAscii != 8 && !r.rechazados.contains(ch))
                r.rechazados.append(ch);
            continue;
        }
        if (keyAscii == 8) {
            r.aceptado.chop(1);
            continue;
        }
        if (keyAscii < 0x20 && keyAscii != 9)
            continue; // Enter and the Ctrl codes that pass put nothing in a one-line box
        r.aceptado.append(ch);
    }
    return r;
}

} // namespace quertix
