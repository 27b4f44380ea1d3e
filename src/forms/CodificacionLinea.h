#pragma once

// Which encoding a line of a form is in (forms saved by Visual Basic are Windows-1252, those
// touched by a modern editor may be UTF-8, line by line) and its text in that encoding; and
// whether a whole file is UTF-8, watched while it streams past.

#include <QString>
#include <QtGlobal>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quertix::lectura {

enum class Codificacion { Ascii, Utf8, W1252 };

inline bool esAscii(const char* p, const char* f) {
    // Eight bytes at a time: most lines of a form are plain ASCII and this runs on many of them.
    constexpr quint64 kAltos = 0x8080808080808080ULL;
    while (f - p >= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        if (w & kAltos)
            return false;
        p += 8;
    }
    for (; p < f; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    }
    return true;
}

// The length of the strict UTF-8 sequence that starts at u with a byte of 0x80 or more (no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0 when none does before fin.
inline int largoUtf8(const unsigned char* u, const unsigned char* fin) {
    const unsigned char c = *u;
    int siguen = 0;
    unsigned char min = 0x80, max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        siguen = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        siguen = 2;
        if (c == 0xE0)
            min = 0xA0;
        else if (c == 0xED)
            max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        siguen = 3;
        if (c == 0xF0)
            min = 0x90;
        else if (c == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    if (fin - u <= siguen)
        return 0;
    if (u[1] < min || u[1] > max)
        return 0;
    for (int i = 2; i <= siguen; ++i) {
        if (u[i] < 0x80 || u[i] > 0xBF)
            return 0;
    }
    return siguen + 1;
}

// Whether a whole file is UTF-8, found out on the blocks the reader has just split into
// lines, while the processor's cache still holds them: no pass over the file of its own.
// Blocks end after a line break, which no UTF-8 sequence holds, so none is cut between two.
class VigiaUtf8 {
public:
    void mirar(const char* p, const char* f) {
        if (m_invalido)
            return;
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        const auto* fin = reinterpret_cast<const unsigned char*>(f);
        while (u < fin) {
#if defined(__SSE2__)
            // Most of any form is ASCII: sixteen bytes at a time until one is not.
            while (fin - u >= 16 && !_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u))))
                u += 16;
            if (u == fin)
                break;
#endif
            if (*u < 0x80) {
                ++u;
                continue;
            }
            const int n = largoUtf8(u, fin);
            if (n == 0) {
                m_invalido = true;
                return;
            }
            m_altos = true;
            u += n;
        }
    }
    // Valid throughout, with something outside ASCII.
    bool utf8() const {
        return m_altos && !m_invalido;
    }
    // Once a byte was not UTF-8, the rest of the file need not be looked at.
    bool descartado() const {
        return m_invalido;
    }

private:
    bool m_invalido = false;
    bool m_altos = false;
};

// A line that is valid UTF-8 and has non-ASCII bytes was saved as UTF-8; any other was saved
// by Visual Basic, in Windows-1252. Forms touched by a modern editor mix the two.
Codificacion codificacionDe(const char* p, const char* f);

// Decodes the bytes into room for as many characters as there are bytes; the number of
// characters written. UTF-8 comes here already checked.
qsizetype decodificar(const char* p, const char* f, Codificacion c, char16_t* d);

QString texto(const char* p, const char* f, Codificacion c);

// The name, ASCII, is those bytes.
inline bool mismoNombre(const QString& nombre, const char* p, const char* f) {
    if (nombre.size() != f - p)
        return false;
    const QChar* c = nombre.constData();
    for (; p < f; ++p, ++c) {
        if (c->unicode() != static_cast<unsigned char>(*p) || c->unicode() >= 0x80)
            return false;
    }
    return true;
}

// One line's encoding, worked out only if a piece of it that is not plain ASCII is kept: ASCII
// means the same in both, most lines give nothing to the result, and most names are ASCII.
class Linea {
public:
    Linea(const char* inicio, const char* fin) : p(inicio), f(fin) {}
    const char* const p;
    const char* const f;

    Codificacion codificacion() {
        if (!m_sabida) {
            m_c = codificacionDe(p, f);
            m_sabida = true;
        }
        return m_c;
    }
    QString texto(const char* desde, const char* hasta) {
        // Widened as it is checked: a name is nearly always ASCII, and then this is all. No
        // encoding makes more characters than bytes, so the same room serves for the others.
        const auto n = static_cast<qsizetype>(hasta - desde);
        QString t(n, Qt::Uninitialized);
        auto* d = reinterpret_cast<char16_t*>(t.data());
        unsigned char altos = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(desde[i]);
            altos |= c;
            d[i] = c;
        }
        if (altos & 0x80)
            t.resize(decodificar(desde, hasta, codificacion(), d));
        return t;
    }

private:
    bool m_sabida = false;
    Codificacion m_c = Codificacion::Ascii;
};

} // namespace quertix::lectura
