#pragma once

#include <QString>
#include <QStringList>

namespace quertix {

// What the Generate command asks of the handler text generator.
struct PedidoGeneracion {
    QString sNombre;       // the TextBox, as typed; never empty
    QString sControlEnter; // control that takes the focus on Enter; empty: no Enter branch
    QString sAceptados;    // the accepted-set expression, quotes included; unused when read-only
    bool bSoloLectura = false;
    bool bNoCopiarPegar = false;
    bool bMensaje = false;
    // The TextBox is a member of a control array: one handler serves every member, takes the
    // member's Index first and names the box as sNombre(Index).
    bool bArreglo = false;
    // A Change handler cleans whatever reaches the box without a key (a paste by Shift+Insert,
    // the context menu or a drop, a value set from code); the KeyPress filter then lets the
    // editing keys (codes below 32: Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) through. Never for the
    // read-only mode, whose value comes from code.
    bool bFiltrarPegado = false;
    // "Número bien formado": besides the characters, KeyPress keeps the shape of a number: one
    // decimal separator (either "." or "," typed becomes the separator of the system the form
    // runs on), a minus only first, at most iDecimales digits after the separator (0: any).
    // bConSeparador and bConSigno say whether the set takes a separator and a minus at all.
    bool bNumeroBienFormado = false;
    int iDecimales = 0;
    bool bConSeparador = false;
    bool bConSigno = false;
};

// The Visual Basic source of the KeyPress handler (and the MouseDown handler when the lock
// is asked for). Lines are joined with CR LF; the text ends with "End Sub", no line break.
QString GenerarCodigo(const PedidoGeneracion& pedido);

} // namespace quertix
