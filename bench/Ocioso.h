#pragma once

// What the start-up figures of both programs are measured up to: the window shown, painted
// once, and the event loop run dry, so that a click would be handled at once. Both programs
// use this same header, so the moment is the same for each.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace banco {

inline qint64 ahoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs every event already waiting, and whatever those post, without waiting for new ones. A
// bound keeps a program that posts without end from hanging the bench.
inline void vaciarEventos() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 1000 && d && d->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

// Calls `listo` once the widget has been painted and nothing is left to do.
class AlQuedarOcioso : public QObject {
public:
    AlQuedarOcioso(QWidget& ventana, std::function<void()> listo) : m_ventana(ventana), m_listo(std::move(listo)) {
        m_ventana.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == &m_ventana && !m_pintada &&
            (evento->type() == QEvent::Paint || evento->type() == QEvent::UpdateRequest)) {
            m_pintada = true;
            // Runs after the paint in progress, when the loop next comes round.
            QTimer::singleShot(0, this, [this] {
                vaciarEventos();
                m_ventana.removeEventFilter(this);
                m_listo();
            });
        }
        return false;
    }

private:
    QWidget& m_ventana;
    std::function<void()> m_listo;
    bool m_pintada = false;
};

// The time since the measuring parent forked this process (it hands its clock over in
// BANCO_T0), or since nothing when run by hand.
inline qint64 nsDesdeInicio() {
    const char* t0 = std::getenv("BANCO_T0");
    return t0 ? ahoraNs() - std::atoll(t0) : -1;
}

// The start-up figure of a program: printed when idle, then the program ends normally.
inline void informarOciosoYSalir() {
    std::printf("ocioso_ns %lld\n", static_cast<long long>(nsDesdeInicio()));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace banco
