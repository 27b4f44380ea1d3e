#pragma once

#include "core/ColorVB.h"

#include <QTextEdit>

#include <optional>

namespace quertix {

// The result pane: a rich-text box whose text the program reads and writes as one string
// with CR LF line breaks, coloured as a whole, with a background colour value and one font.
// It raises cambio() whenever its text changes, by the program or by hand, the way the
// form's Change event does; colouring alone does not count as a change of text.
class CajaTextoRica : public QTextEdit {
    Q_OBJECT
public:
    explicit CajaTextoRica(QWidget* padre = nullptr);

    // The whole text, lines joined with CR LF. Free while the text is what the program put
    // there: the pane keeps that text as it was given, and only reads the document after an
    // edit by hand.
    QString texto() const;
    // Replaces the whole text; raises cambio() only when the text is different.
    void fijarTexto(const QString& texto);
    // Adds text at the end in one colour. Cheap: nothing already in the pane is touched.
    void anexar(const QString& texto, ColorVB color);

    // Gives the whole text one colour and leaves the caret at the start, nothing selected.
    void colorear(ColorVB color);
    // The colour the whole text has, when the program gave it one and nothing changed since.
    std::optional<ColorVB> colorUniforme() const { return m_colorUniforme; }
    // The colour value of the character at a position (for checks of the pane's look).
    std::optional<ColorVB> colorEn(int posicion) const;

    // The background as a colour value, exactly as it was given: what the settings store keeps.
    ColorVB colorFondo() const { return m_fondo; }
    // Sets the background. The text keeps its colour values; only how they are shown can
    // change, when the pane enters or leaves one of its own looks (EsAspectoPredeterminado).
    void fijarColorFondo(ColorVB color);

    // True when the text, with spaces removed at both ends, is empty. Reads only the ends.
    bool vacioSinEspacios() const;
    // True when the text is exactly what the program last put there (no edit by hand since).
    bool textoDelPrograma() const { return m_textoDelPrograma; }
    // Number of characters, line breaks counted as the two characters CR LF.
    qsizetype longitud() const;

signals:
    void cambio();

protected:
    void changeEvent(QEvent* evento) override;

private:
    void alCambiarContenido(int posicion, int quitados, int agregados);
    QColor enPantalla(ColorVB color) const;
    QColor enPantallaTexto(ColorVB color) const;
    // Shows every coloured stretch again in the colour its value stands for now, after the
    // background or the desktop's palette changed. The text, the caret and the selection stay.
    void repintarTexto();

    void olvidarCopia();

    ColorVB m_fondo;
    // The text as the program gave it, while the document still holds exactly that.
    QString m_copia;
    bool m_copiaValida = true;
    std::optional<ColorVB> m_colorUniforme;
    bool m_programando = false;
    bool m_coloreando = false;
    bool m_fijandoFondo = false;
    bool m_textoDelPrograma = true;
    bool m_cambio = false;
};

} // namespace quertix
