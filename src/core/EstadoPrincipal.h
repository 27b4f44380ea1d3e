#pragma once

#include "core/ColorVB.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quertix {

// A 16-bit Boolean of the form files' language: true is -1, false is 0. Kept as its own
// type so that the stored value, not just its truth, is what the program carries.
class Bandera {
public:
    constexpr Bandera() = default;
    // Not explicit: it converts like the flag it models.
    constexpr Bandera(bool valor) : m_valor(valor ? -1 : 0) {}
    constexpr operator bool() const { return m_valor != 0; }
    constexpr qint16 valor() const { return m_valor; }

private:
    qint16 m_valor = 0;
};

// A slot that holds a string or is still unset; unset reads as the empty string.
class VarianteTexto {
public:
    VarianteTexto() = default;
    // Not explicit: assigned like a string.
    VarianteTexto(const QString& texto) : m_texto(texto) {}
    bool asignada() const { return m_texto.has_value(); }
    QString texto() const { return m_texto.value_or(QString()); }
    // Not explicit: only ever concatenated.
    operator QString() const { return texto(); }

private:
    std::optional<QString> m_texto;
};

// An ordered collection of strings, each stored under a key equal to itself.
class ColeccionNombres {
public:
    // False, and nothing added, when the key is already there.
    bool agregar(const QString& nombre) {
        if (m_indice.contains(nombre))
            return false;
        m_indice.insert(nombre, m_elementos.size());
        m_elementos.append(nombre);
        return true;
    }
    bool contiene(const QString& clave) const { return m_indice.contains(clave); }
    qsizetype cantidad() const { return m_elementos.size(); }
    const QStringList& elementos() const { return m_elementos; }

private:
    QStringList m_elementos;
    QHash<QString, qsizetype> m_indice;
};

// The main window's state record. Fields in the order the program has always declared
// them; the fixed strings are filled by the start-up sequence.
struct EstadoPrincipal {
    QString sLetrasTildeMayMin;
    QString sLetrasTildeMin;
    QString sLetrasTildeMay;
    QString sLetrasMayMin;
    QString sLetrasMin;
    QString sLetrasMay;
    QString sNumeros;
    QString sOperadores;
    QString sSignos;
    VarianteTexto vLetras = QString(); // set empty when the window is created; the two below start unset
    VarianteTexto vNumeros;
    VarianteTexto vOperadores;
    QString sSignosElegidos;
    QString sManual;
    Bandera bNoCopiarPegar;
    Bandera bMensaje;
    // "Filtrar también lo pegado": a preference of the user's, kept from one run to the next
    // and across generations.
    Bandera bFiltrarPegado;
    // "Número bien formado" and its number of decimals (0: any), for the sets that take digits
    // with a decimal separator or a minus.
    Bandera bNumeroBienFormado;
    int iDecimales = 0;
    QString sCodigo;
    Bandera bGuardado;
    QString sWavGenerar;
    QString sWavLimpiar;
    QString sWavFuente;
    QString sWavAbout;
    QString sTipoElegido;
    QString sTipoEmail;
    QString sTipoLiteralSimbolos;
    QString sTipoLiteral;
    QString sTipoDecimales;
    QString sTipoEnteros;
    QString sTipoPassword;
    ColorVB lColorFuente;
    std::unique_ptr<ColeccionNombres> colNombres; // created on first use

    // The collection, created empty the first time it is needed.
    ColeccionNombres& nombres() {
        if (!colNombres)
            colNombres = std::make_unique<ColeccionNombres>();
        return *colNombres;
    }
    // How many names are recorded, without creating the collection.
    qsizetype cantidadNombres() const { return colNombres ? colNombres->cantidad() : 0; }
};

} // namespace quertix
