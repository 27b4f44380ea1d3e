#pragma once

#include "generator/CamposNombre.h"

#include <QLineEdit>

namespace quertix {

// A name field: Visual Basic identifier characters only, a letter first, 34 at most, whatever way the text
// arrives (typing, any paste, the middle button, drag and drop, an input method). A right
// click locks it, so its context menu cannot paste; the next key unlocks it.
class CajaNombre : public QLineEdit {
    Q_OBJECT
public:
    CajaNombre(CampoNombre campo, QWidget* padre = nullptr);

signals:
    void enterParaGenerar(); // Enter in the Enter-target field
    void perdioFoco();       // the focus left the field for another control

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    bool teclaCabe(const QString& caracter) const;

    CampoNombre m_campo;
};

} // namespace quertix
