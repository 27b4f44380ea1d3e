#pragma once

#include "core/ColorVB.h"

#include <QPlainTextEdit>

#include <optional>

namespace quertix {

// The result pane, named after the rich-text box it stands for: a plain-text box whose text
// the program reads and writes as one string with CR LF line breaks, in one font and one
// text colour on a background colour, both kept as colour values. Its cost grows with its
// length and no faster: no character carries a format, so colouring, a change of palette or
// of background touches nothing of the text, and the text the program reads is kept beside
// the document, brought up to date by each edit, so that reading it copies nothing.
// It raises cambio() whenever its text changes, by the program or by hand, the way the
// form's Change event does; colouring alone does not count as a change of text.
class CajaTextoRica : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CajaTextoRica(QWidget* padre = nullptr);

    // The whole text, lines joined with CR LF: a shared copy of what the pane keeps, free to
    // take and to hand to another thread.
    QString texto() const;
    // Makes the text this one; raises cambio() only when the text is different. Only what
    // differs is written into the document: after an edit by hand, the program's text comes
    // back at the cost of that edit, not of the whole text.
    void fijarTexto(const QString& texto);
    // Adds text at the end. Cheap: nothing already in the pane is touched. The pane has one
    // text colour, so a colour other than the pane's becomes the colour of the whole text.
    void anexar(const QString& texto, ColorVB color);

    // Gives the whole text one colour and leaves the caret at the start, nothing selected.
    void colorear(ColorVB color);
    // The colour of the whole text, once the program gave it one.
    std::optional<ColorVB> colorUniforme() const { return m_color; }
    // The colour value of the character at a position (for checks of the pane's look).
    std::optional<ColorVB> colorEn(int posicion) const;

    // The background as a colour value, exactly as it was given: what the settings store keeps.
    ColorVB colorFondo() const { return m_fondo; }
    // Sets the background. The text keeps its colour value; only how it is shown can change,
    // when the pane enters or leaves one of its own looks (EsAspectoPredeterminado).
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
    // A paste or a drop comes in with its line breaks made the document's own.
    void insertFromMimeData(const QMimeData* origen) override;

private:
    void alCambiarContenido(int posicion, int quitados, int agregados);
    // Paints the text and the background in what their colour values stand for now, after
    // the background or the desktop's palette changed. The text and the caret stay.
    void mostrarColores();
    // Replaces the document's characters [desde, hasta) with texto (already in CR LF form),
    // as one edit of the program's.
    void reemplazarEnDocumento(int desde, int hasta, const QString& texto);
    // The text read from the document itself, when an edit left what the pane keeps unsure.
    void releerDocumento() const;

    ColorVB m_fondo;
    std::optional<ColorVB> m_color;
    // The document's text with every break as CR LF; valid unless m_releer.
    mutable QString m_texto;
    mutable bool m_releer = false;
    // The document's length in positions as of the last edit, for the edit that follows.
    int m_posiciones = 0;
    bool m_programando = false;
    bool m_fijandoFondo = false;
    bool m_textoDelPrograma = true;
    bool m_cambio = false;
};

} // namespace quertix
