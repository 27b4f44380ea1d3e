#pragma once

// How the reader looks at the bytes of a line: what each byte may be, the spaces skipped a word
// at a time, and the keywords compared without regard to case. Small and hot: everything here is
// inline, for the loops that run over every line.

#include <QtAlgorithms>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

namespace quertix::lectura {

inline bool esEspacio(char c) {
    return c == ' ' || c == '\t';
}

// What each byte may be in a name. Letters, digits and "_", and every byte of a non-ASCII
// letter in either encoding: in Windows-1252 a byte is a character, in UTF-8 no byte of a
// longer sequence is ASCII, so the structure of a line can be read on its bytes whatever its
// encoding. Property names add ".", "(" and ")" ("Tab(0).Control(1)").
enum : unsigned char {
    kNombre = 1,
    kInicial = 2,
    kPropiedad = 4,
    kClase = 8,
    kSoloPropiedad = 16,
    kDeclara = 32,
    kCierra = 64,
    kSoloPropiedadControl = 128,
};

struct TablaBytes {
    unsigned char clase[256] = {};
    constexpr TablaBytes() {
        for (int c = 0; c < 256; ++c) {
            const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
            const bool nombre = letra || (c >= '0' && c <= '9') || c == '_';
            const int minuscula = c | 0x20;
            // Begin, End, BeginProperty, EndProperty, Index and Attribute start with these.
            const bool clave =
                letra && c < 0x80 && (minuscula == 'b' || minuscula == 'e' || minuscula == 'i' || minuscula == 'a');
            // Private, Public, Friend, Static, Sub, Function and Property start with these.
            const bool declara = letra && c < 0x80 && (minuscula == 'p' || minuscula == 'f' || minuscula == 's');
            // End Sub, End Function and End Property.
            const bool cierra = letra && c < 0x80 && minuscula == 'e';
            // In a control's block, also the properties the reader keeps: TabIndex, TabStop,
            // Visible, MaxLength, PasswordChar, Locked, DataField (Enabled starts as End does).
            const bool notada = letra && c < 0x80 &&
                                (minuscula == 't' || minuscula == 'v' || minuscula == 'm' || minuscula == 'p' ||
                                 minuscula == 'l' || minuscula == 'd');
            clase[c] = static_cast<unsigned char>(
                (nombre ? kNombre | kPropiedad | kClase : 0) | (letra ? kInicial : 0) | (c == '.' ? kClase : 0) |
                (c == '.' || c == '(' || c == ')' ? kPropiedad : 0) |
                ((letra || c == '_') && !clave ? kSoloPropiedad : 0) | (declara ? kDeclara : 0) |
                (cierra ? kCierra : 0) | ((letra || c == '_') && !clave && !notada ? kSoloPropiedadControl : 0));
        }
    }
};
inline constexpr TablaBytes kBytes;

inline bool esDeNombre(char c) {
    return kBytes.clase[static_cast<unsigned char>(c)] & kNombre;
}
inline bool empiezaNombre(char c) {
    return kBytes.clase[static_cast<unsigned char>(c)] & kInicial;
}
inline bool esDePropiedad(char c) {
    return kBytes.clase[static_cast<unsigned char>(c)] & kPropiedad;
}
inline bool esDeClase(char c) {
    return kBytes.clase[static_cast<unsigned char>(c)] & kClase;
}
// A description line starting so can only be a property; `mascara` says which bit of the
// table: kSoloPropiedad, kSoloPropiedadControl for a line that may be a property the reader
// keeps, 0 where every line is looked at.
inline bool soloPropiedad(char c, unsigned char mascara = kSoloPropiedad) {
    return kBytes.clase[static_cast<unsigned char>(c)] & mascara;
}

// Every line of a form is indented and every property padded out to its "=": most of the bytes
// a description has are spaces, so they are skipped eight at a time.
inline const char* saltarEspacios(const char* p, const char* f) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr quint64 kEspacios = 0x2020202020202020ULL;
    while (f - p >= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        const quint64 distintos = w ^ kEspacios;
        if (!distintos) {
            p += 8;
            continue;
        }
        p += qCountTrailingZeroBits(distintos) / 8;
        if (*p != '\t')
            return p;
        ++p;
    }
#endif
    while (p < f && esEspacio(*p))
        ++p;
    return p;
}

inline const char* finDeNombre(const char* p, const char* f) {
    while (p < f && esDeNombre(*p))
        ++p;
    return p;
}

// The keyword, written in lower case, starts at p, without regard to case ("c | 0x20" is a
// given lower-case letter only for that letter in either case).
template <std::size_t N> bool empiezaCon(const char* p, const char* f, const char (&palabra)[N]) {
    constexpr std::size_t n = N - 1;
    if (static_cast<std::size_t>(f - p) < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if ((p[i] | 0x20) != palabra[i])
            return false;
    }
    return true;
}

// The word [p, f) is the keyword.
template <std::size_t N> bool es(const char* p, const char* f, const char (&palabra)[N]) {
    return static_cast<std::size_t>(f - p) == N - 1 && empiezaCon(p, f, palabra);
}

// The end of the keyword when a line's word at p is that keyword, else null.
template <std::size_t N> const char* tras(const char* p, const char* f, const char (&palabra)[N]) {
    if (!empiezaCon(p, f, palabra))
        return nullptr;
    const char* fin = p + (N - 1);
    return fin < f && esDeNombre(*fin) ? nullptr : fin;
}

} // namespace quertix::lectura
