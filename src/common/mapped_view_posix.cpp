#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>
#include <limits>

#include "common/cleanup.h"
#include "common/mapped_view.h"

namespace orfzelk {
namespace {

// The one live view, as the SIGBUS handler sees it.
std::atomic<char*> g_viewBase{nullptr};
std::atomic<std::size_t> g_viewLength{0};
volatile sig_atomic_t g_viewCutShort = 0;
struct sigaction g_previousBusAction {};

extern "C" void onBusError(int signalNumber, siginfo_t* info, void* context) {
    char* const base = g_viewBase.load();
    const std::size_t length = g_viewLength.load();
    char* const address = static_cast<char*>(info->si_addr);
    if (base && address >= base && address < base + length &&
        mmap(base, length, PROT_READ, MAP_FIXED | MAP_ANONYMOUS | MAP_PRIVATE, -1, 0) !=
            MAP_FAILED) {
        g_viewCutShort = 1;
        return;  // the access is made again, on the zero pages
    }
    // Not ours: the action from before takes the fault when the access is made again, or at
    // once for a signal that some process sent.
    sigaction(SIGBUS, &g_previousBusAction, nullptr);
    if (info->si_code <= 0)
        raise(signalNumber);
    static_cast<void>(context);
}

void installBusHandler() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    // The clean-up's handler first, so that it is the action from before and not replaced later.
    cleanup::installHandlers();
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previousBusAction);
}

}  // namespace

char* MappedView::mapLive(std::uint64_t start, std::size_t length) {
    if (start > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return nullptr;
    installBusHandler();
    void* base = mmap(nullptr, length, PROT_READ, MAP_SHARED, static_cast<int>(file_),
                      static_cast<off_t>(start));
    if (base == MAP_FAILED)
        return nullptr;
    char* expected = nullptr;
    if (!g_viewBase.compare_exchange_strong(expected, static_cast<char*>(base))) {
        munmap(base, length);
        return nullptr;
    }
    g_viewCutShort = 0;
    g_viewLength.store(length);
    return static_cast<char*>(base);
}

void MappedView::unmapLive() {
    g_viewLength.store(0);
    g_viewBase.store(nullptr);
    munmap(base_, length_);
}

bool MappedView::faultSeen() const {
    return g_viewCutShort != 0;
}

std::optional<std::uint64_t> MappedView::sizeNow() const {
    struct stat info {};
    if (fstat(static_cast<int>(file_), &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

// The descriptor is the caller's, and a mapping needs nothing besides.
void MappedView::releaseMapping() {}

}  // namespace orfzelk
