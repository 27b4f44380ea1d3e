#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace quertix::pruebas {

// What happens to the entries of one folder, by name, as the system itself reports it
// (inotify): how often a file there was opened, created, or renamed into place, whoever did it
// and however.
class VigiaCarpeta {
public:
    struct Evento {
        QString nombre;
        uint32_t mascara;
    };

    explicit VigiaCarpeta(const QString& carpeta) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            m_vigilancia = inotify_add_watch(m_fd, QFile::encodeName(carpeta).constData(), IN_ALL_EVENTS);
    }
    ~VigiaCarpeta() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    VigiaCarpeta(const VigiaCarpeta&) = delete;
    VigiaCarpeta& operator=(const VigiaCarpeta&) = delete;

    bool valida() const { return m_fd >= 0 && m_vigilancia >= 0; }

    // The events since the last call.
    QList<Evento> eventos() {
        QList<Evento> lista;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                lista.append({e->len > 0 ? QFile::decodeName(e->name) : QString(), e->mask});
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return lista;
    }

    // How many of the events name that entry and carry any of the bits.
    static int veces(const QList<Evento>& eventos, const QString& nombre, uint32_t mascara) {
        int n = 0;
        for (const Evento& e : eventos)
            n += e.nombre == nombre && (e.mascara & mascara) != 0;
        return n;
    }

private:
    int m_fd = -1;
    int m_vigilancia = -1;
};

} // namespace quertix::pruebas
