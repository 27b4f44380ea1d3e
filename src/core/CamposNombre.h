#pragma once

#include "core/EstadoPrincipal.h"

#include <QString>

namespace quertix {

// The two name fields take Visual Basic control names only.
inline constexpr int kLargoMaximoNombre = 34;

// The 65 characters a name may hold: a to z with ñ, A to Z with Ñ, the underscore, digits.
QString AlfabetoIdentificador();
bool EnAlfabeto(QChar c);

enum class CampoNombre { Nombre, Enter };

// Why a name field did not take all that came in: what the user is told, once, in the status line.
enum class RechazoNombre {
    Ninguno,
    LetraInicial, // a digit or "_" where the name would start, or a deletion that leaves one there
    Alfabeto,     // a character outside the alphabet
    PegadoVacio,  // a text of more than one character with none the alphabet holds
    Largo,        // the 35th character and beyond
};
// The sentence for a reason; empty for Ninguno.
QString TextoRechazo(RechazoNombre rechazo);

// What a key does in a name field.
struct DecisionTecla {
    int keyAscii = 0;                               // 0: the key is dropped
    bool enfocarGenerar = false;                    // Enter in the Enter-target field moves on to Generate
    RechazoNombre rechazo = RechazoNombre::Ninguno; // a dropped character says why; a control key does not
};
// keyAscii < 0: a character the code page has no byte for, which no name can hold.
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
// that part is cleaned (the white space around it, then the alphabet, no leading digit or
// underscore) and then cut so that the whole stays within the maximum length. An edit that
// would leave the name starting with anything but a letter (deleting the letters before a
// digit) is refused: the result is `anterior`. `posicion` is set to where the caret belongs
// afterwards. `rechazo`, when given, gets why something did not come in: a cut first, then a
// misplaced first character, then one outside the alphabet; the white space around a pasted
// name is no refusal (a name copied from the properties window often has some).
QString EdicionNombre(const QString& anterior, const QString& nuevo, int& posicion, RechazoNombre* rechazo = nullptr);

// Visual Basic's reserved words, compared without regard to case: a control cannot be
// called "If" or "Dim".
bool EsPalabraReservada(const QString& nombre);

// The duplicate check of the name field: true when the name was generated already.
bool NombreYaGenerado(const EstadoPrincipal& estado, const QString& nombre);

// Lower case as the names are compared: every capital, accented ones and Ñ included.
inline QString Minusculas(const QString& texto) {
    return texto.toLower();
}

} // namespace quertix
