#pragma once

#include <QtGlobal>

namespace quertix {

// A colour as the form files and the settings store keep it: a 32-bit signed value that is
// either a plain colour 0x00BBGGRR (red in the lowest byte) or, with the top bit set,
// 0x80000000 plus the number of a system colour. The two kinds are kept apart on purpose:
// a system colour is only resolved against the desktop's palette when it is shown.
class ColorVB {
public:
    constexpr ColorVB() = default;
    constexpr explicit ColorVB(qint32 valor) : m_valor(valor) {}

    static constexpr ColorVB rgb(int rojo, int verde, int azul) {
        return ColorVB(static_cast<qint32>((static_cast<quint32>(azul & 0xFF) << 16) |
                                           (static_cast<quint32>(verde & 0xFF) << 8) |
                                           static_cast<quint32>(rojo & 0xFF)));
    }
    static constexpr ColorVB sistema(int numero) {
        return ColorVB(static_cast<qint32>(0x80000000u | static_cast<quint32>(numero & 0xFF)));
    }

    constexpr qint32 valor() const { return m_valor; }
    constexpr bool esSistema() const { return (static_cast<quint32>(m_valor) & 0x80000000u) != 0; }
    constexpr int numeroSistema() const { return static_cast<int>(static_cast<quint32>(m_valor) & 0xFFu); }
    constexpr int rojo() const { return static_cast<int>(static_cast<quint32>(m_valor) & 0xFFu); }
    constexpr int verde() const { return static_cast<int>((static_cast<quint32>(m_valor) >> 8) & 0xFFu); }
    constexpr int azul() const { return static_cast<int>((static_cast<quint32>(m_valor) >> 16) & 0xFFu); }

    constexpr bool operator==(ColorVB otro) const { return m_valor == otro.m_valor; }
    constexpr bool operator!=(ColorVB otro) const { return m_valor != otro.m_valor; }

private:
    qint32 m_valor = 0;
};

// The highest system colour number the desktop palette has a role for (the menu bar).
constexpr int kUltimoColorSistema = 30;

// True for the values the program can show: a plain colour 0x00BBGGRR, or a system colour
// 0x80000000 plus a number from 0 to kUltimoColorSistema. Anything else (other high bytes,
// stray bits between the flag and the number) is a value no part of the program produces.
constexpr bool ColorConocido(ColorVB color) {
    const quint32 v = static_cast<quint32>(color.valor());
    if (!color.esSistema())
        return (v & 0xFF000000u) == 0;
    return (v & 0x7FFFFF00u) == 0 && color.numeroSistema() <= kUltimoColorSistema;
}

// The system colours the program names.
namespace colores {
constexpr ColorVB kFondoVentana = ColorVB::sistema(5);    // &H80000005
constexpr ColorVB kTextoVentana = ColorVB::sistema(8);    // &H80000008
constexpr ColorVB kTextoTitulo = ColorVB::sistema(9);     // &H80000009
constexpr ColorVB kResaltado = ColorVB::sistema(13);      // &H8000000D
constexpr ColorVB kTextoResaltado = ColorVB::sistema(14); // &H8000000E
constexpr ColorVB kAzulOscuro = ColorVB(0x400000);        // default background of the result pane
} // namespace colores

} // namespace quertix
