#include "support/vb/Maquina.h"

#include "core/CodigoPagina.h"
#include "support/vb/Lenguaje.h"

#include <cmath>

namespace quertix::pruebas::vb {

// The one-line TextBox: its text, selection, undo step and clipboard, and the Change it raises.

void Maquina::asignarTexto(const QByteArray& nuevo) {
    if (nuevo == texto && change)
        fallar(QStringLiteral("Text recibe el texto que ya tiene: el modelo no sabe si Change se dispara"));
    deshacer.reset(); // setting Text empties the box's undo
    escribiendo = false;
    cambiarTexto(nuevo, 0);
}

void Maquina::cambiarTexto(const QByteArray& nuevo, int caret) {
    const bool cambia = nuevo != texto;
    texto = nuevo;
    selStart = caret;
    selLength = 0;
    if (!cambia)
        return;
    ++cambios;
    if (change) {
        auto a = conIndice({});
        llamar(*change, a);
    }
}

// What the user does to the text: typing, Backspace, paste, cut.
void Maquina::editar(const QByteArray& inserto, bool tecleado) {
    if (!(tecleado && escribiendo && selLength == 0 && selStart == finEscritura))
        deshacer = texto;
    QByteArray t = texto;
    t.replace(selStart, selLength, inserto);
    const int caret = selStart + int(inserto.size());
    escribiendo = tecleado;
    finEscritura = caret;
    cambiarTexto(t, caret);
}

void Maquina::aplicarTecla(int k) {
    if (k == 3) {
        if (selLength > 0)
            portapapeles = texto.mid(selStart, selLength);
        return;
    }
    if (locked)
        return;
    if (k >= 32) {
        editar(QByteArray(1, char(k)), true);
    } else if (k == 8) {
        if (selLength == 0 && selStart == 0)
            return;
        if (selLength == 0) {
            --selStart;
            selLength = 1;
        }
        editar({}, false);
    } else if (k == 22) {
        pegarTexto(portapapeles);
    } else if (k == 24) {
        if (selLength == 0)
            return;
        portapapeles = texto.mid(selStart, selLength);
        editar({}, false);
    } else if (k == 26) {
        if (!deshacer)
            return;
        const QByteArray ahora = texto;
        const QByteArray previo = *deshacer;
        deshacer = ahora; // a second undo takes the step back again
        escribiendo = false;
        cambiarTexto(previo, int(previo.size()));
    }
    // Enter and the other control codes put nothing in a one-line box.
}

void Maquina::pegarTexto(QByteArray t) {
    if (locked)
        return;
    // A one-line box takes what comes before the first line break.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i) == '\r' || t.at(i) == '\n') {
            t.truncate(i);
            break;
        }
    if (t.isEmpty() && selLength == 0)
        return;
    editar(t, false);
}

} // namespace quertix::pruebas::vb
