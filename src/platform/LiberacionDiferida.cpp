/*
 * Hands descriptors to one background thread through a queue guarded by a mutex, so the caller
 * goes on without waiting for close(). A count of unfinished closes, kept under the same mutex,
 * lets a caller block until the thread has caught up.
 */
#include "platform/LiberacionDiferida.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace quertix {

namespace {

// One thread does every close, in order. It is started on the first one and ended, after
// the last, when the program ends.
class Liberador {
public:
    ~Liberador() {
        {
            std::lock_guard<std::mutex> l(m_cerrojo);
            m_terminar = true;
        }
        m_hayTrabajo.notify_all();
        if (m_hilo.joinable())
            m_hilo.join();
    }

    void encargar(int fd) {
        {
            std::lock_guard<std::mutex> l(m_cerrojo);
            m_cola.push_back(fd);
            ++m_pendientes;
            if (!m_hilo.joinable())
                m_hilo = std::thread([this] { trabajar(); });
        }
        m_hayTrabajo.notify_one();
    }

    void esperar() {
        std::unique_lock<std::mutex> l(m_cerrojo);
        m_terminado.wait(l, [this] { return m_pendientes == 0; });
    }

private:
    void trabajar() {
        std::unique_lock<std::mutex> l(m_cerrojo);
        for (;;) {
            m_hayTrabajo.wait(l, [this] { return m_terminar || !m_cola.empty(); });
            // Tested on the queue and not on m_terminar, so closes still waiting when the program
            // ends are done before the thread returns.
            if (m_cola.empty())
                return;
            const int fd = m_cola.front();
            m_cola.pop_front();
            // Unlocked during the close, which may be slow, so that encargar can queue more
            // meanwhile.
            l.unlock();
            ::close(fd);
            l.lock();
            if (--m_pendientes == 0)
                m_terminado.notify_all();
        }
    }

    std::mutex m_cerrojo;
    std::condition_variable m_hayTrabajo;
    std::condition_variable m_terminado;
    std::deque<int> m_cola;
    // Counts the close in progress as well as those queued: an empty queue alone does not release
    // esperar.
    int m_pendientes = 0;
    bool m_terminar = false;
    std::thread m_hilo;
};

Liberador& liberador() {
    static Liberador l;
    return l;
}

} // namespace

void LiberarDespues(int fd) {
    if (fd >= 0)
        liberador().encargar(fd);
}

void EsperarLiberaciones() {
    liberador().esperar();
}

} // namespace quertix
