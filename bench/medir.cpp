// Runs one command as a child process and reports its wall time, the processor time it used
// and its peak resident memory, as the kernel counted them:
// "medida pared_ns=N cpu_ns=N memoria_kib=N". The child learns the moment it
// was forked from BANCO_T0 (CLOCK_MONOTONIC nanoseconds), so it can report its own milestones
// against the same clock. Exits with the child's status.
//
// With BANCO_LIMITE_S=N in the environment the child is killed after N seconds: the line then
// ends in " agotado=1" and the measurer exits with 124, as timeout(1) does.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
long long ahoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

volatile std::sig_atomic_t g_agotado = 0;
void alAgotarse(int) {
    g_agotado = 1;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s ORDEN [ARGUMENTOS...]\n", argv[0]);
        return 2;
    }
    std::fflush(stdout);
    const long long t0 = ahoraNs();
    setenv("BANCO_T0", std::to_string(t0).c_str(), 1);
    const pid_t hijo = fork();
    if (hijo < 0) {
        std::perror("fork");
        return 2;
    }
    if (hijo == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    if (const char* limite = std::getenv("BANCO_LIMITE_S"); limite && std::atoi(limite) > 0) {
        struct sigaction accion {};
        accion.sa_handler = alAgotarse; // no SA_RESTART: the wait below is interrupted
        sigemptyset(&accion.sa_mask);
        sigaction(SIGALRM, &accion, nullptr);
        alarm(static_cast<unsigned>(std::atoi(limite)));
    }
    int estado = 0;
    rusage uso{};
    bool muerto = false;
    while (wait4(hijo, &estado, 0, &uso) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 2;
        }
        if (g_agotado && !muerto) {
            kill(hijo, SIGKILL);
            muerto = true;
        }
    }
    const long long t1 = ahoraNs();
    const long long cpu = (static_cast<long long>(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000000000LL +
                          (static_cast<long long>(uso.ru_utime.tv_usec) + uso.ru_stime.tv_usec) * 1000LL;
    std::printf("medida pared_ns=%lld cpu_ns=%lld memoria_kib=%ld%s\n", t1 - t0, cpu, uso.ru_maxrss,
                muerto ? " agotado=1" : "");
    if (muerto)
        return 124;
    if (WIFEXITED(estado))
        return WEXITSTATUS(estado);
    std::fprintf(stderr, "%s: terminado por la señal %d\n", argv[1], WIFSIGNALED(estado) ? WTERMSIG(estado) : 0);
    return 3;
}
