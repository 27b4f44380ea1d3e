#pragma once

#include <QLineEdit>

namespace quertix {

// The test bench's sample field. It keeps every key the user typed or pasted, in order,
// and shows what a TextBox with the generated handler would hold after them; the rest of
// the window decides with the same accepted set that Generate would use now. Typing always
// goes on at the end, as a run of keys into a fresh TextBox; Escape or Delete start over.
class CajaPrueba : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaPrueba(QWidget* padre = nullptr);

    // The keys so far: characters, Backspace as '\b', Enter as '\r'.
    const QString& teclas() const { return m_teclas; }
    // Shows the result of the keys; called by the window whenever the sample or the set changes.
    void mostrar(const QString& aceptado);

signals:
    void teclasCambiadas();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void agregar(const QString& teclas);
    void pegar();
    void borrar();

    QString m_teclas;
};

} // namespace quertix
