#include "app/TrabajoLargo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quertix {

namespace {
// How often the interface's thread looks at the work: often enough for a smooth repaint and a
// prompt cancel, seldom enough to cost the work nothing.
constexpr auto kPaso = std::chrono::milliseconds(25);
} // namespace

bool HacerConProgreso(Contexto& c, const QString& que, const std::function<void(const Avance& avance)>& trabajo) {
    if (!c.progreso) {
        trabajo([](qint64, qint64) { return true; });
        return false;
    }
    std::atomic<qint64> hecho{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelar{false};
    std::atomic<bool> paro{false}; // the work heard the cancel and stopped
    const Avance avance = [&](qint64 h, qint64 t) {
        hecho.store(h, std::memory_order_relaxed);
        total.store(t, std::memory_order_relaxed);
        if (cancelar.load(std::memory_order_acquire)) {
            paro.store(true, std::memory_order_release);
            return false;
        }
        return true;
    };

    c.progreso->empezar(que);
    // Asked once before the work starts: a cancel that comes this early stops it at its first step.
    if (!c.progreso->avanzar(0, 0))
        cancelar = true;
    std::mutex m;
    std::condition_variable aviso;
    bool listo = false;
    std::thread hilo([&] {
        trabajo(avance);
        const std::lock_guard<std::mutex> cerrojo(m);
        listo = true;
        aviso.notify_one();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> cerrojo(m);
            if (aviso.wait_for(cerrojo, kPaso, [&] { return listo; }))
                break;
        }
        if (!cancelar &&
            !c.progreso->avanzar(hecho.load(std::memory_order_relaxed), total.load(std::memory_order_relaxed)))
            cancelar.store(true, std::memory_order_release);
    }
    hilo.join();
    c.progreso->terminar();
    return paro.load(std::memory_order_acquire);
}

} // namespace quertix
