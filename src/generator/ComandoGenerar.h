#pragma once

#include "model/Contexto.h"

class QLineEdit;

namespace quertix {

class PanelOpciones;

// The duplicate-name message, shared by the name field and by Generate.
Mensaje MensajeNombreDuplicado();

// The Generate command: checks, the accepted set, the handler text, the result document.
void ComandoGenerar(Contexto& c, PanelOpciones& panel, QLineEdit& txtNombre, QLineEdit& txtEnter);

// Shows the whole document in the pane with its colour. When the pane still holds exactly
// the document before this handler, only the new text is added: the result is the same
// as setting the whole text and colouring it, at the cost of the new part alone.
void MostrarDocumento(Contexto& c, qsizetype largoAnterior, const QString& agregado);

} // namespace quertix
