#include "core/BancoPrueba.h"

#include "core/CodigoPagina.h"

#include <QRegularExpression>
#include <QStringList>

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

bool AdmiteNumeroBienFormado(const ConjuntoAceptado& conjunto) {
    const QString& c = conjunto.caracteres();
    bool cifras = false;
    for (QChar ch : c) {
        // A set with letters is a text, whatever else it holds: "juan.perez2@mail-x.com" has two
        // full stops and a minus in the middle, and the number's shape would refuse them.
        if (ch.isLower() || ch.isUpper() || ch.isTitleCase())
            return false;
        cifras = cifras || ch.isDigit();
    }
    return cifras && (conjunto.tieneSeparador() || conjunto.tieneSigno());
}

namespace {

// What the handler's number branch does with a key that passed the set, typed at the end of
// `texto` (the bench always types at the end): the key to insert, or 0.
QChar ClaveNumero(const ConjuntoAceptado& conjunto, const QString& texto, QChar ch, const ReglasNumero& n) {
    const bool conSeparador = conjunto.tieneSeparador();
    const bool conSigno = conjunto.tieneSigno();
    if (conSeparador && (ch == QLatin1Char('.') || ch == QLatin1Char(',')))
        return texto.contains(n.separador) ? QChar() : n.separador;
    if (conSigno && ch == QLatin1Char('-'))
        return texto.isEmpty() ? ch : QChar();
    const qsizetype separador = texto.indexOf(n.separador);
    if (conSeparador && n.decimales > 0 && separador >= 0 && texto.size() - separador - 1 >= n.decimales)
        return QChar();
    return ch;
}

ResultadoPrueba Probar(const ConjuntoAceptado& conjunto, const QString& teclas, const ReglasNumero* numero) {
    ResultadoPrueba r;
    for (QChar ch : teclas) {
        const int keyAscii = cp1252::byteDe(ch); // -1: no key can bring this character
        const bool separador =
            numero && (ch == QLatin1Char('.') || ch == QLatin1Char(',')) && conjunto.tieneSeparador();
        // Either separator key is the system's separator, whichever of the two the set has.
        bool pasa = separador || (keyAscii > 0 && conjunto.admite(keyAscii));
        if (pasa && numero && keyAscii > 31) {
            const QChar clave = ClaveNumero(conjunto, r.aceptado, ch, *numero);
            if (clave.isNull()) {
                if (!r.rechazados.contains(ch))
                    r.rechazados.append(ch);
                continue;
            }
            ch = clave;
        }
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

} // namespace

ResultadoPrueba ProbarTeclas(const ConjuntoAceptado& conjunto, const QString& teclas) {
    return Probar(conjunto, teclas, nullptr);
}

ResultadoPrueba ProbarTeclas(const ConjuntoAceptado& conjunto, const QString& teclas, const ReglasNumero& numero) {
    return Probar(conjunto, teclas, &numero);
}

RutasPrueba ProbarRutas(const ConjuntoAceptado& conjunto, const QString& teclas, bool respaldo,
                        const ReglasNumero* numero) {
    // The backstop exists only where there is a filter: a read-only box gets none.
    const bool conRespaldo = respaldo && !conjunto.vacio();
    // With the number shape kept, the system's separator passes the backstop too: it is what
    // KeyPress turns either separator key into.
    const bool conSeparador = numero && conjunto.tieneSeparador();
    const auto filtrado = [&](const QString& texto) {
        QString r;
        for (QChar ch : texto)
            if (conjunto.caracteres().contains(ch) || (conSeparador && ch == numero->separador))
                r.append(ch);
        return r;
    };
    const auto ajeno = [&](const QString& texto) { return filtrado(texto) != texto; };
    RutasPrueba r;
    r.tecleado = Probar(conjunto, teclas, numero).aceptado;
    if (!numero && AdmiteNumeroBienFormado(conjunto)) {
        const QString& c = conjunto.caracteres();
        const bool conSigno = conjunto.tieneSigno();
        const bool conSeparadorPropio = conjunto.tieneSeparador();
        // Said when the sample tries them: that is when a "123-45" or a "1,2,3" is on show.
        const auto probado = [&](char ch) { return teclas.contains(QLatin1Char(ch)) && c.contains(QLatin1Char(ch)); };
        const bool prueba = probado('-') || probado('.') || probado(',');
        r.signoLibre = prueba && conSigno;
        r.separadorLibre = prueba && conSeparadorPropio;
    }
    for (QChar ch : teclas) {
        const int k = cp1252::byteDe(ch);
        if ((k == 22 || k == 24 || k == 26) && (conRespaldo || conjunto.admite(k)))
            r.tecleadoSinSimular = true;
    }
    if (conRespaldo)
        r.tecleado = filtrado(r.tecleado); // a Tab that the filter now lets through is cleaned after
    // What a paste brings is the sample's characters as they are; none can come that the code
    // page has no byte for.
    // A one-line TextBox keeps a pasted text up to its first line break.
    QString pegado = cp1252::soloRepresentables(teclas);
    const qsizetype salto = pegado.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (salto >= 0)
        pegado.truncate(salto);
    // The backstop with the number shape: a paste that breaks it leaves the box as it was,
    // here the empty box the sample is pasted into.
    const auto limpio = [&](const QString& texto) {
        const QString f = filtrado(texto);
        if (!numero)
            return f;
        int separadores = 0;
        qsizetype primero = -1;
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar ch = f.at(i);
            if (conSeparador && (ch == QLatin1Char('.') || ch == QLatin1Char(','))) {
                ++separadores;
                if (primero < 0)
                    primero = i;
            } else if (ch == QLatin1Char('-') && i > 0 && conjunto.caracteres().contains(QLatin1Char('-'))) {
                return QString();
            }
        }
        if (separadores > 1 || (numero->decimales > 0 && primero >= 0 && f.size() - primero - 1 > numero->decimales))
            return QString();
        return f;
    };
    const bool pasaCtrlV = conRespaldo || conjunto.admite(22);
    r.ctrlV = pasaCtrlV ? (conRespaldo ? limpio(pegado) : pegado) : QString();
    r.sinTecla = conRespaldo ? limpio(pegado) : pegado;
    r.ctrlVDejaPasar = ajeno(r.ctrlV);
    r.sinTeclaDejaPasar = ajeno(r.sinTecla);
    return r;
}

QString AvisoRutas(const RutasPrueba& rutas) {
    QStringList partes;
    if (rutas.tecleadoSinSimular)
        partes << QStringLiteral("La prueba no simula Ctrl+Z, Ctrl+X ni Ctrl+V, que aqu\u00ED editan la caja.");
    // Next to the typed sample it is about, before the routes below it. Short: the column has
    // room for two lines, and the way out is named in it.
    if (rutas.signoLibre && rutas.separadorLibre)
        partes << QStringLiteral("Sin \u00ABN\u00FAmero bien formado\u00BB, el signo menos y el separador se aceptan "
                                 "en cualquier lugar.");
    else if (rutas.signoLibre)
        partes << QStringLiteral(
            "Sin \u00ABN\u00FAmero bien formado\u00BB, el signo menos se acepta en cualquier lugar.");
    else if (rutas.separadorLibre)
        partes << QStringLiteral(
            "Sin \u00ABN\u00FAmero bien formado\u00BB, el separador se acepta en cualquier lugar.");
    QStringList abiertas;
    if (rutas.ctrlVDejaPasar)
        abiertas << QStringLiteral("Ctrl+V");
    if (rutas.sinTeclaDejaPasar)
        abiertas << QStringLiteral("May\u00FAs+Insert, el men\u00FA o arrastrando");
    if (!abiertas.isEmpty())
        partes << QStringLiteral("Lo rechazado entra con ") + abiertas.join(QStringLiteral("; ")) + '.';
    return partes.join(QLatin1Char(' '));
}

QString ConsejoRutas(const RutasPrueba& rutas, bool respaldo) {
    QStringList consejos;
    if (rutas.signoLibre || rutas.separadorLibre)
        consejos << QStringLiteral(
            "Marque \u00ABN\u00FAmero bien formado\u00BB para exigir un n\u00FAmero v\u00E1lido.");
    if (!respaldo && (rutas.ctrlVDejaPasar || rutas.sinTeclaDejaPasar))
        consejos << QStringLiteral("Marque \u00ABFiltrar tambi\u00E9n lo pegado\u00BB para limpiarlo.");
    return consejos.join(QLatin1Char(' '));
}

} // namespace quertix
