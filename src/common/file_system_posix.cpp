#include "common/file_system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "common/cleanup.h"
#include "common/mapped_view.h"
#include "common/text.h"

namespace orfzelk {
namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

// The entry of `directory` named `name`: the exact spelling when it exists, else the first entry
// (in byte order) whose name matches ignoring ASCII case. Empty when there is none.
std::string matchEntry(const std::string& directory, const std::string& name) {
    struct stat info {};
    if (lstat((directory + "/" + name).c_str(), &info) == 0)
        return name;
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return {};
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir)) {
        if (equalsIgnoreCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    closedir(dir);
    if (matches.empty())
        return {};
    return *std::min_element(matches.begin(), matches.end());
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool hasWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Writable for this process, and not marked read-only: with no write bit at all a file counts as
// read-only even for a user whom the permissions would not stop.
bool mayWrite(const std::string& path, const struct stat& info) {
    return hasWriteBit(info.st_mode) && access(path.c_str(), W_OK) == 0;
}

class PosixByteReader final : public ByteReader {
  public:
    explicit PosixByteReader(int fd) : fd_(fd) {
        struct stat info {};
        if (fstat(fd_, &info) == 0 && info.st_size > 0)
            size_ = static_cast<std::uint64_t>(info.st_size);
    }
    ~PosixByteReader() override {
        mapped_.reset();
        close(fd_);
    }
    std::size_t read(char* buffer, std::size_t size) override {
        if (cutShort())
            return 0;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno == EINTR)
                continue;
            error_ = systemReason(errno);
            return 0;
        }
    }
    bool seek(std::uint64_t offset) override {
        if (cutShort())
            return false;
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            error_ = systemReason(EINVAL);
            return false;
        }
        if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
            error_ = systemReason(errno);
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
            mapped_ = std::make_unique<MappedView>(fd_, size_);
        return mapped_->view(offset, size);
    }

  private:
    bool cutShort() const { return mapped_ && mapped_->cutShort(); }

    int fd_;
    std::uint64_t size_ = 0;
    std::string error_;
    std::unique_ptr<MappedView> mapped_;  // made at the first view
};

FileResult openExisting(const std::string& path, int& fd) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? FileResult::notFound() : FileResult::failure(systemReason(errno));
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return FileResult::failure(systemReason(EISDIR));
    }
    return FileResult::success();
}

// A replace writes its new content to ".<name>.orfzelk-XXXXXX" beside the file and renames
// it into place; a run killed before the rename leaves that file behind.
constexpr std::string_view kTemporaryMarker = ".orfzelk-";
constexpr std::size_t kTemporaryUniqueLength = 6;  // the XXXXXX that mkstemp fills
constexpr int kMaxLinkHops = 40;

std::string temporaryTemplate(const std::string& directory, const std::string& base) {
    return directory + "/." + base + std::string(kTemporaryMarker) +
           std::string(kTemporaryUniqueLength, 'X');
}

bool isTemporaryOf(std::string_view entry, std::string_view base) {
    const std::size_t prefix = 1 + base.size() + kTemporaryMarker.size();
    if (entry.size() != prefix + kTemporaryUniqueLength || entry[0] != '.')
        return false;
    if (!equalsIgnoreCase(entry.substr(1, base.size()), base) ||
        entry.substr(1 + base.size(), kTemporaryMarker.size()) != kTemporaryMarker)
        return false;
    const std::string_view unique = entry.substr(prefix);
    return std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Where the content of `path` lives: the path itself, or for a symbolic link its final target,
// also when that target does not exist yet.
FileResult finalTarget(std::string path, std::string& target) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return FileResult::success();
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n <= 0)
            return FileResult::failure(systemReason(n < 0 ? errno : ENOENT));
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : parentOf(path).append("/").append(link);
    }
    return FileResult::failure(systemReason(ELOOP));
}

// The temporary file of one replace: removed unless it was renamed into place, however the
// replace ends (an exception included).
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {
        fd_ = mkstemp(path_.data());
        present_ = fd_ >= 0;
        if (present_)
            cleanup::registerTemporaryFile(path_.c_str());
    }
    ~TemporaryFile() {
        closeFile();
        if (present_) {
            unlink(path_.c_str());
            cleanup::forgetTemporaryFile(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return present_; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int closeFile() {
        if (fd_ < 0)
            return 0;
        const int result = close(fd_);
        fd_ = -1;
        return result;
    }
    // The file now has the name of its target: nothing is left to remove.
    void renamed() {
        present_ = false;
        cleanup::forgetTemporaryFile(path_.c_str());
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool present_ = false;
};

FileResult failedStep(const char* step, int error) {
    return FileResult::failure(std::string(step) + ": " + systemReason(error));
}

// The atomic replace of the file at `path`. Its permission bits, and when the program runs as
// root its owner and group, come from `model` when given, else from the file's old self; a new
// file gets the defaults of the process.
FileResult replaceAt(const std::string& path, std::string_view bytes, const struct stat* model,
                     const PosixCalls& calls) {
    std::string target;
    if (FileResult resolved = finalTarget(path, target); !resolved.ok())
        return resolved;
    struct stat info {};
    const bool existed = stat(target.c_str(), &info) == 0;
    if (existed) {
        if (S_ISDIR(info.st_mode))
            return FileResult::failure(systemReason(EISDIR));
        if (!mayWrite(target, info))
            return FileResult::failure("the file is read-only");
    }
    const std::string directory = parentOf(target);
    struct stat dirInfo {};
    if (stat(directory.c_str(), &dirInfo) != 0)
        return FileResult::failure(systemReason(errno));
    if (!mayWrite(directory, dirInfo))
        return FileResult::failure("the directory is read-only");

    TemporaryFile temporary(
        temporaryTemplate(directory, target.substr(target.find_last_of('/') + 1)));
    if (!temporary.created())
        return failedStep("cannot create a temporary file", errno);

    const struct stat* like = model ? model : existed ? &info : nullptr;
    mode_t mode = 0;
    if (like) {
        mode = like->st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // The owner first: a change of owner may clear set-id bits that the mode then puts back.
    if (like && geteuid() == 0 && fchown(temporary.fd(), like->st_uid, like->st_gid) != 0)
        return failedStep("cannot set the owner", errno);
    if (fchmod(temporary.fd(), mode) != 0)
        return failedStep("cannot set the permissions", errno);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            calls.write(temporary.fd(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failedStep("write failed", n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    if (calls.fsync(temporary.fd()) != 0)
        return failedStep("sync failed", errno);
    if (temporary.closeFile() != 0)
        return failedStep("close failed", errno);
    if (calls.rename(temporary.path().c_str(), target.c_str()) != 0)
        return failedStep("rename failed", errno);
    temporary.renamed();
    if (const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return FileResult::success();
}

}  // namespace

std::unique_ptr<FileSystem> makeHostFileSystem(std::string currentDirectory, DriveMap drives) {
    return std::make_unique<PosixFileSystem>(std::move(currentDirectory), std::move(drives));
}

PosixCalls PosixCalls::real() {
    return {::write, ::fsync, ::rename};
}

PosixFileSystem::PosixFileSystem(std::string currentDirectory, DriveMap drives, PosixCalls calls)
    : currentDirectory_(std::move(currentDirectory)), drives_(std::move(drives)), calls_(calls) {}

std::string PosixFileSystem::hostPath(std::string_view name) const {
    const DosPath path = parseDosPath(name);
    std::string host =
        path.drive ? drives_.directoryOf(path.drive).value_or("/") : currentDirectory_;
    if (host.size() > 1 && host.back() == '/')
        host.pop_back();
    bool missing = false;
    for (const std::string& component : path.components) {
        std::string entry;
        if (!missing && component != "." && component != "..")
            entry = matchEntry(host, component);
        if (entry.empty()) {
            entry = component;
            if (component != "." && component != "..")
                missing = true;
        }
        if (host == "/")
            host.clear();
        host.append("/").append(entry);
    }
    return host;
}

bool PosixFileSystem::exists(std::string_view name) {
    struct stat info {};
    return stat(hostPath(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool PosixFileSystem::isWritable(std::string_view name) {
    const std::string path = hostPath(name);
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && mayWrite(path, info);
}

FileResult PosixFileSystem::readFile(std::string_view name, std::string& bytes) {
    int fd = -1;
    FileResult opened = openExisting(hostPath(name), fd);
    if (!opened.ok())
        return opened;
    PosixByteReader reader(fd);
    return readRemaining(reader, bytes);
}

FileResult PosixFileSystem::openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) {
    int fd = -1;
    FileResult opened = openExisting(hostPath(name), fd);
    if (opened.ok())
        reader = std::make_unique<PosixByteReader>(fd);
    return opened;
}

FileResult PosixFileSystem::replaceFile(std::string_view name, std::string_view bytes) {
    return replaceAt(hostPath(name), bytes, nullptr, calls_);
}

FileResult PosixFileSystem::replaceFileLike(std::string_view name, std::string_view bytes,
                                            std::string_view like) {
    struct stat model {};
    if (stat(hostPath(like).c_str(), &model) != 0)
        return FileResult::failure(systemReason(errno));
    return replaceAt(hostPath(name), bytes, &model, calls_);
}

RunLockAttempt PosixFileSystem::lockRun(std::string_view name) {
    return tryRunLock(hostPath(name));
}

void PosixFileSystem::removeLeftoverTemporaries(std::string_view name) {
    std::string target;
    if (!finalTarget(hostPath(name), target).ok())
        return;
    const std::string directory = parentOf(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir)) {
        if (isTemporaryOf(entry->d_name, base))
            leftovers.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& leftover : leftovers) {
        const std::string path = std::string(directory).append("/").append(leftover);
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(path.c_str());
    }
}

}  // namespace orfzelk
