#include <windows.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>

#include "common/cleanup.h"
#include "common/console_state_win32.h"

namespace orfzelk::cleanup {
namespace {

// Console events arrive on a thread of their own, so the registry is guarded by a lock rather
// than kept to what a signal handler may touch.
std::mutex g_lock;
std::vector<std::string> g_temporary;
SavedConsoleMode g_console;
bool g_consoleSaved = false;

// The holds in force; a console event that comes meanwhile waits on its own thread until the
// last one is gone.
std::mutex g_holdLock;
std::condition_variable g_holdsGone;
int g_holds = 0;

}  // namespace

void undoAll() {
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_consoleSaved) {
        SetConsoleMode(g_console.handle, g_console.mode);
        g_consoleSaved = false;
    }
    for (const std::string& path : g_temporary)
        DeleteFileA(path.c_str());
    g_temporary.clear();
}

namespace {

// Ctrl-C, Ctrl-Break, the window closed, the user logging off or the system shutting down:
// undo, then let the default handler end the process.
BOOL WINAPI onConsoleEvent(DWORD) {
    {
        std::unique_lock<std::mutex> hold(g_holdLock);
        g_holdsGone.wait(hold, [] { return g_holds == 0; });
    }
    undoAll();
    return FALSE;
}

// abort() and a failed assertion: undo, then the default action ends the run.
extern "C" void onAbort(int signalNumber) {
    undoAll();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}  // namespace

void installHostHandlers() {
    std::signal(SIGABRT, onAbort);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

InterruptionHold::InterruptionHold() {
    installHandlers();
    const std::lock_guard<std::mutex> hold(g_holdLock);
    ++g_holds;
}

InterruptionHold::~InterruptionHold() {
    {
        const std::lock_guard<std::mutex> hold(g_holdLock);
        --g_holds;
    }
    g_holdsGone.notify_all();
}

void registerTemporaryFile(const char* path) {
    installHandlers();
    const std::lock_guard<std::mutex> hold(g_lock);
    g_temporary.emplace_back(path);
}

void forgetTemporaryFile(const char* path) {
    const std::lock_guard<std::mutex> hold(g_lock);
    for (auto it = g_temporary.begin(); it != g_temporary.end(); ++it) {
        if (*it == path) {
            g_temporary.erase(it);
            return;
        }
    }
}

void rememberTerminal(int, const void* settings) {
    installHandlers();
    const std::lock_guard<std::mutex> hold(g_lock);
    g_console = *static_cast<const SavedConsoleMode*>(settings);
    g_consoleSaved = true;
}

void forgetTerminal() {
    const std::lock_guard<std::mutex> hold(g_lock);
    g_consoleSaved = false;
}

}  // namespace orfzelk::cleanup
