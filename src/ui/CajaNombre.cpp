#include "ui/CajaNombre.h"

#include "ui/Teclas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

#include <functional>

namespace quertix {
namespace {

// Every edit of the field passes through here, so no route can bring in a character that
// typing could not. The field's own length limit stays off: it would cut a paste before it
// is cleaned, and "a-b-c..." would then keep fewer characters than it has to give. The limit
// is kept here instead, after the cleaning.
class ValidadorNombre : public QValidator {
public:
    ValidadorNombre(CajaNombre* caja, std::function<void(RechazoNombre, bool)> alEditar)
        : QValidator(caja), m_alEditar(std::move(alEditar)) {}
    State validate(QString& texto, int& posicion) const override {
        RechazoNombre rechazo = RechazoNombre::Ninguno;
        const QString resultado = EdicionNombre(m_anterior, texto, posicion, &rechazo);
        const bool cambio = resultado != m_anterior;
        if (resultado != texto)
            texto = resultado;
        m_anterior = texto;
        m_alEditar(rechazo, cambio);
        return Acceptable;
    }
    // The text the next edit starts from, for text set while the validator was not asked.
    void anterior(const QString& texto) { m_anterior = texto; }

private:
    mutable QString m_anterior;
    std::function<void(RechazoNombre, bool)> m_alEditar;
};

} // namespace

CajaNombre::CajaNombre(CampoNombre campo, QWidget* padre) : QLineEdit(padre), m_campo(campo) {
    auto* validador = new ValidadorNombre(this, [this](RechazoNombre r, bool cambio) { anotar(r, cambio); });
    setValidator(validador);
    connect(this, &QLineEdit::textChanged, this, [validador](const QString& t) { validador->anterior(t); });
}

void CajaNombre::anotar(RechazoNombre r, bool cambio) {
    if (r == RechazoNombre::Ninguno) {
        // An edit the field took: the next refusal is news again.
        if (cambio)
            m_dicho = RechazoNombre::Ninguno;
        return;
    }
    // A held key refuses at every repeat; the status line hears it once.
    if (r == m_dicho)
        return;
    m_dicho = r;
    emit rechazo(TextoRechazo(r));
}

RechazoNombre CajaNombre::teclaCabe(const QString& caracter) const {
    // The text the key would leave, the selection replaced by it.
    QString despues = text();
    int desde = cursorPosition();
    if (hasSelectedText()) {
        desde = selectionStart();
        despues.remove(desde, static_cast<int>(selectedText().size()));
    }
    despues.insert(desde, caracter);
    int posicion = 0;
    RechazoNombre rechazo = RechazoNombre::Ninguno;
    if (EdicionNombre(text(), despues, posicion, &rechazo) == despues)
        return RechazoNombre::Ninguno;
    // A refusal with no reason of its own cannot happen for one character, but a key the name
    // cannot take is never dropped without one.
    return rechazo == RechazoNombre::Ninguno ? RechazoNombre::Alfabeto : rechazo;
}

void CajaNombre::keyPressEvent(QKeyEvent* e) {
    // Escape is no character: left unaccepted, it closes the suggestion list (which hands every
    // key to the field first and closes only on one the field left) and then goes on as usual.
    if (e->key() == Qt::Key_Escape) {
        setReadOnly(false);
        e->ignore();
        return;
    }
    const int keyAscii = KeyAsciiDe(e);
    if (keyAscii == kSinKeyPress) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    setReadOnly(false);
    const DecisionTecla d = FiltrarTeclaNombre(m_campo, keyAscii == kSinCodigo ? -1 : keyAscii);
    if (d.enfocarGenerar) {
        e->accept();
        emit enterParaGenerar();
        return;
    }
    if (d.keyAscii == 0) {
        e->accept();
        anotar(d.rechazo, false);
        return;
    }
    // A key the name cannot take there (a digit in front, a 35th character) is dropped like
    // one outside the alphabet, before the field sees it.
    if (d.keyAscii > 8 && !e->text().isEmpty()) {
        const RechazoNombre r = teclaCabe(e->text().left(1));
        if (r != RechazoNombre::Ninguno) {
            e->accept();
            anotar(r, false);
            return;
        }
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
    // Back in the field later, a refusal is said again.
    m_dicho = RechazoNombre::Ninguno;
    // The context menu and a message box of our own take the focus only for a moment.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        emit perdioFoco();
}

} // namespace quertix
