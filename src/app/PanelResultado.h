#pragma once

#include "core/ColorVB.h"

#include <QFont>
#include <QString>

#include <optional>

namespace quertix {

// The result pane as the commands see it: its text (one string, CR LF line breaks), the
// colour of that text, its background, its font and the font name waiting in the hidden
// txtFont box. The window implements it over its widgets; the command tests over a double.
// Nothing here knows a widget, so the commands run without one.
class PanelResultado {
public:
    virtual ~PanelResultado() = default;

    // The whole text, lines joined with CR LF.
    virtual QString texto() const = 0;
    // Replaces the whole text; the pane tells of a change only when the text is different.
    virtual void fijarTexto(const QString& texto) = 0;
    // Adds text at the end in one colour; nothing already in the pane is touched. A pane that
    // shows all its text in one colour (the window's) gives the whole text that colour.
    virtual void anexar(const QString& texto, ColorVB color) = 0;
    // Gives the whole text one colour and leaves the caret at the start, nothing selected.
    virtual void colorear(ColorVB color) = 0;
    // The colour the whole text has, when the program gave it one and nothing changed since.
    virtual std::optional<ColorVB> colorUniforme() const = 0;
    // True when the text is exactly what the program last put there (no edit by hand since).
    virtual bool textoDelPrograma() const = 0;
    // Number of characters, line breaks counted as the two characters CR LF.
    virtual qsizetype longitud() const = 0;
    // True when the text, with spaces removed at both ends, is empty.
    virtual bool vacioSinEspacios() const = 0;

    // The background as a colour value, exactly as it was given.
    virtual ColorVB colorFondo() const = 0;
    virtual void fijarColorFondo(ColorVB color) = 0;

    // The pane's font: family, size, bold and italic are what the settings keep.
    virtual QFont fuente() const = 0;
    virtual void fijarFuente(const QFont& fuente) = 0;
    // The font name the hidden txtFont box holds: the one the pane is waiting to show, which
    // may be one this desktop does not have.
    virtual QString nombreFuente() const = 0;
    virtual void fijarNombreFuente(const QString& nombre) = 0;
};

// A one-line field a command reads and answers through: the name fields of the main panel.
class CampoTexto {
public:
    virtual ~CampoTexto() = default;
    virtual QString texto() const = 0;
    virtual void fijarTexto(const QString& texto) = 0;
    void limpiar() { fijarTexto(QString()); }
    // Gives the field the keyboard focus, so that the user corrects it next.
    virtual void enfocar() = 0;
};

} // namespace quertix
