#pragma once

#include "app/PanelResultado.h"

class QLineEdit;

namespace quertix {

class CajaTextoRica;

// The window's result pane as the commands see it: the pane widget, and the hidden txtFont
// box that keeps the font name the pane is waiting to show.
class PanelVentana final : public PanelResultado {
public:
    PanelVentana(CajaTextoRica& caja, QLineEdit& txtFont) : m_caja(caja), m_txtFont(txtFont) {}

    QString texto() const override;
    void fijarTexto(const QString& texto) override;
    void anexar(const QString& texto, ColorVB color) override;
    void colorear(ColorVB color) override;
    std::optional<ColorVB> colorUniforme() const override;
    bool textoDelPrograma() const override;
    qsizetype longitud() const override;
    bool vacioSinEspacios() const override;
    ColorVB colorFondo() const override;
    void fijarColorFondo(ColorVB color) override;
    QFont fuente() const override;
    void fijarFuente(const QFont& fuente) override;
    QString nombreFuente() const override;
    void fijarNombreFuente(const QString& nombre) override;

private:
    CajaTextoRica& m_caja;
    QLineEdit& m_txtFont;
};

// A line edit of the window as a field a command reads and answers through.
class CampoVentana final : public CampoTexto {
public:
    explicit CampoVentana(QLineEdit& campo) : m_campo(campo) {}
    QString texto() const override;
    void fijarTexto(const QString& texto) override;
    void enfocar() override;

private:
    QLineEdit& m_campo;
};

} // namespace quertix
