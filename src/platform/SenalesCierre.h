#pragma once

#include <QObject>

class QSocketNotifier;

namespace quertix {

// SIGTERM, SIGHUP and SIGINT, as the program's event loop sees them. Left to their default
// they end the process on the spot, without the settings and without the unsaved pane; caught,
// they come back as `pedida` on the interface's thread, where the program closes in order. The
// handler itself only writes the signal's number to a pipe, the one thing a signal handler
// may safely do here. One instance at a time; the signals go back to their default with it.
class SenalesCierre : public QObject {
    Q_OBJECT
public:
    explicit SenalesCierre(QObject* padre = nullptr);
    ~SenalesCierre() override;
    SenalesCierre(const SenalesCierre&) = delete;
    SenalesCierre& operator=(const SenalesCierre&) = delete;

signals:
    void pedida(int senal);

private:
    void leer();
    QSocketNotifier* m_aviso = nullptr;
};

} // namespace quertix
