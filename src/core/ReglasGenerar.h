#pragma once

#include "core/ConjuntoAceptado.h"
#include "core/EstadoPrincipal.h"
#include "core/GenerarCodigo.h"

#include <QString>

// What Generate refuses and asks, and the request it makes of the panel's choices: the window
// and the terminal say the same and write the same bytes because both take them from here.
namespace quertix {

// The name field is empty.
QString TextoFaltaNombre();
// A name (of the TextBox or of the Enter target) Visual Basic keeps for itself.
QString TextoPalabraReservada(const QString& nombre);
// The Enter target names the TextBox itself.
QString TextoEnterIgualNombre();
// The chosen set takes no character: the handler would make the box read-only. The window
// asks whether to go on (TextoSoloLectura, a line break, PreguntaContinuar).
QString TextoSoloLectura();
QString PreguntaContinuar();
// With a form known: the name is no control of it, or a control of another class.
QString TextoSinControl(const QString& archivo, const QString& nombre);
QString TextoNoEsTextBox(const QString& archivo, const QString& nombre, const QString& clase);

// The request for one handler: the names as given, the set, and the panel's options as the
// state holds them. arreglo: the TextBox is a control array of the open form.
PedidoGeneracion PedidoDelEstado(const EstadoPrincipal& estado, const ConjuntoAceptado& conjunto, const QString& nombre,
                                 const QString& enter, bool arreglo);

// The fifteen fixed classes and presets, stored in the state in the order start-up stores them.
void GuardarClasesFijas(EstadoPrincipal& estado);

} // namespace quertix
