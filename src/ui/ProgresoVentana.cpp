#include "ui/ProgresoVentana.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <limits>

namespace quertix {

namespace {
// The dialog's bar counts in thousandths: a file of gigabytes fits no int.
constexpr int kEscala = 1000;
} // namespace

ProgresoVentana::ProgresoVentana(QWidget& ventana, std::function<bool()> detener)
    : m_ventana(ventana), m_detener(std::move(detener)) {}

ProgresoVentana::~ProgresoVentana() {
    delete m_dialogo;
}

void ProgresoVentana::empezar(const QString& que) {
    delete m_dialogo;
    m_dialogo = new QProgressDialog(que, QStringLiteral("Cancelar"), 0, kEscala, &m_ventana);
    m_dialogo->setObjectName(QStringLiteral("dlgProgreso"));
    m_dialogo->setWindowTitle(QStringLiteral("Quertix"));
    m_dialogo->setWindowModality(Qt::WindowModal);
    // Shown here, at its time, and not by the dialog's own guess of the time left.
    m_dialogo->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialogo->setAutoClose(false);
    m_dialogo->setAutoReset(false);
    m_dialogo->setValue(0);
    m_reloj.start();
}

bool ProgresoVentana::avanzar(qint64 hecho, qint64 total) {
    if (!m_dialogo)
        return !(m_detener && m_detener());
    if (total > 0) {
        if (m_dialogo->maximum() == 0)
            m_dialogo->setRange(0, kEscala);
        m_dialogo->setValue(static_cast<int>(qBound(qint64(0), hecho * kEscala / total, qint64(kEscala))));
    } else if (hecho > 0) {
        m_dialogo->setRange(0, 0); // how much is left is not known: the bar only moves
    }
    if (!m_dialogo->isVisible() && m_reloj.elapsed() >= kEspera)
        m_dialogo->show();
    QCoreApplication::processEvents(m_dialogo->isVisible() ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
    if (m_detener && m_detener())
        return false;
    return !m_dialogo || !m_dialogo->wasCanceled();
}

void ProgresoVentana::terminar() {
    delete m_dialogo;
    m_dialogo = nullptr;
}

} // namespace quertix
