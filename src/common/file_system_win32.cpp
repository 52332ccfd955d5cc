#include "common/file_system_win32.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/cleanup.h"
#include "common/mapped_view.h"
#include "common/run_lock.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// Attempts at a free name for the temporary file before giving up.
constexpr int kTemporaryNameAttempts = 100;
// A replace writes its new content to ".<name>.orfzelk-XXXXXX" beside the file and renames it
// into place; a run killed before the rename leaves that file behind.
constexpr std::wstring_view kTemporaryMarker = L".orfzelk-";
constexpr std::size_t kTemporaryUniqueLength = 6;
constexpr std::wstring_view kUniqueAlphabet =
    L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// What a replaced file keeps of its attributes; the read-only one never gets this far.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string systemReason(DWORD error) {
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return "another program has the file open";
        case ERROR_ACCESS_DENIED:
            return "access is denied";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "the disk is full";
        default:
            break;
    }
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length && text ? std::string(text, length) : std::string();
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "Windows error " + std::to_string(error) : reason;
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The entry of `directory` named `name`: the exact spelling when it exists, else the first entry
// (in byte order) whose name matches ignoring ASCII case. Empty when there is none. The whole
// directory is listed, so that no character of a name acts as a wildcard.
std::wstring matchEntry(const std::wstring& directory, const std::wstring& name) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileExW((directory + L"\\*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    const std::string wanted = narrowAnsi(name);
    std::vector<std::wstring> matches;
    do {
        const std::wstring found = entry.cFileName;
        if (found == name) {
            FindClose(find);
            return found;
        }
        if (equalsIgnoreCase(narrowAnsi(found), wanted))
            matches.push_back(found);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    if (matches.empty())
        return {};
    return *std::min_element(
        matches.begin(), matches.end(),
        [](const std::wstring& a, const std::wstring& b) { return narrowAnsi(a) < narrowAnsi(b); });
}

std::wstring parentOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return L".";
    return path.substr(0, separator);  // "X:" for a file in the root
}

std::wstring uniqueText(unsigned long long seed) {
    std::wstring text;
    for (std::size_t i = 0; i < kTemporaryUniqueLength; ++i) {
        text += kUniqueAlphabet[seed % kUniqueAlphabet.size()];
        seed /= kUniqueAlphabet.size();
    }
    return text;
}

bool isTemporaryOf(std::wstring_view entry, std::wstring_view base) {
    const std::size_t prefix = 1 + base.size() + kTemporaryMarker.size();
    if (entry.size() != prefix + kTemporaryUniqueLength || entry[0] != L'.')
        return false;
    if (!equalsIgnoreCase(narrowAnsi(entry.substr(1, base.size())), narrowAnsi(base)) ||
        entry.substr(1 + base.size(), kTemporaryMarker.size()) != kTemporaryMarker)
        return false;
    const std::wstring_view unique = entry.substr(prefix);
    return std::all_of(unique.begin(), unique.end(), [](wchar_t c) {
        return kUniqueAlphabet.find(c) != std::wstring_view::npos;
    });
}

// Where the content of `path` lives: the path itself, or for a symbolic link or junction the
// file it finally leads to.
bool resolveLinks(std::wstring& path);

class Win32ByteReader final : public ByteReader {
  public:
    explicit Win32ByteReader(HANDLE file) : file_(file) {
        LARGE_INTEGER bytes{};
        if (GetFileSizeEx(file_, &bytes) && bytes.QuadPart > 0)
            size_ = static_cast<std::uint64_t>(bytes.QuadPart);
    }
    ~Win32ByteReader() override {
        mapped_.reset();
        CloseHandle(file_);
    }
    std::size_t read(char* buffer, std::size_t size) override {
        if (cutShort())
            return 0;
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!ReadFile(file_, buffer, want, &got, nullptr)) {
            error_ = systemReason(GetLastError());
            return 0;
        }
        return got;
    }
    bool seek(std::uint64_t offset) override {
        if (cutShort())
            return false;
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
            error_ = systemReason(ERROR_NEGATIVE_SEEK);
            return false;
        }
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file_, to, nullptr, FILE_BEGIN)) {
            error_ = systemReason(GetLastError());
            return false;
        }
        return true;
    }
    std::uint64_t size() const override { return size_; }
    const std::string& error() const override {
        return cutShort() ? MappedView::cutShortReason() : error_;
    }
    std::string_view view(std::uint64_t offset, std::size_t size) override {
        if (!mapped_)
            mapped_ = std::make_unique<MappedView>(reinterpret_cast<std::intptr_t>(file_), size_);
        return mapped_->view(offset, size);
    }

  private:
    bool cutShort() const { return mapped_ && mapped_->cutShort(); }

    HANDLE file_;
    std::uint64_t size_ = 0;
    std::string error_;
    std::unique_ptr<MappedView> mapped_;  // made at the first view
};

FileResult openExisting(const std::wstring& path, HANDLE& file) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return isMissing(error) ? FileResult::notFound() : FileResult::failure(systemReason(error));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileResult::failure("it is a directory");
    // Others may go on reading and writing; a program that holds the file without sharing
    // makes the open fail, and nothing is touched.
    file = CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return isMissing(error) ? FileResult::notFound() : FileResult::failure(systemReason(error));
    }
    return FileResult::success();
}

// The file a symbolic link or junction finally leads to, so that the link stays a link.
bool finalPath(const std::wstring& path, std::wstring& resolved) {
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length =
            GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= buffer.size())
        return false;
    buffer.resize(length);
    resolved = buffer;
    return true;
}

bool resolveLinks(std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    return finalPath(path, path);
}

// The access rights of `model` given to the file at `path`, so that a backup is never more
// open than its control file.
bool copySecurity(const std::wstring& model, const std::wstring& path) {
    constexpr SECURITY_INFORMATION kWhat = DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityW(model.c_str(), kWhat, nullptr, 0, &size);
    if (size == 0)
        return GetLastError() == ERROR_NOT_SUPPORTED;
    std::vector<unsigned char> descriptor(size);
    if (!GetFileSecurityW(model.c_str(), kWhat, descriptor.data(), size, &size))
        return false;
    return SetFileSecurityW(path.c_str(), kWhat, descriptor.data()) ||
           GetLastError() == ERROR_NOT_SUPPORTED;
}

}  // namespace

std::wstring widenAnsi(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::string narrowAnsi(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::unique_ptr<FileSystem> makeHostFileSystem(std::string currentDirectory, DriveMap drives) {
    return std::make_unique<Win32FileSystem>(std::move(currentDirectory), std::move(drives));
}

Win32Calls Win32Calls::real() {
    return {::WriteFile, ::FlushFileBuffers, ::MoveFileExW};
}

Win32FileSystem::Win32FileSystem(std::string currentDirectory, DriveMap drives, Win32Calls calls)
    : currentDirectory_(widenAnsi(currentDirectory)), drives_(std::move(drives)), calls_(calls) {}

std::wstring Win32FileSystem::hostPath(std::string_view name) const {
    const DosPath path = parseDosPath(name);
    std::wstring host;
    if (!path.drive) {
        host = currentDirectory_;
    } else if (const auto mapped = drives_.directoryOf(path.drive)) {
        host = widenAnsi(*mapped);
    } else {
        host = std::wstring(1, static_cast<wchar_t>(path.drive)) + L":";
    }
    // "X:\" becomes "X:": every component follows with its own separator.
    while (host.size() > 1 && isSeparator(host.back()))
        host.pop_back();
    bool missing = false;
    for (const std::string& part : path.components) {
        const std::wstring component = widenAnsi(part);
        std::wstring entry;
        if (!missing && part != "." && part != "..")
            entry = matchEntry(host, component);
        if (entry.empty()) {
            entry = component;
            if (part != "." && part != "..")
                missing = true;
        }
        host += L"\\" + entry;
    }
    return host;
}

bool Win32FileSystem::exists(std::string_view name) {
    const DWORD attributes = GetFileAttributesW(hostPath(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::isWritable(std::string_view name) {
    const DWORD attributes = GetFileAttributesW(hostPath(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_READONLY);
}

FileResult Win32FileSystem::readFile(std::string_view name, std::string& bytes) {
    HANDLE file = INVALID_HANDLE_VALUE;
    FileResult opened = openExisting(hostPath(name), file);
    if (!opened.ok())
        return opened;
    Win32ByteReader reader(file);
    return readRemaining(reader, bytes);
}

FileResult Win32FileSystem::openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) {
    HANDLE file = INVALID_HANDLE_VALUE;
    FileResult opened = openExisting(hostPath(name), file);
    if (opened.ok())
        reader = std::make_unique<Win32ByteReader>(file);
    return opened;
}

FileResult Win32FileSystem::replaceFile(std::string_view name, std::string_view bytes) {
    return replaceAt(hostPath(name), bytes, nullptr);
}

FileResult Win32FileSystem::replaceFileLike(std::string_view name, std::string_view bytes,
                                            std::string_view like) {
    std::wstring model = hostPath(like);
    if (!resolveLinks(model) || GetFileAttributesW(model.c_str()) == INVALID_FILE_ATTRIBUTES)
        return FileResult::failure(systemReason(GetLastError()));
    return replaceAt(hostPath(name), bytes, &model);
}

RunLockAttempt Win32FileSystem::lockRun(std::string_view name) {
    return tryRunLock(narrowAnsi(hostPath(name)));
}

void Win32FileSystem::removeLeftoverTemporaries(std::string_view name) {
    std::wstring target = hostPath(name);
    if (!resolveLinks(target))
        return;
    const std::wstring directory = parentOf(target);
    const std::wstring base = target.substr(target.find_last_of(L"\\/") + 1);
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileExW((directory + L"\\*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> leftovers;
    do {
        const bool plainFile =
            !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        if (plainFile && isTemporaryOf(entry.cFileName, base))
            leftovers.emplace_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    for (const std::wstring& leftover : leftovers)
        DeleteFileW((directory + L"\\" + leftover).c_str());
}

FileResult Win32FileSystem::replaceAt(std::wstring target, std::string_view bytes,
                                      const std::wstring* like) {
    DWORD attributes = GetFileAttributesW(target.c_str());
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (!existed && !isMissing(GetLastError()))
        return FileResult::failure(systemReason(GetLastError()));
    if (existed) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return FileResult::failure("it is a directory");
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link stays a link: its final target gets the content.
            if (!finalPath(target, target))
                return FileResult::failure(systemReason(GetLastError()));
            attributes = GetFileAttributesW(target.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return FileResult::failure(systemReason(GetLastError()));
        }
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return FileResult::failure("the file is read-only");
    }

    // The temporary file sits beside the target, so that the move is a rename on one volume.
    const std::wstring directory = parentOf(target);
    const std::wstring base = target.substr(target.find_last_of(L"\\/") + 1);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD createError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE;
         ++attempt) {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        const unsigned long long seed =
            static_cast<unsigned long long>(now.QuadPart) * 2654435761ull +
            GetCurrentProcessId() * 40503ull + static_cast<unsigned long long>(attempt);
        temporary = directory + L"\\." + base + std::wstring(kTemporaryMarker) + uniqueText(seed);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            createError = GetLastError();
            if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    if (file == INVALID_HANDLE_VALUE)
        return FileResult::failure("cannot create a temporary file: " + systemReason(createError));
    // Until the move, the temporary file goes with any way out of here, a throw included.
    struct PendingTemporary {
        const std::wstring& path;
        std::string name;
        HANDLE file;
        bool moved = false;
        ~PendingTemporary() {
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
            if (!moved)
                DeleteFileW(path.c_str());
            cleanup::forgetTemporaryFile(name.c_str());
        }
    } pending{temporary, narrowAnsi(temporary), file};
    cleanup::registerTemporaryFile(pending.name.c_str());
    auto fail = [](const char* step, DWORD error) {
        return FileResult::failure(std::string(step) + ": " + systemReason(error));
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD n = 0;
        if (!calls_.writeFile(file, bytes.data() + written, want, &n, nullptr))
            return fail("write failed", GetLastError());
        if (n == 0)
            return fail("write failed", ERROR_DISK_FULL);
        written += n;
    }
    if (!calls_.flushFileBuffers(file))
        return fail("flush failed", GetLastError());
    pending.file = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file))
        return fail("close failed", GetLastError());
    // The attributes (and for a backup the access rights) come from the model when there is one,
    // else from the file's old self.
    DWORD kept = existed ? attributes & kKeptAttributes : 0;
    if (like) {
        const DWORD modelAttributes = GetFileAttributesW(like->c_str());
        kept = modelAttributes == INVALID_FILE_ATTRIBUTES ? 0 : modelAttributes & kKeptAttributes;
        if (!copySecurity(*like, temporary))
            return fail("cannot set the access rights", GetLastError());
    }
    if (kept && !SetFileAttributesW(temporary.c_str(), kept))
        return fail("cannot keep the attributes", GetLastError());
    // One rename, replacing the old file, on disk before it returns: a reader sees the old
    // content or the new.
    if (!calls_.moveFileEx(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail("replace failed", GetLastError());
    pending.moved = true;
    return FileResult::success();
}

}  // namespace orfzelk
