#pragma once

#include "app/Contexto.h"

#include <QString>

namespace quertix {

// A font object: what the default look of the pane is made of.
struct ObjetoFuente {
    QString nombre;
    double tamano = 0.0; // points
    bool negrita = false;
    bool cursiva = false;
};

// The default font object, created on its first use and kept for the program's life.
const ObjetoFuente& fntPredeterminada();
// Sets up the default font object (bold, "Arial", not italic, 9 points), once at start-up.
void FuentePredeterminada();

// What the dialogs are handed: the font dialog without effects, the colour dialog without its
// custom-colour part. Neither carries the flag that would make the colour dialog start on the
// colour it is handed.
constexpr int kBanderasDialogoFuente = 2;
constexpr int kBanderasDialogoColor = 4;

// "Fuente": the font dialog, opened on the name in txtFont and the pane's style and size;
// the choice goes to txtFont and the pane, and the whole text takes lColorFuente again.
void ComandoFuente(Contexto& c);
// "Color  -  Fuente": the colour dialog, handed whatever colour its last use left; the
// whole text takes the chosen colour, which becomes lColorFuente.
void ComandoColorFuente(Contexto& c);
// "Color  -  Fondo": the colour dialog, handed the pane's background; the choice becomes the
// background. The text colour and lColorFuente stay.
void ComandoColorFondo(Contexto& c);
// "Conf. Default": Arial 9 points bold, text in the window background colour on dark blue.
void ComandoConfDefault(Contexto& c);

} // namespace quertix
