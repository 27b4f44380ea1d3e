#pragma once

#include "app/PanelResultado.h"

#include <QList>

namespace quertix::pruebas {

// The result pane in memory, for the command tests: the text as it was given, a colour value
// for each character, the background, the font and the pending font name. How the real pane
// shows all that on a desktop is the pane widget's own test.
class PanelFalso final : public PanelResultado {
public:
    QString texto() const override { return m_texto; }
    void fijarTexto(const QString& texto) override {
        if (texto == m_texto)
            return;
        m_texto = texto;
        m_colores = QList<std::optional<ColorVB>>(texto.size());
        m_uniforme.reset();
        m_delPrograma = true;
        ++cambios;
    }
    void anexar(const QString& agregado, ColorVB color) override {
        if (agregado.isEmpty())
            return;
        const bool sigue = m_uniforme == color || m_texto.isEmpty();
        m_texto += agregado;
        m_colores.append(QList<std::optional<ColorVB>>(agregado.size(), color));
        if (sigue)
            m_uniforme = color;
        else
            m_uniforme.reset();
        ++cambios;
    }
    void colorear(ColorVB color) override {
        m_colores.fill(color);
        m_uniforme = color;
    }
    std::optional<ColorVB> colorUniforme() const override { return m_uniforme; }
    bool textoDelPrograma() const override { return m_delPrograma; }
    qsizetype longitud() const override { return m_texto.size(); }
    bool vacioSinEspacios() const override { return m_texto.trimmed().isEmpty(); }
    ColorVB colorFondo() const override { return m_fondo; }
    void fijarColorFondo(ColorVB color) override { m_fondo = color; }
    QFont fuente() const override { return m_fuente; }
    void fijarFuente(const QFont& fuente) override { m_fuente = fuente; }
    QString nombreFuente() const override { return m_nombreFuente; }
    void fijarNombreFuente(const QString& nombre) override { m_nombreFuente = nombre; }

    // What the user's typing does: the text changes and is no longer the program's.
    void editarAMano(const QString& texto) {
        m_texto = texto;
        m_colores = QList<std::optional<ColorVB>>(texto.size());
        m_uniforme.reset();
        m_delPrograma = false;
        ++cambios;
    }
    // The colour value of the character at a position counted as the pane's document counts
    // it: a CR LF is one position, as the line break it shows.
    std::optional<ColorVB> colorEn(int posicion) const {
        int p = 0;
        for (qsizetype i = 0; i < m_texto.size(); ++i) {
            if (p == posicion)
                return m_colores.at(i);
            if (m_texto.at(i) == QLatin1Char('\r') && i + 1 < m_texto.size() && m_texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++p;
        }
        return std::nullopt;
    }
    // The text as the pane's document shows it, one LF per line break.
    QString textoPlano() const { return QString(m_texto).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

    int cambios = 0;

private:
    QString m_texto;
    QList<std::optional<ColorVB>> m_colores;
    std::optional<ColorVB> m_uniforme;
    bool m_delPrograma = true;
    ColorVB m_fondo = colores::kFondoVentana;
    QFont m_fuente;
    QString m_nombreFuente;
};

} // namespace quertix::pruebas
