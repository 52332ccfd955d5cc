#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/cleanup.h"

namespace orfzelk::cleanup {
namespace {

// The signal handler may only touch plain static storage, so the registry is a fixed array:
// the program never has more than a couple of temporary files at once.
constexpr int kMaxTemporaryFiles = 4;
constexpr std::size_t kMaxPath = 4096;

char g_temporary[kMaxTemporaryFiles][kMaxPath];
volatile sig_atomic_t g_temporaryUsed[kMaxTemporaryFiles];

termios g_terminal;
volatile sig_atomic_t g_terminalFd = -1;

}  // namespace

void undoAll() {
    const int fd = g_terminalFd;
    if (fd >= 0) {
        tcsetattr(fd, TCSANOW, &g_terminal);  // keys typed ahead stay for the shell
        g_terminalFd = -1;
    }
    for (int i = 0; i < kMaxTemporaryFiles; ++i) {
        if (g_temporaryUsed[i]) {
            unlink(g_temporary[i]);
            g_temporaryUsed[i] = 0;
        }
    }
}

namespace {

extern "C" void onSignal(int signalNumber) {
    undoAll();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Every signal whose default action ends the process, but SIGPIPE and SIGXFSZ, which are
// ignored; the real-time signals are added at run time. SIGABRT: abort() and a failed assertion;
// SIGSEGV, SIGBUS, SIGFPE and SIGILL: a fault (the mapped view's own SIGBUS handler passes on
// what is not its view). The default action then still ends the run.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#if defined(SIGPOLL)
    SIGPOLL,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
#if defined(SIGLOST)
    SIGLOST,
#endif
};

// The requests to stop that a hold keeps waiting.
sigset_t heldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&held, signalNumber);
    return held;
}

int g_holds = 0;
sigset_t g_maskBeforeHold;

// A signal the caller chose to ignore (nohup, a job started in the background) stays ignored:
// the program must not end where it was told to carry on.
void handle(int signalNumber, const struct sigaction& action) {
    struct sigaction before {};
    if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
        return;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void installHostHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kEndingSignals)
        handle(signalNumber, action);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        handle(signalNumber, action);
#endif
    // The report's reader may go at any time, and a file may meet the size limit: each is then a
    // failed write (EPIPE, EFBIG) that ends only what was being written, never the run.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

InterruptionHold::InterruptionHold() {
    installHandlers();
    if (g_holds++ > 0)
        return;
    const sigset_t held = heldSignals();
    sigprocmask(SIG_BLOCK, &held, &g_maskBeforeHold);
}

InterruptionHold::~InterruptionHold() {
    if (--g_holds > 0)
        return;
    // A signal that came meanwhile is delivered here, and its handler ends the run.
    sigprocmask(SIG_SETMASK, &g_maskBeforeHold, nullptr);
}

void registerTemporaryFile(const char* path) {
    installHandlers();
    for (int i = 0; i < kMaxTemporaryFiles; ++i) {
        if (!g_temporaryUsed[i] && std::strlen(path) < kMaxPath) {
            std::strcpy(g_temporary[i], path);
            g_temporaryUsed[i] = 1;
            return;
        }
    }
}

void forgetTemporaryFile(const char* path) {
    for (int i = 0; i < kMaxTemporaryFiles; ++i) {
        if (g_temporaryUsed[i] && std::strcmp(g_temporary[i], path) == 0) {
            g_temporaryUsed[i] = 0;
            return;
        }
    }
}

void rememberTerminal(int fd, const void* termiosSettings) {
    installHandlers();
    std::memcpy(&g_terminal, termiosSettings, sizeof g_terminal);
    g_terminalFd = fd;
}

void forgetTerminal() {
    g_terminalFd = -1;
}

}  // namespace orfzelk::cleanup
