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

}  // namespace

void installHostHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SIGABRT: abort() and a failed assertion; SIGSEGV and SIGBUS: a fault (the mapped view's own
    // SIGBUS handler passes on what is not its view); SIGPIPE: output to a reader that is gone.
    // The default action then still ends the run.
    for (int signalNumber :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGPIPE, SIGUSR1, SIGALRM}) {
        // A signal the caller chose to ignore (nohup, a job started in the background) stays
        // ignored: the program must not end where it was told to carry on.
        struct sigaction before {};
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
    }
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
