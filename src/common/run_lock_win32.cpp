#include <windows.h>

#include <string>
#include <utility>

#include "common/file_system_win32.h"
#include "common/run_lock.h"

namespace orfzelk {
namespace {

// More than any process id has digits; the rest of the file is not read.
constexpr DWORD kHolderTextLimit = 32;
// The lock covers one byte far beyond the file's end: the bytes of the file stay readable for
// a later run that wants to name the holder, and no real content ever reaches that offset.
constexpr DWORD kLockOffsetHigh = 0x40000000;

// LockFileEx belongs to the handle: a second open of the same file, even in this process, does
// not share it. The system drops it with the handle, however the process ends.
void releaseLock(std::intptr_t file) {
    CloseHandle(reinterpret_cast<HANDLE>(file));
}

std::string holderOf(HANDLE file) {
    char text[kHolderTextLimit];
    DWORD got = 0;
    OVERLAPPED start{};
    if (!ReadFile(file, text, sizeof text, &got, &start))
        return {};
    return holderIn({text, got});
}

// The pid is only there to be named to another run while this one lives; it is not flushed to
// the disk, which would cost every run a disk wait.
void writeOwnId(HANDLE file) {
    const std::string text = ownIdLine(GetCurrentProcessId());
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(file))
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Why the open file may not serve as the lock file, or nothing: only a file on a disk with no
// other name is one. A hard link would have this run write its id into the file of that other
// name.
std::string refusalOf(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK)
        return FileResult::notRegular().reason;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return hostFailure(GetLastError()).reason;
    if (info.nNumberOfLinks > 1)
        return faultResult(FileFault::hardLink).reason;
    return {};
}

}  // namespace

RunLockAttempt tryRunLock(const std::string& hostPath, LockFileWrites writes) {
    const std::wstring path = widenUtf8(hostPath);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return RunLockAttempt::failure(faultResult(FileFault::directory).reason);
    // Never through a link: a planted one would have this run write into another file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RunLockAttempt::failure(faultResult(FileFault::link).reason);
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    bool writable = true;
    const DWORD create = writes == LockFileWrites::note ? OPEN_ALWAYS : OPEN_EXISTING;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr, create,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD openError = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (openError == ERROR_ACCESS_DENIED) {
        // A lock file that someone else made read-only still locks; it only names no holder.
        // When there is none to open, the refusal to make it is the cause worth naming.
        writable = false;
        file = CreateFileW(path.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND &&
            GetLastError() != ERROR_PATH_NOT_FOUND)
            openError = GetLastError();
    }
    if (file == INVALID_HANDLE_VALUE)
        return RunLockAttempt::failure(hostFailure(openError).reason);
    if (std::string refused = refusalOf(file); !refused.empty()) {
        CloseHandle(file);
        return RunLockAttempt::failure(std::move(refused));
    }
    OVERLAPPED region{};
    region.OffsetHigh = kLockOffsetHigh;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region)) {
        const DWORD error = GetLastError();
        RunLockAttempt attempt = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING
                                     ? RunLockAttempt::busyWith(holderOf(file))
                                     : RunLockAttempt::failure(hostFailure(error).reason);
        CloseHandle(file);
        return attempt;
    }
    if (writable && writes == LockFileWrites::note)
        writeOwnId(file);
    return RunLockAttempt::held(
        std::make_unique<HostRunLock>(reinterpret_cast<std::intptr_t>(file), releaseLock));
}

}  // namespace orfzelk
