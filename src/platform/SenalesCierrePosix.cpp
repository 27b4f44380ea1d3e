#include "platform/SenalesCierre.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace quertix {
namespace {

int g_tubo[2] = {-1, -1};
constexpr int kSenales[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void alRecibir(int senal) {
    const int guardado = errno;
    const unsigned char byte = static_cast<unsigned char>(senal);
    // A full pipe means a request is already waiting to be read: nothing is lost.
    if (::write(g_tubo[1], &byte, 1) < 0) {
    }
    errno = guardado;
}

} // namespace

SenalesCierre::SenalesCierre(QObject* padre) : QObject(padre) {
    if (::pipe2(g_tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_tubo[0] = g_tubo[1] = -1;
        return;
    }
    m_aviso = new QSocketNotifier(g_tubo[0], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &SenalesCierre::leer);
    struct sigaction accion {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    // Interrupted system calls go on by themselves: the file commands need not see EINTR
    // for a request that the event loop will handle.
    accion.sa_flags = SA_RESTART;
    for (const int s : kSenales)
        ::sigaction(s, &accion, nullptr);
}

SenalesCierre::~SenalesCierre() {
    if (g_tubo[0] < 0)
        return;
    for (const int s : kSenales)
        std::signal(s, SIG_DFL);
    ::close(g_tubo[0]);
    ::close(g_tubo[1]);
    g_tubo[0] = g_tubo[1] = -1;
}

void SenalesCierre::leer() {
    unsigned char byte = 0;
    int ultima = 0;
    while (::read(g_tubo[0], &byte, 1) == 1)
        ultima = byte;
    if (ultima)
        emit pedida(ultima);
}

} // namespace quertix
