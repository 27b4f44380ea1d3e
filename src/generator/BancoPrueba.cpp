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

RutasPrueba ProbarRutas(const ConjuntoAceptado& conjunto, const QString& teclas, bool respaldo) {
    // The backstop exists only where there is a filter: a read-only box gets none.
    const bool conRespaldo = respaldo && !conjunto.vacio();
    const auto filtrado = [&](const QString& texto) {
        QString r;
        for (QChar ch : texto)
            if (conjunto.caracteres().contains(ch))
                r.append(ch);
        return r;
    };
    const auto ajeno = [&](const QString& texto) { return filtrado(texto) != texto; };
    RutasPrueba r;
    r.tecleado = ProbarTeclas(conjunto, teclas).aceptado;
    if (conRespaldo)
        r.tecleado = filtrado(r.tecleado); // a Tab that the filter now lets through is cleaned after
    // What a paste brings is the sample's characters as they are; none can come that the code
    // page has no byte for.
    const QString pegado = cp1252::soloRepresentables(teclas);
    const bool pasaCtrlV = conRespaldo || conjunto.admite(22);
    r.ctrlV = pasaCtrlV ? (conRespaldo ? filtrado(pegado) : pegado) : QString();
    r.sinTecla = conRespaldo ? filtrado(pegado) : pegado;
    r.ctrlVDejaPasar = ajeno(r.ctrlV);
    r.sinTeclaDejaPasar = ajeno(r.sinTecla);
    return r;
}

} // namespace quertix
