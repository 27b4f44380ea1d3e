#include "platform/SenalesCierre.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <csignal>

#include <windows.h>

// Ctrl+C, Ctrl+Break and the console's close as the event loop sees them. Windows calls the
// handler on a thread of its own; the request goes to the interface's thread as a queued call,
// where the program closes in order. The end of the Windows session reaches the window through
// Qt (QGuiApplication::commitDataRequest, wired where the window is made), not here.
namespace quertix {
namespace {

std::atomic<SenalesCierre*> g_senales{nullptr};

BOOL WINAPI alRecibir(DWORD suceso) {
    int senal = 0;
    switch (suceso) {
    case CTRL_C_EVENT:
        senal = SIGINT;
        break;
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        senal = SIGTERM;
        break;
    default:
        return FALSE;
    }
    SenalesCierre* senales = g_senales.load();
    if (!senales)
        return FALSE;
    QMetaObject::invokeMethod(
        senales, [senales, senal] { emit senales->pedida(senal); }, Qt::QueuedConnection);
    // The console's close ends the process when the handler returns: the window gets a moment
    // to store what it holds.
    if (suceso == CTRL_CLOSE_EVENT)
        Sleep(4000);
    return TRUE;
}

} // namespace

SenalesCierre::SenalesCierre(QObject* padre) : QObject(padre) {
    g_senales.store(this);
    SetConsoleCtrlHandler(alRecibir, TRUE);
}

SenalesCierre::~SenalesCierre() {
    SetConsoleCtrlHandler(alRecibir, FALSE);
    g_senales.store(nullptr);
}

void SenalesCierre::leer() {}

} // namespace quertix
