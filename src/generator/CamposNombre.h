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

// A name starts with a letter: a to z, A to Z, ñ or Ñ. "Private Sub 1txt_KeyPress" or
// "_txt_KeyPress" would not compile.
bool EsLetraInicial(QChar c);

// The text with everything outside the alphabet removed, then anything but a letter removed
// from its start, then cut to the maximum length: what any paste, drop or input-method text
// leaves in an empty name field.
QString SaneadoNombre(const QString& texto);

// What an edit of a name field leaves in it. `anterior` is the field's text before the edit
// and `nuevo` its text after it; the part that differs is what the edit brought in, and only
// that part is cleaned (alphabet, no leading digit or underscore) and then cut so that the
// whole stays within the maximum length. An edit that would leave the name starting with
// anything but a letter (deleting the letters before a digit) is refused: the result is
// `anterior`. `posicion` is set to where the caret belongs afterwards.
QString EdicionNombre(const QString& anterior, const QString& nuevo, int& posicion);

// Visual Basic's reserved words, compared without regard to case: a control cannot be
// called "If" or "Dim".
bool EsPalabraReservada(const QString& nombre);

// The duplicate check of the name field: true when the name was generated already.
bool NombreYaGenerado(const EstadoPrincipal& estado, const QString& nombre);

// Lower case as the names are compared: every capital, accented ones and Ñ included.
inline QString Minusculas(const QString& texto) { return texto.toLower(); }

} // namespace quertix
