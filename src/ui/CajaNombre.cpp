#include "ui/CajaNombre.h"

#include "ui/Teclas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace quertix {
namespace {

// Every edit of the field passes through here, so no route can bring in a character that
// typing could not.
class ValidadorNombre : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& posicion) const override {
        const QString limpio = SaneadoNombre(texto);
        if (limpio != texto) {
            posicion = static_cast<int>(SaneadoNombre(texto.left(posicion)).size());
            texto = limpio;
        }
        return Acceptable;
    }
};

} // namespace

CajaNombre::CajaNombre(CampoNombre campo, QWidget* padre) : QLineEdit(padre), m_campo(campo) {
    setMaxLength(kLargoMaximoNombre);
    setValidator(new ValidadorNombre(this));
}

void CajaNombre::keyPressEvent(QKeyEvent* e) {
    const int keyAscii = KeyAsciiDe(e);
    if (keyAscii == kSinKeyPress) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    setReadOnly(false);
    const DecisionTecla d = keyAscii == kSinCodigo ? DecisionTecla{} : FiltrarTeclaNombre(m_campo, keyAscii);
    if (d.enfocarGenerar) {
        e->accept();
        emit enterParaGenerar();
        return;
    }
    if (d.keyAscii == 0) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CajaNombre::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        setReadOnly(true);
    QLineEdit::mousePressEvent(e);
}

void CajaNombre::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The context menu and a message box of our own take the focus only for a moment.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        emit perdioFoco();
}

} // namespace quertix
