#pragma once

#include "app/Contexto.h"

namespace quertix {

class PanelOpciones;

// The duplicate-name message, shared by the name field and by Generate.
Mensaje MensajeNombreDuplicado();

// The Generate command: checks, the accepted set, the handler text, the result document.
// True when it generated; false when a check refused or the user said no to a question.
bool ComandoGenerar(Contexto& c, PanelOpciones& panel, CampoTexto& txtNombre, CampoTexto& txtEnter);

// With a form open: asks before generating for a name the form has no TextBox of, or whose
// KeyPress (or MouseDown, with the lock) the form already declares. False when the user
// says no to any of it.
bool ConfirmarContraFormulario(Contexto& c, const QString& nombre, bool conMouseDown);

// Shows the whole document in the pane with its colour. When the pane still holds exactly
// the document before this handler, only the new text is added: the result is the same
// as setting the whole text and colouring it, at the cost of the new part alone.
void MostrarDocumento(Contexto& c, qsizetype largoAnterior, const QString& agregado);

} // namespace quertix
