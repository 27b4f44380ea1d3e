#pragma once

#include "model/EstadoPrincipal.h"

#include <QString>

namespace quertix {

// The two name fields take Visual Basic control names only.
inline constexpr int kLargoMaximoNombre = 34;

// The 65 characters a name may hold: a to z with ñ, A to Z with Ñ, the underscore, digits.
QString AlfabetoIdentificador();
bool EnAlfabeto(QChar c);

enum class CampoNombre { Nombre, Enter };

// What a key does in a name field.
struct DecisionTecla {
    int keyAscii = 0;        // 0: the key is dropped
    bool enfocarGenerar = false; // Enter in the Enter-target field moves on to Generate
};
DecisionTecla FiltrarTeclaNombre(CampoNombre campo, int keyAscii);

// The text with everything outside the alphabet removed and cut to the maximum length:
// what any paste, drop or input-method text leaves in a name field.
QString SaneadoNombre(const QString& texto);

// The duplicate check of the name field: true when the name was generated already.
bool NombreYaGenerado(const EstadoPrincipal& estado, const QString& nombre);

// Lower case as the names are compared: every capital, accented ones and Ñ included.
inline QString Minusculas(const QString& texto) { return texto.toLower(); }

} // namespace quertix
