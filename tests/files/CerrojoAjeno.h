#pragma once

// The lock of a recovery copy held by another process, as a window of the program that is still
// running holds it: the helper takes the program's own lock and keeps it while this lives.

#include <QProcess>
#include <QString>

namespace quertix::pruebas {

class CerrojoAjeno {
public:
    explicit CerrojoAjeno(const QString& ruta) {
        m_ayudante.start(QStringLiteral(AYUDANTE_CERROJO), {ruta});
        m_tomado = m_ayudante.waitForStarted(20000) && m_ayudante.waitForReadyRead(20000) &&
                   m_ayudante.readAllStandardOutput().startsWith("tomado");
    }
    ~CerrojoAjeno() {
        m_ayudante.closeWriteChannel();
        if (!m_ayudante.waitForFinished(20000))
            m_ayudante.kill();
        m_ayudante.waitForFinished(20000);
    }
    CerrojoAjeno(const CerrojoAjeno&) = delete;
    CerrojoAjeno& operator=(const CerrojoAjeno&) = delete;
    bool tomado() const { return m_tomado; }

private:
    QProcess m_ayudante;
    bool m_tomado = false;
};

} // namespace quertix::pruebas
