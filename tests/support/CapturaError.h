#pragma once

#include <QByteArray>

#include <cstdio>

#include <unistd.h>

namespace quertix::pruebas {

// What is written to standard error while it lives, by this process and through any stream:
// the descriptor itself is sent to a file of its own, and given back by `texto`.
class CapturaError {
public:
    CapturaError() {
        std::fflush(stderr);
        m_archivo = std::tmpfile();
        m_anterior = ::dup(STDERR_FILENO);
        if (m_archivo && m_anterior >= 0)
            ::dup2(::fileno(m_archivo), STDERR_FILENO);
    }
    ~CapturaError() {
        texto();
        if (m_archivo)
            std::fclose(m_archivo);
    }
    CapturaError(const CapturaError&) = delete;
    CapturaError& operator=(const CapturaError&) = delete;

    // Ends the capture (the first time) and answers what it caught.
    QByteArray texto() {
        if (m_anterior >= 0) {
            std::fflush(stderr);
            ::dup2(m_anterior, STDERR_FILENO);
            ::close(m_anterior);
            m_anterior = -1;
            if (m_archivo) {
                std::rewind(m_archivo);
                char trozo[4096];
                for (size_t n; (n = std::fread(trozo, 1, sizeof trozo, m_archivo)) > 0;)
                    m_texto.append(trozo, static_cast<qsizetype>(n));
            }
        }
        return m_texto;
    }

private:
    std::FILE* m_archivo = nullptr;
    int m_anterior = -1;
    QByteArray m_texto;
};

} // namespace quertix::pruebas
