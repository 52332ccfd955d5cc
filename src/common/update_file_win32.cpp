/*
 * Does the in-place file work through Win32 handles: a name becomes a wide host path, the path an
 * open handle, and the handle goes into a Win32UpdateFile, which closes it. Reads and writes pass
 * their offset in an OVERLAPPED, so none depends on where an earlier one stopped. Errors come from
 * GetLastError, which has to be read before another system call replaces it. createNew and moveNew
 * also tell a name in use apart from other errors, so that a caller can choose another name.
 */
#include <windows.h>

#include <algorithm>

#include "common/file_system_win32.h"
#include "common/update_file.h"

namespace orfzelk {
namespace {

// Splits a 64-bit offset into the two 32-bit halves that Win32 takes: 0x100000005 gives Offset 5
// and OffsetHigh 1. The event handle stays null, as the handles here are opened without
// FILE_FLAG_OVERLAPPED and their calls finish before they return.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// LockFile locks belong to the handle: two opens of one file exclude each other, also in one
// process, as the tosser's and the editor's locks of the same byte do.
class Win32UpdateFile final : public UpdateFile {
  public:
    // Takes over the handle; a copy would close it a second time, so copying is deleted.
    explicit Win32UpdateFile(HANDLE file) : file_(file) {}
    ~Win32UpdateFile() override { CloseHandle(file_); }
    Win32UpdateFile(const Win32UpdateFile&) = delete;
    Win32UpdateFile& operator=(const Win32UpdateFile&) = delete;

    FileResult size(std::uint64_t& bytes) override {
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(file_, &length))
            return hostFailure(GetLastError());
        bytes = length.QuadPart > 0 ? static_cast<std::uint64_t>(length.QuadPart) : 0;
        return FileResult::success();
    }
    FileResult readAt(std::uint64_t offset, std::size_t count, std::string& bytes) override {
        bytes.assign(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            OVERLAPPED where = at(offset + got);
            DWORD n = 0;
            // ReadFile counts in 32 bits, so one call asks for at most 1 GiB and the limit is
            // applied before the cast: 2.5 GiB take at least three calls. The written-out template
            // argument gives both values one type and also keeps a min macro from windows.h from
            // matching.
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
            if (!ReadFile(file_, bytes.data() + got, want, &n, &where)) {
                const DWORD error = GetLastError();
                // With an offset given in an OVERLAPPED, a read that starts at or past the end
                // fails with this error. It only marks the end of the file, so what was read
                // before it is kept and the result is a success.
                if (error == ERROR_HANDLE_EOF)
                    break;
                return hostFailure(error);
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.resize(got);
        return FileResult::success();
    }
    FileResult writeAt(std::uint64_t offset, std::string_view bytes) override {
        std::size_t written = 0;
        while (written < bytes.size()) {
            OVERLAPPED where = at(offset + written);
            DWORD n = 0;
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
            if (!WriteFile(file_, bytes.data() + written, want, &n, &where))
                return hostFailure(GetLastError());
            // A call that succeeds but writes nothing would repeat forever, so it ends as a full
            // disk.
            if (n == 0)
                return hostFailure(ERROR_DISK_FULL);
            written += n;
        }
        return FileResult::success();
    }
    FileResult sync() override {
        return FlushFileBuffers(file_) ? FileResult::success() : hostFailure(GetLastError());
    }
    RangeLock tryLockRange(std::uint64_t offset, std::uint64_t length, FileResult& why) override {
        // LockFile takes an exclusive lock and returns at once when it can't have it. It may lie
        // past the end of the file, so a byte that holds no data can serve as a lock.
        if (LockFile(file_, static_cast<DWORD>(offset & 0xFFFFFFFFu),
                     static_cast<DWORD>(offset >> 32), static_cast<DWORD>(length & 0xFFFFFFFFu),
                     static_cast<DWORD>(length >> 32)))
            return RangeLock::held;
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION)
            return RangeLock::busy;
        why = hostFailure(error);
        return RangeLock::failed;
    }
    void unlockRange(std::uint64_t offset, std::uint64_t length) override {
        // UnlockFile needs exactly the range that was locked; a part of it, or two neighbouring
        // ranges in one call, is not released.
        UnlockFile(file_, static_cast<DWORD>(offset & 0xFFFFFFFFu),
                   static_cast<DWORD>(offset >> 32), static_cast<DWORD>(length & 0xFFFFFFFFu),
                   static_cast<DWORD>(length >> 32));
    }

  private:
    HANDLE file_;
};

// Sharing for delete also lets a file be renamed or removed while a handle made here is open,
// which moveNew and removeMade need if their file has not been closed yet.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Win32UpdateFiles final : public UpdateFiles {
  public:
    Win32UpdateFiles(const std::string& currentDirectory, DriveMap drives)
        : names_(currentDirectory, std::move(drives)) {}

    FileResult openExisting(std::string_view name, std::unique_ptr<UpdateFile>& file) override {
        const std::wstring path = names_.hostPath(name);
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // This has to come before the bit tests: the invalid value has all bits set and would pass
        // for a directory.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return hostFailure(GetLastError());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return faultResult(FileFault::directory);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return faultResult(FileFault::readOnlyFile);
        // The tosser and the editor keep the base open while they work: they share it, and so
        // does this run.
        const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return hostFailure(GetLastError());
        // A path can also open a device, such as the console, which has no offsets to read or
        // write at.
        if (GetFileType(handle) != FILE_TYPE_DISK) {
            CloseHandle(handle);
            return FileResult::notRegular();
        }
        file = std::make_unique<Win32UpdateFile>(handle);
        return FileResult::success();
    }
    FileResult createNew(std::string_view name, std::unique_ptr<UpdateFile>& file,
                         bool& taken) override {
        // CREATE_NEW checks for the name and makes the file in one step, so of two programs only
        // one gets it.
        const HANDLE handle =
            CreateFileW(names_.hostPath(name).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
            return error == ERROR_ACCESS_DENIED ? faultResult(FileFault::readOnlyDirectory)
                                                : hostFailure(error);
        }
        taken = false;
        file = std::make_unique<Win32UpdateFile>(handle);
        return FileResult::success();
    }
    FileResult moveNew(std::string_view from, std::string_view to, bool& taken) override {
        // Without MOVEFILE_REPLACE_EXISTING a name that exists is never replaced.
        if (MoveFileExW(names_.hostPath(from).c_str(), names_.hostPath(to).c_str(),
                        MOVEFILE_WRITE_THROUGH)) {
            taken = false;
            return FileResult::success();
        }
        const DWORD error = GetLastError();
        // The result is a failure in either case; taken only tells whether the name was the
        // reason. As MOVEFILE_COPY_ALLOWED is not given, a move to another volume fails too
        // instead of turning into a copy.
        taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return hostFailure(error);
    }
    FileResult listFiles(std::string_view directory, std::vector<std::string>& names) override {
        names.clear();
        WIN32_FIND_DATAW entry{};
        const HANDLE find =
            FindFirstFileExW((names_.hostPath(directory) + L"\\*").c_str(), FindExInfoBasic, &entry,
                             FindExSearchNameMatch, nullptr, 0);
        if (find == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // A directory without a single entry, as the root of an empty drive can be, is an
            // empty list and no failure.
            return error == ERROR_FILE_NOT_FOUND ? FileResult::success() : hostFailure(error);
        }
        // FindFirstFileExW has already filled the first entry, so it is looked at before the next
        // is fetched. The directory bit drops "." and ".."; the reparse bit drops links, as the
        // POSIX side does.
        do {
            if (!(entry.dwFileAttributes &
                  (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
                names.push_back(narrowUtf8(entry.cFileName));
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        return FileResult::success();
    }
    void removeMade(std::string_view name) override { DeleteFileW(names_.hostPath(name).c_str()); }
    // The system keeps a directory's entries itself.
    void syncDirectory(std::string_view) override {}

  private:
    Win32FileSystem names_;  // resolves the names only
};

}  // namespace

std::unique_ptr<UpdateFiles> makeHostUpdateFiles(const std::string& currentDirectory,
                                                 DriveMap drives) {
    return std::make_unique<Win32UpdateFiles>(currentDirectory, std::move(drives));
}

}  // namespace orfzelk
