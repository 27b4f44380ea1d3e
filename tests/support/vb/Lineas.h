#pragma once

#include "support/vb/Valores.h"

#include <QHash>
#include <QString>

#include <vector>

namespace quertix::pruebas::vb {

// Lines and tokens.

enum class Clase { Nombre, Numero, Texto, Signo };

struct Token {
    Clase clase;
    QString texto; // as written
    QString clave; // names in lower case: the language ignores case everywhere
    Valor valor;   // numbers and strings
};

struct Linea {
    int numero; // of its first physical line
    QString texto;
    std::vector<Token> tokens;
};

// Physical lines (CR LF) to logical ones: comments dropped, " _" continuations joined.
std::vector<Linea> Lineas(const QString& modulo, QHash<int, QString>& textos);

} // namespace quertix::pruebas::vb
