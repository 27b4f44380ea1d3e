/*
 * Records keys instead of editing text. Typing, pasting, the input method, the middle button and
 * drops all append to m_teclas through agregar, which emits teclasCambiadas; the listener reads
 * teclas() and gives the result back through mostrar. The field's text is thus an output, and
 * m_teclas holds even the keys that left no trace in it.
 */
#include "ui/CajaPrueba.h"

#include "ui/Teclas.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace quertix {

CajaPrueba::CajaPrueba(QWidget* padre) : QLineEdit(padre) {}

// Leaves m_teclas alone and emits no teclasCambiadas, so it can be called in answer to that signal
// without looping.
void CajaPrueba::mostrar(const QString& aceptado) {
    setText(aceptado);
    setCursorPosition(static_cast<int>(aceptado.size()));
}

void CajaPrueba::agregar(const QString& teclas) {
    if (teclas.isEmpty())
        return;
    m_teclas += teclas;
    emit teclasCambiadas();
}

void CajaPrueba::pegar() {
    // A pasted CR LF is one Enter.
    QString t = QApplication::clipboard()->text();
    // Pairs go first: "a\r\nb" becomes "a\rb". Turning lone LFs first would make it "a\r\rb", two
    // Enters.
    t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    agregar(t);
}

void CajaPrueba::borrar() {
    m_teclas.clear();
    emit teclasCambiadas();
}

void CajaPrueba::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        pegar();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const int keyAscii = KeyAsciiDe(e);
    switch (keyAscii) {
    case kSinKeyPress:
        if (e->key() == Qt::Key_Delete) {
            borrar();
            return;
        }
        // Only moving the caret and selecting; nothing that edits.
        if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home ||
            e->key() == Qt::Key_End)
            QLineEdit::keyPressEvent(e);
        else
            e->ignore();
        return;
    case 27:
        borrar();
        return;
    case 13:
        agregar(QStringLiteral("\r"));
        return;
    case 8:
        agregar(QStringLiteral("\b"));
        return;
    case kSinCodigo:
        agregar(e->text().left(1));
        return;
    default:
        if (e->text().isEmpty())
            agregar(QString(QChar(static_cast<char16_t>(keyAscii)))); // Ctrl+letter codes
        else
            agregar(e->text().left(1));
        return;
    }
}

// Text still being composed comes with an empty commit string, which agregar drops; the base class
// is not called, so nothing is inserted in the field directly.
void CajaPrueba::inputMethodEvent(QInputMethodEvent* e) {
    agregar(e->commitString());
    e->accept();
}

void CajaPrueba::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    QAction* pegarAccion = menu.addAction(QStringLiteral("&Pegar"));
    pegarAccion->setEnabled(!QApplication::clipboard()->text().isEmpty());
    QAction* borrarAccion = menu.addAction(QStringLiteral("&Borrar la prueba"));
    // Null when the menu is dismissed, and then neither branch runs.
    QAction* elegida = menu.exec(e->globalPos());
    if (elegida == pegarAccion)
        pegar();
    else if (elegida == borrarAccion)
        borrar();
}

void CajaPrueba::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        agregar(QApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void CajaPrueba::dropEvent(QDropEvent* e) {
    // The base class, which would insert at the drop point, is not called: the text joins the end
    // of the keys.
    if (e->mimeData() && e->mimeData()->hasText()) {
        agregar(e->mimeData()->text());
        e->acceptProposedAction();
    }
}

} // namespace quertix
