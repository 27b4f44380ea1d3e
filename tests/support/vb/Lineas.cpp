/*
 * Turns the text of a module into numbered logical lines, each already cut into tokens. Lineas
 * splits the text, cuts comments, joins continued lines and hands each remaining statement to
 * Tokenizar, which scans it once from left to right. Both stop at the first thing they don't
 * accept by throwing a Fallo with a line number, so no partial list comes out. Along the way
 * textos receives the source text by line number, and it keeps what was inserted before a failure.
 */
#include "support/vb/Lineas.h"

#include "core/CodigoPagina.h"

namespace quertix::pruebas::vb {

namespace {

// Names may use accented letters, but only those that Windows-1252 has; any other letter falls
// through to the unknown sign error in Tokenizar.
bool LetraNombre(QChar c) {
    return c.isLetter() && cp1252::representable(c);
}
bool DigitoAscii(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::vector<Token> Tokenizar(const QString& t, int numero) {
    std::vector<Token> r;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            QString s;
            // Two quotes in a row stand for one quote inside the literal: "a""b" gives a"b. The
            // loop header has no end test because reaching n means the closing quote is missing,
            // which is an error.
            for (++i;; ++i) {
                if (i >= n)
                    throw Fallo{numero, QStringLiteral("cadena sin cerrar")};
                if (t.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && t.at(i + 1) == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += t.at(i);
            }
            const auto bytes = cp1252::codificar(s);
            if (!bytes)
                throw Fallo{numero, QStringLiteral("una cadena con un carácter que Windows-1252 no tiene")};
            r.push_back({Clase::Texto, s, {}, Cadena(*bytes)});
        } else if (DigitoAscii(c) ||
                   (c == QLatin1Char('&') && i + 1 < n && t.at(i + 1).toLower() == QLatin1Char('h'))) {
            const bool hex = !DigitoAscii(c);
            const qsizetype inicio = i;
            i += hex ? 2 : 0;
            // Marks where the digits start, so that a bare &H, which leaves i at cifras, is
            // refused below.
            const qsizetype cifras = i;
            while (i < n && (DigitoAscii(t.at(i)) || (hex && QStringLiteral("abcdefABCDEF").contains(t.at(i)))))
                ++i;
            bool real = false;
            if (!hex && i + 1 < n && t.at(i) == QLatin1Char('.') && DigitoAscii(t.at(i + 1))) {
                real = true;
                for (++i; i < n && DigitoAscii(t.at(i));)
                    ++i;
            }
            // Nothing that could belong to the number may follow it: 12abc, 10& and 5. are refused
            // instead of being split into two tokens.
            if (i == cifras || (i < n && (LetraNombre(t.at(i)) || QStringLiteral("_%&!#@$.").contains(t.at(i)))))
                throw Fallo{numero, QStringLiteral("número que el modelo no lee: ") + t.mid(inicio, i - inicio + 1)};
            Token k{Clase::Numero, t.mid(inicio, i - inicio), {}, {}};
            bool ok = true;
            if (real) {
                k.valor = {Tipo::Real, 0, k.texto.toDouble(&ok), {}, {}};
            } else {
                // &HFFFF reads as 65535 and becomes -1, while &H10000 is past four digits and
                // stays 65536 as a Long. In decimal, 32767 is an Integer and 32768 a Long; above
                // 2147483647 either form fails.
                const qint64 v = hex ? t.mid(cifras, i - cifras).toLongLong(&ok, 16) : k.texto.toLongLong(&ok);
                // &H literals of four digits are Integers, sign bit included; decimal ones are
                // Integer while they fit, then Long.
                if (hex && ok && v <= 0xFFFF)
                    k.valor = Numero(v > 0x7FFF ? v - 0x10000 : v, Tipo::Entero);
                else if (ok && v <= 0x7FFF && !hex)
                    k.valor = Numero(v, Tipo::Entero);
                else if (ok && v <= 0x7FFFFFFF)
                    k.valor = Numero(v, Tipo::Largo);
                else
                    ok = false;
            }
            if (!ok)
                throw Fallo{numero, QStringLiteral("número fuera de lo que el modelo lee: ") + k.texto};
            r.push_back(k);
        } else if (LetraNombre(c)) {
            const qsizetype inicio = i;
            while (i < n && (LetraNombre(t.at(i)) || DigitoAscii(t.at(i)) || t.at(i) == QLatin1Char('_')))
                ++i;
            if (i < n && t.at(i) == QLatin1Char('$'))
                ++i; // Chr$, Mid$...: the String-typed forms of the functions
            else if (i < n && QStringLiteral("%!#@").contains(t.at(i)))
                throw Fallo{numero, QStringLiteral("un sufijo de tipo en un nombre")};
            const QString nombre = t.mid(inicio, i - inicio);
            r.push_back({Clase::Nombre, nombre, nombre.toLower(), {}});
        } else {
            // The first match wins, so the two-character signs must stay ahead of their
            // one-character beginnings; otherwise <= would come out as < and =.
            static const QStringList signos = {
                QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
                QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("+"),  QStringLiteral("-"),
                QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("\\"), QStringLiteral("&"),
                QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral(","),  QStringLiteral(".")};
            QString hallado;
            for (const QString& s : signos)
                if (QStringView(t).mid(i).startsWith(s)) {
                    hallado = s;
                    break;
                }
            if (hallado.isEmpty())
                throw Fallo{numero, QStringLiteral("un signo que el modelo no conoce: ") + QString(c)};
            r.push_back({Clase::Signo, hallado, hallado, {}});
            i += hallado.size();
        }
    }
    return r;
}

} // namespace

// Physical lines (CR LF) to logical ones: comments dropped, " _" continuations joined.
std::vector<Linea> Lineas(const QString& modulo, QHash<int, QString>& textos) {
    const QStringList fisicas = modulo.split(QLatin1String("\r\n"));
    std::vector<Linea> r;
    QString pendiente;
    int desde = 0;
    for (qsizetype k = 0; k < fisicas.size(); ++k) {
        const QString& l = fisicas.at(k);
        const int numero = int(k) + 1;
        textos.insert(numero, l.trimmed());
        // A lone CR or LF survives the split on CR LF and is caught here; the check covers
        // comments too, as it runs before they are cut.
        for (QChar c : l)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                throw Fallo{numero,
                            QStringLiteral("un carácter de control en la línea (¿un fin de línea que no es CR LF?)")};
        // An apostrophe starts a comment only outside a string. A doubled quote flips enCadena
        // twice, so it leaves the state as it was.
        qsizetype corte = l.size();
        bool enCadena = false;
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (l.at(i) == QLatin1Char('"'))
                enCadena = !enCadena;
            else if (l.at(i) == QLatin1Char('\'') && !enCadena) {
                corte = i;
                break;
            }
        }
        // A comment that ends in " _" goes on to the next line; nothing we write does that.
        if (corte < l.size() && l.mid(corte).trimmed().endsWith(QLatin1String(" _")))
            throw Fallo{numero, QStringLiteral("un comentario continuado con _")};
        QString codigo = l.left(corte).trimmed();
        if (pendiente.isEmpty())
            desde = numero;
        const bool sigue = codigo == QLatin1String("_") || codigo.endsWith(QLatin1String(" _")) ||
                           codigo.endsWith(QLatin1String("\t_"));
        if (sigue) {
            // Only the underscore goes; the blank before it stays and keeps the words apart, so "x
            // = 1 + _" followed by "2" becomes "x = 1 + 2".
            codigo.chop(1);
            pendiente += codigo;
            if (k + 1 == fisicas.size())
                throw Fallo{numero, QStringLiteral("la última línea sigue con _")};
            continue;
        }
        codigo = (pendiente + codigo).trimmed();
        pendiente.clear();
        if (codigo.isEmpty())
            continue;
        // Gives the first line's number the whole joined statement, since that is the number its
        // tokens and errors carry.
        if (desde != numero)
            textos.insert(desde, codigo);
        // Rem is tested after joining, so a continued Rem drops the lines that follow it as well.
        if (codigo.compare(QLatin1String("rem"), Qt::CaseInsensitive) == 0 ||
            codigo.startsWith(QLatin1String("rem "), Qt::CaseInsensitive))
            continue;
        r.push_back({desde, codigo, Tokenizar(codigo, desde)});
    }
    return r;
}

} // namespace quertix::pruebas::vb
