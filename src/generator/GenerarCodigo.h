#pragma once

#include <QString>

namespace quertix {

// What the Generate command asks of the handler text generator.
struct PedidoGeneracion {
    QString sNombre;        // the TextBox, as typed; never empty
    QString sControlEnter;  // control that takes the focus on Enter; empty: no Enter branch
    QString sAceptados;     // the accepted-set expression, quotes included; unused when read-only
    bool bSoloLectura = false;
    bool bNoCopiarPegar = false;
    bool bMensaje = false;
    // The TextBox is a member of a control array: one handler serves every member, takes the
    // member's Index first and names the box as sNombre(Index).
    bool bArreglo = false;
};

// The Visual Basic source of the KeyPress handler (and the MouseDown handler when the lock
// is asked for). Lines are joined with CR LF; the text ends with "End Sub", no line break.
QString GenerarCodigo(const PedidoGeneracion& pedido);

} // namespace quertix
