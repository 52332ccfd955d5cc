#include "common/file_system_win32.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "common/cleanup.h"
#include "common/file_system.h"

namespace orfzelk {
namespace {

// What a replaced file keeps of its attributes; the read-only one never gets this far.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The errors that read the same on every host; the others keep the system's text.
FileFault faultOf(DWORD error) {
    // An invalid name counts as missing, because no file can exist under a name the system
    // rejects.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return FileFault::missing;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileFault::inUse;
        case ERROR_ACCESS_DENIED:
            return FileFault::accessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileFault::diskFull;
        default:
            return FileFault::other;
    }
}

std::string systemText(DWORD error) {
    char* text = nullptr;
    // With the allocate flag the system stores a buffer pointer through the cast argument; on
    // failure `text` stays null, which LocalFree accepts.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length && text ? std::string(text, length) : std::string();
    LocalFree(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied", fit to stand inside a longer message.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "Windows error " + std::to_string(error) : reason;
}

// One call measures, the second fills. The explicit size means `bytes` needs no terminating zero
// and none is counted: the UTF-8 bytes C3 A9 give length 1.
std::wstring widened(std::string_view bytes, UINT codePage) {
    // The conversion call treats a size of zero as an error, so empty text is answered here.
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
    return text;
}

// Measures and fills as widened does: U+00E9 takes two bytes in UTF-8 but one in code page 1252.
std::string narrowed(std::wstring_view text, UINT codePage) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::wstring widenAnsi(std::string_view bytes) {
    return widened(bytes, CP_ACP);
}

std::string narrowAnsi(std::wstring_view text) {
    return narrowed(text, CP_ACP);
}

std::wstring widenUtf8(std::string_view bytes) {
    return widened(bytes, CP_UTF8);
}

std::string narrowUtf8(std::wstring_view text) {
    return narrowed(text, CP_UTF8);
}

// Only an unclassified error asks the system for its text; a classified one passes an empty detail
// to faultResult.
FileResult hostFailure(DWORD error) {
    const FileFault fault = faultOf(error);
    return faultResult(fault, fault == FileFault::other ? systemText(error) : std::string());
}

namespace {

// A failed query gives 0, the same as an empty file.
std::uint64_t sizeOf(HANDLE file) {
    LARGE_INTEGER bytes{};
    return GetFileSizeEx(file, &bytes) && bytes.QuadPart > 0
               ? static_cast<std::uint64_t>(bytes.QuadPart)
               : 0;
}

// Owns the handle: it is closed here and nowhere else once the reader exists.
class Win32ByteReader final : public MappedFileReader {
  public:
    explicit Win32ByteReader(HANDLE file)
        : MappedFileReader(reinterpret_cast<std::intptr_t>(file), sizeOf(file)), file_(file) {}
    ~Win32ByteReader() override {
        // The base destructor runs after this body, when the handle is already closed, so the
        // views are released here first.
        releaseViews();
        CloseHandle(file_);
    }

  private:
    std::size_t readHost(char* buffer, std::size_t size) override {
        DWORD got = 0;
        // ReadFile counts in 32 bits. The cap keeps a larger size from being truncated by the
        // cast; the caller simply gets fewer bytes and reads again.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        // End of file is a successful read of 0 bytes. A failure returns 0 too, so the recorded
        // reason is what tells them apart.
        if (!ReadFile(file_, buffer, want, &got, nullptr)) {
            fail(hostFailure(GetLastError()).reason);
            return 0;
        }
        return got;
    }
    bool seekHost(std::uint64_t offset) override {
        // The system takes a signed offset; anything above 2^63 - 1 would turn negative in the
        // cast.
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
            fail(hostFailure(ERROR_NEGATIVE_SEEK).reason);
            return false;
        }
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file_, to, nullptr, FILE_BEGIN)) {
            fail(hostFailure(GetLastError()).reason);
            return false;
        }
        return true;
    }

    HANDLE file_;
};

// Fills `buffer` by a call of the pattern of GetFullPathNameW, which gives the length it needs
// when the buffer is too short, and 0 on failure; false on failure.
template <typename Call>
bool fillPathBuffer(std::wstring& buffer, Call call) {
    DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (length == 0 || length >= buffer.size())
        return false;
    buffer.resize(length);
    return true;
}

// The file a symbolic link or junction finally leads to, so that the link stays a link.
bool finalPath(const std::wstring& path, std::wstring& resolved) {
    // Zero access is enough to ask for the name, so the content need not be readable. Backup
    // semantics let directories open as well, and without the open-reparse-point flag the link is
    // followed.
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // A short buffer returns the needed size including the terminator, while success excludes it.
    // With 260 characters of room, a path of 300 returns 301, the buffer grows to 302, and the
    // second call returns 300.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length =
            GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= buffer.size())
        return false;
    buffer.resize(length);
    // Assigned last because inspect passes the same string as both arguments: from here on `path`
    // may already hold the new value.
    resolved = buffer;
    return true;
}

// Whether the file at `path` lives on a disk, as no pipe or device does. It is opened for no
// access at all, which reads nothing; a file that cannot be opened so counts as one on a disk,
// and the read itself says why it fails.
bool onDisk(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
}

// The access rights of `model` given to the file at `path`, so that a backup is never more
// open than its control file.
bool copySecurity(const std::wstring& model, const std::wstring& path) {
    // Only the access list is copied, not the owner or the group.
    constexpr SECURITY_INFORMATION kWhat = DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    // This call only asks for the size. If none comes back, a file system that does not support
    // access rights still counts as success.
    GetFileSecurityW(model.c_str(), kWhat, nullptr, 0, &size);
    if (size == 0)
        return GetLastError() == ERROR_NOT_SUPPORTED;
    std::vector<unsigned char> descriptor(size);
    if (!GetFileSecurityW(model.c_str(), kWhat, descriptor.data(), size, &size))
        return false;
    return SetFileSecurityW(path.c_str(), kWhat, descriptor.data()) ||
           GetLastError() == ERROR_NOT_SUPPORTED;
}

// The temporary file of one replace: deleted unless it was moved into place, however the
// replace ends (a throw included). Its attributes, and for a backup its access rights, are
// taken from the model once it is closed.
class Win32NewFile final : public NewFile {
  public:
    Win32NewFile(std::wstring path, std::wstring target, HANDLE file, const std::string* model,
                 bool copyRights, const Win32Calls& calls)
        : path_(std::move(path)),
          target_(std::move(target)),
          name_(narrowAnsi(path_)),
          file_(file),
          copyRights_(copyRights),
          calls_(calls) {
        if (model)
            model_ = widenUtf8(*model);
        cleanup::registerTemporaryFile(name_.c_str());
    }
    ~Win32NewFile() override {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
        if (present_)
            DeleteFileW(path_.c_str());
        cleanup::forgetTemporaryFile(name_.c_str());
    }
    Win32NewFile(const Win32NewFile&) = delete;
    Win32NewFile& operator=(const Win32NewFile&) = delete;

    FileResult write(std::string_view bytes) override {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
            DWORD n = 0;
            if (!calls_.writeFile(file_, bytes.data() + written, want, &n, nullptr))
                return hostFailure(GetLastError());
            if (n == 0)
                return hostFailure(ERROR_DISK_FULL);
            written += n;
        }
        return FileResult::success();
    }
    FileResult sync() override {
        return calls_.flushFileBuffers(file_) ? FileResult::success() : hostFailure(GetLastError());
    }
    FileResult close() override {
        const HANDLE file = file_;
        file_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(file))
            return hostFailure(GetLastError());
        if (model_.empty())
            return FileResult::success();
        const DWORD attributes = GetFileAttributesW(model_.c_str());
        const DWORD kept = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kKeptAttributes;
        if (copyRights_ && !copySecurity(model_, path_))
            return stepFailed("cannot set the access rights", hostFailure(GetLastError()));
        if (kept && !SetFileAttributesW(path_.c_str(), kept))
            return stepFailed("cannot keep the attributes", hostFailure(GetLastError()));
        return FileResult::success();
    }
    // One rename, replacing the old file, on disk before it returns: a reader sees the old
    // content or the new. While another program holds the old file open, the rename is tried
    // again for a while.
    FileResult moveOnto() override {
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            if (calls_.moveFileEx(path_.c_str(), target_.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                present_ = false;
                return FileResult::success();
            }
            const DWORD error = GetLastError();
            const bool heldOpen = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
            if (!heldOpen || GetTickCount64() - start >= kHeldOpenRetryMilliseconds)
                return hostFailure(error);
            Sleep(kHeldOpenRetryStepMilliseconds);
        }
    }

  private:
    bool present_{true};
    std::wstring path_;
    std::wstring target_;
    std::string name_;
    HANDLE file_;
    std::wstring model_;
    bool copyRights_;
    // Refers to the table inside the Win32Host that created this file, so the host must outlive
    // it.
    const Win32Calls& calls_;
};

class Win32Host final : public HostFiles {
  public:
    explicit Win32Host(Win32Calls calls) : calls_(calls) {}

    std::string hostName(std::string_view name) const override {
        return narrowUtf8(widenAnsi(name));
    }
    std::string driveRoot(char drive) const override { return std::string(1, drive) + ":"; }
    char separator() const override { return '\\'; }
    // The system ignores case: only the listing tells the spelling.
    bool hasExactEntry(const std::string&) override { return false; }
    std::vector<std::string> entries(const std::string& directory, bool plainOnly) override {
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry{};
        const HANDLE find =
            FindFirstFileExW((widenUtf8(directory) + L"\\*").c_str(), FindExInfoBasic, &entry,
                             FindExSearchNameMatch, nullptr, 0);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            const bool plain = !(entry.dwFileAttributes &
                                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
            if (!plainOnly || plain)
                names.push_back(narrowUtf8(entry.cFileName));
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        return names;
    }
    HostEntry inspect(const std::string& path, bool followLinks) override {
        HostEntry entry;
        std::wstring wide = widenUtf8(path);
        DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && followLinks &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            attributes =
                finalPath(wide, wide) ? GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
        }
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            entry.failure = hostFailure(GetLastError());
            entry.kind =
                entry.failure.missing() ? HostEntry::Kind::missing : HostEntry::Kind::failed;
            return entry;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            entry.kind = HostEntry::Kind::directory;
        else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            entry.kind = HostEntry::Kind::link;
        else
            entry.kind = HostEntry::Kind::file;
        entry.special = entry.kind == HostEntry::Kind::file && followLinks && !onDisk(wide);
        entry.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        return entry;
    }
    FileResult find(const std::string& path, bool followLinks,
                    std::unique_ptr<HostTarget>& target) override;
    FileResult openReader(const std::string& path, std::unique_ptr<ByteReader>& reader) override {
        const std::wstring wide = widenUtf8(path);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return hostFailure(GetLastError());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return faultResult(FileFault::directory);
        // Others may go on reading and writing; a program that holds the file without sharing
        // makes the open fail, and nothing is touched.
        const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return hostFailure(GetLastError());
        // Only a file on a disk is read: a pipe waits for its writer, and a device's reads may
        // never end.
        if (GetFileType(file) != FILE_TYPE_DISK) {
            CloseHandle(file);
            return FileResult::notRegular();
        }
        reader = boundedBySizeAtOpen(std::make_unique<Win32ByteReader>(file));
        return FileResult::success();
    }
    std::optional<std::string> existingSpelling(const std::string& path) override {
        const std::wstring wide = widenUtf8(path);
        std::wstring full(MAX_PATH, L'\0');
        if (!fillPathBuffer(full, [&](wchar_t* buffer, DWORD size) {
                return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
            }))
            return std::nullopt;
        std::wstring longName(full.size() + 1, L'\0');
        if (!fillPathBuffer(longName, [&](wchar_t* buffer, DWORD size) {
                return GetLongPathNameW(full.c_str(), buffer, size);
            }))
            return std::nullopt;
        return narrowUtf8(longName);
    }
    const Win32Calls& calls() const { return calls_; }

  private:
    Win32Calls calls_;
};

// Where the name of `path` starts: its directory keeps its separator ("X:\").
std::size_t nameStart(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// A target by its final path. Its directory is held open without leave to delete or rename it,
// so that the path names the same place until the replace is done; where the directory cannot
// be opened so, the path alone serves.
// An append hands WriteFile at most this many bytes at a time.
constexpr std::size_t kAppendPiece = std::size_t{1} << 20;

class Win32Target final : public HostTarget {
  public:
    Win32Target(Win32Host& host, std::string path)
        : host_(host),
          path_(std::move(path)),
          directory_(path_.substr(0, nameStart(path_))),
          entry_(host.inspect(path_, false)) {
        held_ = CreateFileW(widenUtf8(directoryOrHere()).c_str(), FILE_LIST_DIRECTORY,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }
    ~Win32Target() override {
        if (held_ != INVALID_HANDLE_VALUE)
            CloseHandle(held_);
    }
    Win32Target(const Win32Target&) = delete;
    Win32Target& operator=(const Win32Target&) = delete;

    const std::string& path() const override { return path_; }
    const HostEntry& entry() const override { return entry_; }
    // The directory's access rights decide; its read-only attribute keeps no new file out. Only
    // a denial is an answer: a listing by another program may hold the directory for a moment,
    // and then the temporary file's own creation tells.
    FileResult mayCreateBeside() override {
        const HANDLE handle =
            CreateFileW(widenUtf8(directoryOrHere()).c_str(), FILE_ADD_FILE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_ACCESS_DENIED ? faultResult(FileFault::readOnlyDirectory)
                                                         : FileResult::success();
        CloseHandle(handle);
        return FileResult::success();
    }
    FileResult openReader(std::unique_ptr<ByteReader>& reader) override {
        return host_.openReader(path_, reader);
    }
    std::unique_ptr<NewFile> createBeside(const std::string& name, const HostTarget* model,
                                          bool copyRights, bool& taken, FileResult& why) override {
        std::wstring wide = widenUtf8(directory_ + name);
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
            why = hostFailure(error);
            return nullptr;
        }
        return std::make_unique<Win32NewFile>(std::move(wide), widenUtf8(path_), file,
                                              model ? &model->path() : nullptr, copyRights,
                                              host_.calls());
    }
    std::vector<std::string> plainFilesBeside() override {
        return host_.entries(directoryOrHere(), true);
    }
    void removeBeside(const std::string& name) override {
        DeleteFileW(widenUtf8(directory_ + name).c_str());
    }
    void syncDirectory() override {}
    FileResult append(std::string_view bytes) override {
        // Append-only access: every write lands at the end, whatever else writes the file.
        const HANDLE file =
            CreateFileW(widenUtf8(path_).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return hostFailure(GetLastError());
        FileResult result = FileResult::success();
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(file, &info)) {
            result = hostFailure(GetLastError());
        } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            result = faultResult(FileFault::link);
        } else if (GetFileType(file) != FILE_TYPE_DISK) {
            result = faultResult(FileFault::notRegular);
        }
        while (result.ok() && !bytes.empty()) {
            DWORD written = 0;
            const auto piece = static_cast<DWORD>(std::min(bytes.size(), kAppendPiece));
            if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) {
                result = hostFailure(GetLastError());
                break;
            }
            bytes.remove_prefix(written);
        }
        CloseHandle(file);
        return result;
    }

  private:
    std::string directoryOrHere() const { return directory_.empty() ? "." : directory_; }

    Win32Host& host_;
    std::string path_;
    std::string directory_;  // with its separator
    HostEntry entry_;
    HANDLE held_ = INVALID_HANDLE_VALUE;
};

// A link or junction leads to its final path, so that the link stays a link.
FileResult Win32Host::find(const std::string& path, bool followLinks,
                           std::unique_ptr<HostTarget>& target) {
    std::string final = path;
    const std::wstring wide = widenUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (followLinks && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::wstring resolved;
        if (!finalPath(wide, resolved))
            return hostFailure(GetLastError());
        final = narrowUtf8(resolved);
    }
    target = std::make_unique<Win32Target>(*this, std::move(final));
    return FileResult::success();
}

}  // namespace

std::string hostEnvironment(const char* name) {
    const wchar_t* value = _wgetenv(widenAnsi(name).c_str());
    // An unset variable reads as empty text.
    return value ? narrowUtf8(value) : std::string();
}

std::unique_ptr<FileSystem> makeHostFileSystem(const std::string& currentDirectory,
                                               DriveMap drives) {
    return std::make_unique<Win32FileSystem>(currentDirectory, std::move(drives));
}

Win32Calls Win32Calls::real() {
    return {::WriteFile, ::FlushFileBuffers, ::MoveFileExW};
}

Win32FileSystem::Win32FileSystem(const std::string& currentDirectory, DriveMap drives,
                                 Win32Calls calls)
    : SharedFileSystem(std::make_unique<Win32Host>(calls), narrowUtf8(widenAnsi(currentDirectory)),
                       std::move(drives)) {}

std::wstring Win32FileSystem::hostPath(std::string_view name) const {
    return widenUtf8(resolve(name));
}

}  // namespace orfzelk
