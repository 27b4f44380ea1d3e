#pragma once

#include "core/CamposNombre.h"

#include <QLineEdit>

namespace quertix {

// A name field: Visual Basic identifier characters only, a letter first, 34 at most, whatever way the text
// arrives (typing, any paste, the middle button, drag and drop, an input method). A right
// click locks it, so its context menu cannot paste; the next key unlocks it. What it refuses it
// says, through rechazo(); Escape it leaves to the suggestion list and the window.
class CajaNombre : public QLineEdit {
    Q_OBJECT
public:
    CajaNombre(CampoNombre campo, QWidget* padre = nullptr);

signals:
    void enterParaGenerar(); // Enter in the Enter-target field
    void perdioFoco();       // the focus left the field for another control
    // Why the field did not take a key, a paste or a deletion, in a sentence for the status
    // line: once for a held key or a repeated refusal, again after an edit it took.
    void rechazo(const QString& motivo);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    RechazoNombre teclaCabe(const QString& caracter) const;
    void anotar(RechazoNombre r, bool cambio);

    CampoNombre m_campo;
    RechazoNombre m_dicho = RechazoNombre::Ninguno; // the last reason said, until an edit is taken
};

} // namespace quertix
