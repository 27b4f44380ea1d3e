#include "forms/FuenteBytes.h"

#include "forms/CodificacionLinea.h"
#include "forms/GramaticaFormulario.h"
#include "platform/Descriptor.h"
#include "platform/MotivosSistema.h"

#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unistd.h>

namespace quertix::lectura {

QString motivoDeLectura(int error) {
    switch (error) {
    case EISDIR:
        return QStringLiteral("la ruta es una carpeta, no un archivo");
    case EIO:
        return QStringLiteral("error de lectura en el disco");
    default:
        return motivoDeError(error);
    }
}

qint64 FuenteDescriptor::leer(char* destino, qint64 cuantos) {
    const qint64 n = descriptor::leer(m_fd, destino, cuantos);
    if (n < 0)
        m_error = errno;
    return n;
}

qint64 FuenteDispositivo::leer(char* destino, qint64 cuantos) {
    for (;;) {
        const qint64 n = m_d.read(destino, cuantos);
        if (!m_d.isSequential())
            return n;
        // A socket the other end closed is closed here too once it is drained, and answers -1.
        if (n < 0)
            return m_d.isOpen() ? -1 : 0;
        if (n > 0 || !m_d.waitForReadyRead(-1))
            return n;
    }
}

QString FuenteDispositivo::motivo() const {
    const QString e = m_d.errorString();
    return e.isEmpty() ? QStringLiteral("error de lectura") : e;
}

void leerLineas(Fuente& fuente, Analizador& a) {
    std::unique_ptr<char[]> memoria(new char[static_cast<std::size_t>(kBuffer)]);
    char* const buf = memoria.get();
    qsizetype inicio = 0, fin = 0, buscado = 0;
    bool agotada = false;
    // How the file breaks its lines and whether it is UTF-8, noted on the way. The bytes are
    // looked at for UTF-8 only when some byte outside ASCII has been seen among them, which the
    // search for line breaks finds out along the way: in a file of ASCII alone, never.
    qsizetype saltosCrLf = 0;
    VigiaUtf8 utf8;
    bool altosPorMirar = false;
    const auto sinCr = [&saltosCrLf](const char* p, const char* f) {
        if (f > p && f[-1] == '\r') {
            ++saltosCrLf;
            return f - 1;
        }
        return f;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time, each line break found by its bit: lines are short, and a search
    // started afresh for each one would cost more than the line itself. While the file may
    // still be UTF-8, the same blocks tell whether any byte is outside ASCII. False once the
    // analyser says to stop.
    const auto buscarSaltos = [&](auto conAltos) {
        const __m128i salto = _mm_set1_epi8('\n');
        __m128i altos = _mm_setzero_si128();
        for (; fin - buscado >= 16; buscado += 16) {
            const __m128i bloque = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + buscado));
            if constexpr (decltype(conAltos)::value)
                altos = _mm_or_si128(altos, bloque);
            for (auto saltos = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bloque, salto))); saltos;
                 saltos &= saltos - 1) {
                const char* finLinea = buf + buscado + qCountTrailingZeroBits(saltos);
                if (!a.linea(buf + inicio, sinCr(buf + inicio, finLinea)))
                    return false;
                inicio = finLinea + 1 - buf;
            }
        }
        if constexpr (decltype(conAltos)::value)
            altosPorMirar |= _mm_movemask_epi8(altos) != 0 || !esAscii(buf + buscado, buf + fin);
        return true;
    };
#endif
    for (;;) {
#if defined(__SSE2__)
        if (!(utf8.descartado() ? buscarSaltos(std::false_type()) : buscarSaltos(std::true_type())))
            return;
#else
        altosPorMirar = true;
#endif
        while (const auto* finLinea = static_cast<const char*>(
                   std::memchr(buf + buscado, '\n', static_cast<std::size_t>(fin - buscado)))) {
            if (!a.linea(buf + inicio, sinCr(buf + inicio, finLinea)))
                return;
            inicio = buscado = finLinea + 1 - buf;
        }
        buscado = fin;
        if (altosPorMirar && !utf8.descartado()) {
            utf8.mirar(buf, buf + inicio);
            altosPorMirar = !esAscii(buf + inicio, buf + fin);
        }
        if (agotada) {
            // The last line, when the file does not end with a line break.
            const bool sinSalto = inicio < fin;
            if (sinSalto) {
                if (altosPorMirar && !utf8.descartado())
                    utf8.mirar(buf + inicio, buf + fin);
                const char* f = buf + fin;
                if (!a.linea(buf + inicio, f > buf + inicio && f[-1] == '\r' ? f - 1 : f))
                    return;
            }
            a.fin(saltosCrLf, !sinSalto, utf8.utf8());
            return;
        }
        if (inicio > 0) {
            a.antesDeMover(buf + inicio, buf);
            std::memmove(buf, buf + inicio, static_cast<std::size_t>(fin - inicio));
            fin -= inicio;
            buscado -= inicio;
            inicio = 0;
        }
        if (fin == kBuffer) {
            a.lineaDemasiadoLarga();
            return;
        }
        // A whole buffer of line breaks must still fit in the line numbers.
        if (!a.cabenLineas(kBuffer)) {
            a.demasiadasLineas();
            return;
        }
        const qint64 n = fuente.leer(buf + fin, qMin(kLectura, kBuffer - fin));
        if (n < 0) {
            a.errorDeLectura(fuente.motivo());
            return;
        }
        if (n == 0)
            agotada = true;
        else
            fin += static_cast<qsizetype>(n);
    }
}

} // namespace quertix::lectura
