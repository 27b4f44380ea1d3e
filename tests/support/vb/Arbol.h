#pragma once

#include "support/vb/Valores.h"

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace quertix::pruebas::vb {

// The program: expressions, statements and procedures.

struct Expr;
using ExprP = std::unique_ptr<Expr>;
struct Expr {
    enum class K { Literal, Variable, Elemento, Control, Funcion, Unario, Binario } k;
    Valor valor;
    QString nombre;    // variable, control or function; operator
    QString propiedad; // control: text, selstart, sellength, locked; empty for a plain control
    std::vector<ExprP> args;
    ExprP indice; // control of an array; element of an array variable
};

struct Sentencia;
using Bloque = std::vector<std::unique_ptr<Sentencia>>;

struct PruebaCaso {
    QString op; // "=", "<>"... for Is and a plain value, "to" for a range
    ExprP a, b;
};
struct Caso {
    std::vector<PruebaCaso> pruebas; // empty: Case Else
    Bloque cuerpo;
};

struct Sentencia {
    enum class K { Asignar, MsgBox, Beep, SetFocus, If, Select, For, Do, Salir } k;
    int linea = 0;
    ExprP destino, valor, hasta, paso; // assignment; For's counter, start, end, step; Select's value
    std::vector<ExprP> args;
    std::vector<std::pair<ExprP, Bloque>> ramas; // If and ElseIf
    Bloque sino, cuerpo;
    std::vector<Caso> casos;
    ExprP condicion;
    bool antes = false, mientras = false; // Do: test before the body; While rather than Until
    QString salir;                        // sub, for, do
};

struct Procedimiento {
    QString nombre;
    int linea = 0;
    std::vector<std::pair<QString, Declarado>> parametros;
    QHash<QString, Declarado> locales; // Dim and implicit
    QHash<QString, Declarado> estaticas;
    QHash<QString, std::pair<qint64, qint64>> limites; // the locals and statics that are arrays
    QHash<QString, std::pair<Declarado, Valor>> valoresEstaticos;
    bool estaticasCreadas = false;
    Bloque cuerpo;
};

} // namespace quertix::pruebas::vb
