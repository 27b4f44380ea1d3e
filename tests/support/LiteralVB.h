#pragma once

#include "core/CodigoPagina.h"

#include <QString>

#include <optional>

namespace quertix::pruebas {

// Reads a Visual Basic string expression the way the language does: quoted parts (a
// doubled quote inside stands for one quote) and Chr(n) terms, joined with " & ". Nothing
// when the text is not such an expression, so a malformed literal fails the test.
inline std::optional<QString> LeerLiteralVB(const QString& texto) {
    QString resultado;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    bool primero = true;
    while (i < n || primero) {
        if (!primero) {
            if (texto.mid(i, 3) != QLatin1String(" & "))
                return std::nullopt;
            i += 3;
        }
        primero = false;
        if (i < n && texto.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt; // unterminated
                if (texto.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && texto.at(i + 1) == QLatin1Char('"')) {
                        resultado += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                const char16_t u = texto.at(i).unicode();
                if (u < 0x20 || u == 0x7F)
                    return std::nullopt; // a control character would break the source line
                resultado += texto.at(i++);
            }
        } else if (texto.mid(i, 4) == QLatin1String("Chr(")) {
            i += 4;
            const qsizetype cierre = texto.indexOf(QLatin1Char(')'), i);
            if (cierre < 0)
                return std::nullopt;
            bool ok = false;
            const int codigo = texto.mid(i, cierre - i).toInt(&ok);
            if (!ok || codigo < 0 || codigo > 255)
                return std::nullopt;
            resultado += cp1252::caracterDe(static_cast<unsigned char>(codigo));
            i = cierre + 1;
        } else {
            return std::nullopt;
        }
    }
    return resultado;
}

} // namespace quertix::pruebas
