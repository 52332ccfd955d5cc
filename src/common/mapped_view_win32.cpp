#include <windows.h>

#include <atomic>

#include "common/mapped_view.h"

namespace orfzelk {
namespace {

// The one live view, as the exception handler sees it.
std::atomic<char*> g_viewBase{nullptr};
std::atomic<std::size_t> g_viewLength{0};
std::atomic<bool> g_viewCutShort{false};
// The view's pages were swapped for zero pages of the program's own: released, not unmapped.
std::atomic<bool> g_viewZeroed{false};

// A read inside the live view that faults (its file cut short, or the share or drive beneath it
// gone): zero pages take the view's place and the access is made again on them. Windows reports
// an in-page error; wine, for a file cut short, an access violation. Any other exception goes on
// to the handlers after this one.
LONG CALLBACK onException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const bool pageFault = record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR ||
                           record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION;
    constexpr ULONG_PTR kReadAccess = 0;
    if (!pageFault || record.NumberParameters < 2 || record.ExceptionInformation[0] != kReadAccess)
        return EXCEPTION_CONTINUE_SEARCH;
    char* const base = g_viewBase.load();
    const std::size_t length = g_viewLength.load();
    const char* const address = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
    if (!base || g_viewZeroed.load() || address < base || address >= base + length)
        return EXCEPTION_CONTINUE_SEARCH;
    if (!UnmapViewOfFile(base))
        return EXCEPTION_CONTINUE_SEARCH;
    if (VirtualAlloc(base, length, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY) != base)
        return EXCEPTION_CONTINUE_SEARCH;
    g_viewZeroed.store(true);
    g_viewCutShort.store(true);
    return EXCEPTION_CONTINUE_EXECUTION;
}

void installExceptionHandler() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    AddVectoredExceptionHandler(1, onException);
}

HANDLE handleOf(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

char* MappedView::mapLive(std::uint64_t start, std::size_t length) {
    if (!mapping_) {
        const HANDLE mapping =
            CreateFileMappingW(handleOf(file_), nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (!mapping)
            return nullptr;
        mapping_ = reinterpret_cast<std::intptr_t>(mapping);
    }
    installExceptionHandler();
    void* base = MapViewOfFile(handleOf(mapping_), FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                               static_cast<DWORD>(start & 0xFFFFFFFFu), length);
    if (!base)
        return nullptr;
    char* expected = nullptr;
    if (!g_viewBase.compare_exchange_strong(expected, static_cast<char*>(base))) {
        UnmapViewOfFile(base);
        return nullptr;
    }
    g_viewCutShort.store(false);
    g_viewZeroed.store(false);
    g_viewLength.store(length);
    return static_cast<char*>(base);
}

void MappedView::unmapLive() {
    g_viewLength.store(0);
    if (g_viewZeroed.load())
        VirtualFree(base_, 0, MEM_RELEASE);
    else
        UnmapViewOfFile(base_);
    g_viewZeroed.store(false);
    g_viewBase.store(nullptr);
}

bool MappedView::faultSeen() const {
    return g_viewCutShort.load();
}

std::optional<std::uint64_t> MappedView::sizeNow() const {
    LARGE_INTEGER now{};
    if (!GetFileSizeEx(handleOf(file_), &now))
        return std::nullopt;
    return static_cast<std::uint64_t>(now.QuadPart);
}

void MappedView::releaseMapping() {
    if (mapping_)
        CloseHandle(handleOf(mapping_));
    mapping_ = 0;
}

}  // namespace orfzelk
