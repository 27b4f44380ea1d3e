#pragma once

#include <QPlainTextEdit>

namespace quertix {

// The box of manually typed accepted characters: 100 characters at most (a line break
// counts as CR LF), Enter moves on instead of breaking the line, and a character the
// 8-bit code page cannot hold is refused however it arrives, so that what the box shows
// is exactly what the generated handler will accept.
class CajaManual : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaximo = 100;
    explicit CajaManual(QWidget* padre = nullptr);

    // The text as the handler uses it, line breaks as CR LF.
    QString texto() const;
    void fijarTexto(const QString& texto);

signals:
    void enterPresionado();
    void cambio(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void insertFromMimeData(const QMimeData* origen) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;

private:
    int espacioLibre() const;
    QString admisible(const QString& texto, int libre) const;
    void alCambiarTexto();

    QString m_ultimoValido;
    bool m_restaurando = false;
};

} // namespace quertix
