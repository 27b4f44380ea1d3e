/*
 * Tells which encoding a line's bytes are in and turns them into UTF-16. codificacionDe tries
 * ASCII, then strict UTF-8, and falls back to Windows-1252. decodificar relies on that answer and
 * does not validate the sequences again; texto wraps it to return a QString.
 */
#include "forms/CodificacionLinea.h"

#include "core/CodigoPagina.h"

namespace quertix::lectura {

namespace {

bool esUtf8(const char* p, const char* f) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto* fin = reinterpret_cast<const unsigned char*>(f);
    while (u < fin) {
        if (*u < 0x80) {
            ++u;
            continue;
        }
        const int n = largoUtf8(u, fin);
        // One bad sequence, such as a lone E9 before an ASCII letter, sends the whole line to
        // Windows-1252.
        if (n == 0)
            return false;
        u += n;
    }
    return true;
}

} // namespace

Codificacion codificacionDe(const char* p, const char* f) {
    if (esAscii(p, f))
        return Codificacion::Ascii;
    return esUtf8(p, f) ? Codificacion::Utf8 : Codificacion::W1252;
}

qsizetype decodificar(const char* p, const char* f, Codificacion c, char16_t* d) {
    char16_t* const inicio = d;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto* fin = reinterpret_cast<const unsigned char*>(f);
    if (c != Codificacion::Utf8) {
        for (; u < fin; ++u)
            *d++ = *u < 0x80 ? char16_t(*u) : cp1252::caracterDe(*u).unicode();
        return d - inicio;
    }
    while (u < fin) {
        char32_t cp = *u;
        int siguen = 0;
        // The lead byte tells how many bytes follow and gives its own low bits: C3 A9 keeps 3,
        // then (3 << 6) | 0x29 is U+00E9.
        if (cp >= 0xF0) {
            cp &= 0x07;
            siguen = 3;
        } else if (cp >= 0xE0) {
            cp &= 0x0F;
            siguen = 2;
        } else if (cp >= 0xC0) {
            cp &= 0x1F;
            siguen = 1;
        }
        ++u;
        for (; siguen > 0 && u < fin; --siguen)
            cp = (cp << 6) | (*u++ & 0x3F);
        // Past 16 bits a surrogate pair is written: U+1F600 leaves 0xF600, which gives D83D and
        // DE00.
        if (cp >= 0x10000) {
            *d++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *d++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *d++ = char16_t(cp);
        }
    }
    return d - inicio;
}

QString texto(const char* p, const char* f, Codificacion c) {
    QString t(f - p, Qt::Uninitialized);
    t.resize(decodificar(p, f, c, reinterpret_cast<char16_t*>(t.data())));
    return t;
}

} // namespace quertix::lectura
