#include "ui/CajaNombre.h"

#include "ui/Teclas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace quertix {
namespace {

// Every edit of the field passes through here, so no route can bring in a character that
// typing could not. The field's own length limit stays off: it would cut a paste before it
// is cleaned, and "a-b-c..." would then keep fewer characters than it has to give. The limit
// is kept here instead, after the cleaning.
class ValidadorNombre : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& posicion) const override {
        const QString resultado = EdicionNombre(m_anterior, texto, posicion);
        if (resultado != texto)
            texto = resultado;
        m_anterior = texto;
        return Acceptable;
    }
    // The text the next edit starts from, for text set while the validator was not asked.
    void anterior(const QString& texto) { m_anterior = texto; }

private:
    mutable QString m_anterior;
};

} // namespace

CajaNombre::CajaNombre(CampoNombre campo, QWidget* padre) : QLineEdit(padre), m_campo(campo) {
    auto* validador = new ValidadorNombre(this);
    setValidator(validador);
    connect(this, &QLineEdit::textChanged, this, [validador](const QString& t) { validador->anterior(t); });
}

bool CajaNombre::teclaCabe(const QString& caracter) const {
    // The text the key would leave, the selection replaced by it.
    QString despues = text();
    int desde = cursorPosition();
    if (hasSelectedText()) {
        desde = selectionStart();
        despues.remove(desde, static_cast<int>(selectedText().size()));
    }
    despues.insert(desde, caracter);
    int posicion = 0;
    return EdicionNombre(text(), despues, posicion) == despues;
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
    // A key the name cannot take there (a digit in front, a 35th character) is dropped like
    // one outside the alphabet, before the field sees it.
    if (d.keyAscii == 0 || (d.keyAscii > 8 && !e->text().isEmpty() && !teclaCabe(e->text().left(1)))) {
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
