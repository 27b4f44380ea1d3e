#include "core/CodigoPagina.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quertix::cp1252 {
namespace {

// Below 0x80 and from 0xA0 to 0xFF Windows-1252 is Latin-1: a byte is the character of the
// same value. Only the 32 bytes in between need a table.
constexpr bool comoLatin1(char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// The characters of the bytes 0x80 to 0x9F. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of their own value.
constexpr std::array<char16_t, 32> kDe80a9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// The byte of a character that is not plain Latin-1, or -1.
int byteDeLaTabla(char16_t c) {
    for (size_t i = 0; i < kDe80a9F.size(); ++i)
        if (kDe80a9F[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Texts are handled in blocks: a block of plain Latin-1 is turned into bytes and checked in
// one pass; only a block with other characters goes through the table.
constexpr qsizetype kBloque = 4096;

// Copies the low byte of each character into `destino` (when given) and answers whether
// every character was plain Latin-1, so the copy is already the block's Windows-1252.
bool latin1DelBloque(const char16_t* c, qsizetype n, char* destino) {
    qsizetype i = 0;
    bool fuera = false;
#if defined(__SSE2__)
    const __m128i cero = _mm_setzero_si128();
    const __m128i tresBitsAltos = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i marcas = cero;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i + 8));
        // Exact for every character below 0x100; the others are caught by their high byte.
        const __m128i bytes = _mm_packus_epi16(a, b);
        if (destino)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i), bytes);
        const __m128i altos = _mm_or_si128(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
        const __m128i controlesC1 = _mm_cmpeq_epi8(_mm_and_si128(bytes, tresBitsAltos), c1); // 0x80-0x9F
        marcas = _mm_or_si128(marcas, _mm_or_si128(altos, controlesC1));
    }
    fuera = _mm_movemask_epi8(_mm_cmpeq_epi8(marcas, cero)) != 0xFFFF;
#endif
    for (; i < n; ++i) {
        if (destino)
            destino[i] = static_cast<char>(c[i]);
        fuera |= !comoLatin1(c[i]);
    }
    return !fuera;
}

} // namespace

bool representable(QChar c) {
    return byteDe(c) >= 0;
}

int byteDe(QChar c) {
    return comoLatin1(c.unicode()) ? c.unicode() : byteDeLaTabla(c.unicode());
}

QChar caracterDe(unsigned char byte) {
    return comoLatin1(byte) ? QChar(byte) : QChar(kDe80a9F[byte - 0x80]);
}

qsizetype codificarEn(QStringView texto, char* destino) {
    const char16_t* c = texto.utf16();
    for (qsizetype inicio = 0; inicio < texto.size(); inicio += kBloque) {
        const qsizetype n = qMin(kBloque, texto.size() - inicio);
        if (latin1DelBloque(c + inicio, n, destino ? destino + inicio : nullptr))
            continue;
        for (qsizetype i = inicio; i < inicio + n; ++i) {
            if (comoLatin1(c[i]))
                continue;
            const int byte = byteDeLaTabla(c[i]);
            if (byte < 0)
                return i;
            if (destino)
                destino[i] = static_cast<char>(byte);
        }
    }
    return -1;
}

std::optional<QByteArray> codificar(const QString& texto, qsizetype* primerInvalido) {
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    const qsizetype invalido = codificarEn(texto, bytes.data());
    if (invalido >= 0) {
        if (primerInvalido)
            *primerInvalido = invalido;
        return std::nullopt;
    }
    return bytes;
}

QString decodificar(const QByteArray& bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        destino[i] = caracterDe(static_cast<unsigned char>(bytes.at(i)));
    return texto;
}

QString soloRepresentables(const QString& texto) {
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto)
        if (representable(c))
            resultado.append(c);
    return resultado;
}

} // namespace quertix::cp1252
