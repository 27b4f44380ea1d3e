/*
 * Maps a key press to its KeyPress code in order: fixed keys first, then Ctrl+letter, then the
 * byte of the text's first character.
 */
#include "ui/Teclas.h"

#include "core/CodigoPagina.h"

#include <QKeyEvent>

namespace quertix {

int KeyAsciiDe(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    // Ctrl+C gives 67 - 65 + 1 = 3, without looking at the event's text.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;
    const QString texto = e->text();
    if (texto.isEmpty() || (m & Qt::ControlModifier))
        return kSinKeyPress;
    const int byte = cp1252::byteDe(texto.at(0));
    return byte < 0 ? kSinCodigo : byte;
}

} // namespace quertix
