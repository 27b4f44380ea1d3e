#pragma once

#include "app/Progreso.h"

#include <QElapsedTimer>

#include <functional>

class QProgressDialog;
class QWidget;

namespace quertix {

// Long work as the window shows it: a progress dialog over the window, with Cancelar, that
// appears only once the work has lasted half a second, so that short work shows nothing.
// Between steps the window's events run: repaints and timers always, the user's clicks and
// keys only once the dialog is up (it then keeps them from the window), so that no command
// starts in the middle of another. The work stops when the user cancels, and when `detener`
// says the run is ending (a signal closed the window in order meanwhile).
class ProgresoVentana final : public Progreso {
public:
    ProgresoVentana(QWidget& ventana, std::function<bool()> detener);
    ~ProgresoVentana() override;
    ProgresoVentana(const ProgresoVentana&) = delete;
    ProgresoVentana& operator=(const ProgresoVentana&) = delete;

    void empezar(const QString& que) override;
    bool avanzar(qint64 hecho, qint64 total) override;
    void terminar() override;

    // How long the work must last before the dialog appears.
    static constexpr int kEspera = 500;

private:
    QWidget& m_ventana;
    std::function<bool()> m_detener;
    QProgressDialog* m_dialogo = nullptr;
    QElapsedTimer m_reloj;
};

} // namespace quertix
