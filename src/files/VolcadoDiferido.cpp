/*
 * Flushes and closes replaced files on one background thread while the callers go on.
 * EncargarVolcado queues a job in the single Volcador, whose worker takes jobs in order, syncs the
 * bytes, closes the descriptors and syncs the folder. EsperarVolcados blocks on a count of
 * unfinished jobs, guarded by the same mutex as the queue. A failure goes back as a queued signal
 * of AvisoVolcado, or to stderr when there is no application object.
 */
#include "files/VolcadoDiferido.h"

#include "files/EscrituraSegura.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace quertix {

namespace {

struct Encargo {
    int fd = -1;
    QByteArray carpeta;
    QString ruta;
    int fallo = 0;
    int anterior = -1;
};

// One thread does every flush, in the order the files were replaced. It is started on the
// first flush and ended (after the last one) when the program ends.
class Volcador {
public:
    // Setting m_terminar drops nothing: trabajar returns only once the queue is empty, so join
    // waits for the remaining flushes.
    ~Volcador() {
        {
            std::lock_guard<std::mutex> l(m_cerrojo);
            m_terminar = true;
        }
        m_hayTrabajo.notify_all();
        if (m_hilo.joinable())
            m_hilo.join();
    }

    void encargar(Encargo e) {
        {
            std::lock_guard<std::mutex> l(m_cerrojo);
            m_cola.push_back(std::move(e));
            ++m_pendientes;
            // Started under the lock, so two callers cannot both find no thread and start one
            // each.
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
            if (m_cola.empty())
                return;
            Encargo e = std::move(m_cola.front());
            m_cola.pop_front();
            l.unlock();
            volcar(e);
            l.lock();
            // Lowered only after the flush: while the last job is under way the queue is already
            // empty, yet esperar must still wait.
            if (--m_pendientes == 0)
                m_terminado.notify_all();
        }
    }

    static void volcar(const Encargo& e) {
        int error = e.fallo;
        if (!error && ::fdatasync(e.fd) != 0)
            error = errno;
        // After EINTR Linux has already released the descriptor, so it is neither closed again nor
        // counted as a failure.
        if (!error && ::close(e.fd) != 0 && errno != EINTR)
            error = errno;
        else if (error)
            ::close(e.fd);
        archivos::sincronizarCarpeta(e.carpeta);
        if (e.anterior >= 0)
            ::close(e.anterior);
        // Some file systems (and pipes) cannot flush: nothing is lost by that.
        if (error && error != EINVAL && error != EROFS && error != ENOSYS)
            avisar(e.ruta, archivos::motivoDeError(error));
    }

    static void avisar(const QString& ruta, const QString& motivo) {
        AvisoVolcado* aviso = AvisoVolcado::instancia();
        const QString texto = QStringLiteral("el disco no confirmó lo escrito: %1").arg(motivo);
        if (!QCoreApplication::instance()) {
            std::fprintf(stderr, "quertix: %s: %s\n", qPrintable(ruta), qPrintable(texto));
            return;
        }
        QMetaObject::invokeMethod(aviso, [aviso, ruta, texto] { emit aviso->fallo(ruta, texto); }, Qt::QueuedConnection);
    }

    std::mutex m_cerrojo;
    std::condition_variable m_hayTrabajo;
    std::condition_variable m_terminado;
    std::deque<Encargo> m_cola;
    int m_pendientes = 0;
    bool m_terminar = false;
    std::thread m_hilo;
};

Volcador& volcador() {
    static Volcador v;
    return v;
}

} // namespace

AvisoVolcado* AvisoVolcado::instancia() {
    // Never deleted: the flushing thread may still announce through it while the program ends.
    static AvisoVolcado* const aviso = new AvisoVolcado;
    return aviso;
}

void EncargarVolcado(int fd, const QByteArray& carpeta, const QString& ruta, int fallo, int anterior) {
    // Creates the notifier in the caller's thread before the worker can: a QObject belongs to the
    // thread that makes it, and the queued signal is delivered there.
    AvisoVolcado::instancia();
    volcador().encargar({fd, carpeta, ruta, fallo, anterior});
}

void EsperarVolcados() { volcador().esperar(); }

} // namespace quertix
