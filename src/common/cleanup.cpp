#include "common/cleanup.h"

#include <atomic>
#include <cstdlib>
#include <exception>

namespace orfzelk::cleanup {
namespace {

extern "C" void onExit() {
    undoAll();
}

std::terminate_handler g_previousTerminate = nullptr;

// An exception that nothing catches, or one thrown where none may be: undo, then let the
// previous handler report it and abort.
[[noreturn]] void onTerminate() {
    undoAll();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();  // check-floors: allowed, the run ends already, by an uncaught exception
}

}  // namespace

void installHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    std::atexit(onExit);
    g_previousTerminate = std::set_terminate(onTerminate);
    installHostHandlers();
}

}  // namespace orfzelk::cleanup
