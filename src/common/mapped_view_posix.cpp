#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>
#include <limits>

#include "common/cleanup.h"
#include "common/mapped_view.h"

namespace orfzelk {
namespace {

// Mappings start at a multiple of this (the page size of every host, and Windows' grain).
constexpr std::uint64_t kViewAlignment = std::uint64_t{64} * 1024;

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

MappedView::~MappedView() {
    unmap();
}

const std::string& MappedView::cutShortReason() {
    static const std::string reason = "the file was cut short while it was read";
    return reason;
}

std::string_view MappedView::view(std::uint64_t offset, std::size_t size) {
    unmap();
    if (cutShort_ || size == 0 || offset > fileSize_ || size > fileSize_ - offset)
        return {};
    const std::uint64_t start = offset - offset % kViewAlignment;
    const std::size_t length = static_cast<std::size_t>(offset - start) + size;
    if (start > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return {};
    installBusHandler();
    void* base = mmap(nullptr, length, PROT_READ, MAP_SHARED, static_cast<int>(file_),
                      static_cast<off_t>(start));
    if (base == MAP_FAILED)
        return {};
    char* expected = nullptr;
    if (!g_viewBase.compare_exchange_strong(expected, static_cast<char*>(base))) {
        munmap(base, length);
        return {};
    }
    g_viewCutShort = 0;
    g_viewLength.store(length);
    base_ = static_cast<char*>(base);
    length_ = length;
    end_ = offset + size;
    return {base_ + (offset - start), size};
}

bool MappedView::cutShort() const {
    if (!base_ || cutShort_)
        return cutShort_;
    struct stat info {};
    if (g_viewCutShort || fstat(static_cast<int>(file_), &info) != 0 ||
        static_cast<std::uint64_t>(info.st_size) < end_)
        cutShort_ = true;
    return cutShort_;
}

void MappedView::unmap() {
    if (!base_)
        return;
    cutShort();
    g_viewLength.store(0);
    g_viewBase.store(nullptr);
    munmap(base_, length_);
    base_ = nullptr;
}

}  // namespace orfzelk
