#pragma once

// The print that tells a procedure's text from another's (ProcedimientoFormulario::huella).

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quertix::lectura {

// A procedure is told from another of the same name by a print of its bytes, taken as they
// stream past, a buffer at a time: the form is never held, no line costs anything of its own,
// and two procedures are compared as two numbers. The bytes go into four lanes, 32 a step, with
// the rounds of XXH64 (a multiplication by an odd number, a rotation, another multiplication:
// each undone by another, so two different words never lead one state to the same state);
// the steps are filled however the bytes were cut into pieces, so the same bytes always give
// the same print. The last, short step is padded with zeros and the length closes the print.
class Huella {
public:
    void empezar() {
        m_v[0] = kP1 + kP2;
        m_v[1] = kP2;
        m_v[2] = 0;
        m_v[3] = 0 - kP1;
        m_largo = 0;
        m_enEspera = 0;
    }
    void sumar(const char* p, const char* f) {
        auto n = static_cast<std::size_t>(f - p);
        m_largo += n;
        if (m_enEspera > 0) {
            const std::size_t faltan = std::min(n, kPaso - m_enEspera);
            std::memcpy(m_espera + m_enEspera, p, faltan);
            m_enEspera += faltan;
            p += faltan;
            n -= faltan;
            if (m_enEspera < kPaso)
                return;
            pasos(m_espera, 1);
            m_enEspera = 0;
        }
        const std::size_t enteros = n / kPaso;
        pasos(p, enteros);
        p += enteros * kPaso;
        n -= enteros * kPaso;
        std::memcpy(m_espera, p, n);
        m_enEspera = n;
    }
    // The print of everything given since empezar().
    quint64 valor() const {
        char ultimo[kPaso] = {};
        std::memcpy(ultimo, m_espera, m_enEspera);
        quint64 v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = ronda(m_v[i], leer(ultimo + 8 * i));
        quint64 h = m_largo * kP5;
        for (const quint64 x : v)
            h = (h ^ ronda(0, x)) * kP1 + kP4;
        h ^= h >> 33;
        h *= kP2;
        h ^= h >> 29;
        h *= kP3;
        return h ^ (h >> 32);
    }

private:
    static constexpr std::size_t kPaso = 32;
    static constexpr quint64 kP1 = 0x9E3779B185EBCA87ULL;
    static constexpr quint64 kP2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr quint64 kP3 = 0x165667B19E3779F9ULL;
    static constexpr quint64 kP4 = 0x85EBCA77C2B2AE63ULL;
    static constexpr quint64 kP5 = 0x27D4EB2F165667C5ULL;

    static quint64 ronda(quint64 v, quint64 w) {
        v += w * kP2;
        v = (v << 31) | (v >> 33);
        return v * kP1;
    }
    static quint64 leer(const char* p) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // In locals: the bytes read could be the lanes themselves as far as the compiler knows,
    // and it would keep them in memory.
    void pasos(const char* p, std::size_t cuantos) {
        quint64 v0 = m_v[0], v1 = m_v[1], v2 = m_v[2], v3 = m_v[3];
        for (; cuantos > 0; --cuantos, p += kPaso) {
            v0 = ronda(v0, leer(p));
            v1 = ronda(v1, leer(p + 8));
            v2 = ronda(v2, leer(p + 16));
            v3 = ronda(v3, leer(p + 24));
        }
        m_v[0] = v0;
        m_v[1] = v1;
        m_v[2] = v2;
        m_v[3] = v3;
    }

    quint64 m_v[4] = {};
    quint64 m_largo = 0;
    std::size_t m_enEspera = 0;
    char m_espera[kPaso] = {};
};

} // namespace quertix::lectura
