#include "common/file_system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "common/cleanup.h"
#include "common/file_system.h"

namespace orfzelk {
namespace {

constexpr int kMaxLinkHops = 40;
// Looks at a file to be read before it gives up on a name that keeps changing under the open.
constexpr int kOpenAttempts = 3;

// The errors that read the same on every host; the others keep the system's text.
constexpr struct {
    int error;
    FileFault fault;
} kFaults[] = {
    {ENOENT, FileFault::missing},     {ENOTDIR, FileFault::missing},
    {EISDIR, FileFault::directory},   {EACCES, FileFault::accessDenied},
    {EPERM, FileFault::accessDenied}, {ENOSPC, FileFault::diskFull},
    {EDQUOT, FileFault::diskFull},    {ETXTBSY, FileFault::inUse},
};

// ENOTDIR maps to missing like ENOENT: for "a/b" where "a" is a plain file, "b" is simply not
// there. An errno outside the table, such as EROFS, becomes `other` and keeps the text of
// strerror().
FileFault faultOf(int error) {
    for (const auto& known : kFaults) {
        if (known.error == error)
            return known.fault;
    }
    return FileFault::other;
}

}  // namespace

// Takes the error as a value, so callers must pass errno before another call can overwrite it.
FileResult hostFailure(int error) {
    return faultResult(faultOf(error), std::strerror(error));
}

namespace {

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The last component of a path; "." for one that ends in a slash, which names a directory.
std::string baseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return path;
    return slash + 1 == path.size() ? "." : path.substr(slash + 1);
}

std::string joined(const std::string& directory, const std::string& name) {
    if (directory == "/")
        return "/" + name;
    return directory + "/" + name;
}

bool hasWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

FileResult notRegularFault(mode_t mode) {
    return faultResult(S_ISDIR(mode) ? FileFault::directory : FileFault::notRegular);
}

std::uint64_t sizeOf(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// A directory held only to name entries inside it: no right to read it is needed.
#ifdef O_PATH
constexpr int kHeldDirectory = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kHeldDirectory = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A descriptor closed with its owner.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

class PosixByteReader final : public MappedFileReader {
  public:
    explicit PosixByteReader(int fd) : MappedFileReader(fd, sizeOf(fd)), fd_(fd) {}
    ~PosixByteReader() override {
        // The base class would drop its mapping only after this destructor has run, when the
        // descriptor is already closed.
        releaseViews();
        close(fd_);
    }

  private:
    std::size_t readHost(char* buffer, std::size_t size) override {
        // A read broken off by a signal is repeated. The 0 of a real failure looks like the end of
        // the file, and only the reason stored by fail() tells them apart.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno == EINTR)
                continue;
            fail(hostFailure(errno).reason);
            return 0;
        }
    }
    bool seekHost(std::uint64_t offset) override {
        // Checked before the cast, as a larger offset would turn negative; with a 64-bit off_t
        // that begins at 2^63.
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            fail(hostFailure(EINVAL).reason);
            return false;
        }
        if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
            fail(hostFailure(errno).reason);
            return false;
        }
        return true;
    }

    int fd_;
};

// The temporary file of one replace, made in the target's held directory: removed unless it was
// renamed onto the target, however the replace ends (an exception included).
class PosixNewFile final : public NewFile {
  public:
    PosixNewFile(Descriptor directory, std::string name, std::string target, std::string path,
                 int fd, const PosixCalls& calls)
        : directory_(std::move(directory)),
          name_(std::move(name)),
          target_(std::move(target)),
          path_(std::move(path)),
          fd_(fd),
          calls_(calls) {
        cleanup::registerTemporaryFile(path_.c_str());
    }
    ~PosixNewFile() override {
        if (fd_ >= 0)
            ::close(fd_);
        if (present_)
            unlinkat(directory_.get(), name_.c_str(), 0);
        cleanup::forgetTemporaryFile(path_.c_str());
    }
    PosixNewFile(const PosixNewFile&) = delete;
    PosixNewFile& operator=(const PosixNewFile&) = delete;

    // The owner first: a change of owner may clear set-id bits that the mode then puts back.
    FileResult takeModeOf(const struct stat* model) {
        mode_t mode = 0;
        if (model) {
            mode = model->st_mode & 07777;
            if (geteuid() == 0 && fchown(fd_, model->st_uid, model->st_gid) != 0)
                return stepFailed("cannot set the owner", hostFailure(errno));
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        if (fchmod(fd_, mode) != 0)
            return stepFailed("cannot set the permissions", hostFailure(errno));
        return FileResult::success();
    }

    FileResult write(std::string_view bytes) override {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = calls_.write(fd_, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return hostFailure(n < 0 ? errno : ENOSPC);
            written += static_cast<std::size_t>(n);
        }
        return FileResult::success();
    }
    FileResult sync() override {
        return calls_.fsync(fd_) == 0 ? FileResult::success() : hostFailure(errno);
    }
    FileResult close() override {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? FileResult::success() : hostFailure(errno);
    }
    FileResult moveOnto() override {
        if (calls_.renameat(directory_.get(), name_.c_str(), directory_.get(), target_.c_str()) !=
            0)
            return hostFailure(errno);
        present_ = false;
        return FileResult::success();
    }

  private:
    Descriptor directory_;
    std::string name_;    // in the directory
    std::string target_;  // in the directory
    std::string path_;    // for the clean-up of a killed run
    int fd_;
    // Refers to the table inside PosixHost, so the host must outlive each new file it hands out.
    const PosixCalls& calls_;
    bool present_ = true;
};

// A target found by following its links: the directory it lives in, held by a descriptor, its
// name there, and what fstatat showed of it when it was found.
class PosixTarget final : public HostTarget {
  public:
    PosixTarget(Descriptor directory, std::string directoryPath, std::string name,
                const struct stat* info, int statError, const PosixCalls& calls)
        : directory_(std::move(directory)),
          directoryPath_(std::move(directoryPath)),
          name_(std::move(name)),
          path_(joined(directoryPath_, name_)),
          calls_(calls) {
        if (!info) {
            entry_.failure = hostFailure(statError);
            entry_.kind =
                entry_.failure.missing() ? HostEntry::Kind::missing : HostEntry::Kind::failed;
            return;
        }
        info_ = *info;
        if (S_ISDIR(info_.st_mode))
            entry_.kind = HostEntry::Kind::directory;
        else if (S_ISLNK(info_.st_mode))
            entry_.kind = HostEntry::Kind::link;
        else
            entry_.kind = HostEntry::Kind::file;
        entry_.readOnly =
            !hasWriteBit(info_.st_mode) || faccessat(directory_.get(), name_.c_str(), W_OK, 0) != 0;
    }

    const std::string& path() const override { return path_; }
    const HostEntry& entry() const override { return entry_; }
    const struct stat& info() const { return info_; }

    FileResult mayCreateBeside() override {
        struct stat info {};
        if (fstat(directory_.get(), &info) != 0)
            return hostFailure(errno);
        if (!hasWriteBit(info.st_mode) || faccessat(directory_.get(), ".", W_OK, 0) != 0)
            return faultResult(FileFault::readOnlyDirectory);
        return FileResult::success();
    }
    FileResult openReader(std::unique_ptr<ByteReader>& reader) override {
        // Without waiting for a writer, should a fifo have taken the name meanwhile.
        const int fd = openat(directory_.get(), name_.c_str(),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return hostFailure(errno);
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return faultResult(S_ISDIR(info.st_mode) ? FileFault::directory : FileFault::other,
                               "it is not a plain file");
        }
        reader = std::make_unique<PosixByteReader>(fd);
        return FileResult::success();
    }
    std::unique_ptr<NewFile> createBeside(const std::string& name, const HostTarget* model, bool,
                                          bool& taken, FileResult& why) override {
        Descriptor directory(fcntl(directory_.get(), F_DUPFD_CLOEXEC, 0));
        if (!directory.valid()) {
            why = hostFailure(errno);
            return nullptr;
        }
        const int fd = openat(directory_.get(), name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            taken = errno == EEXIST;
            why = hostFailure(errno);
            return nullptr;
        }
        auto file = std::make_unique<PosixNewFile>(std::move(directory), name, name_,
                                                   joined(directoryPath_, name), fd, calls_);
        // Only this host makes targets for it.
        const auto* like = static_cast<const PosixTarget*>(model);
        why = file->takeModeOf(like ? &like->info() : nullptr);
        if (!why.ok())
            return nullptr;
        return file;
    }
    std::vector<std::string> plainFilesBeside() override {
        std::vector<std::string> names;
        const int fd = openat(directory_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return names;
        DIR* dir = fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return names;
        }
        while (const dirent* entry = readdir(dir)) {
            struct stat info {};
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        return names;
    }
    FileResult append(std::string_view bytes) override {
        if (entry_.kind == HostEntry::Kind::file && !S_ISREG(info_.st_mode))
            return faultResult(FileFault::notRegular);
        // Without waiting for a reader, should a fifo have taken the name meanwhile.
        const int fd = openat(
            directory_.get(), name_.c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd < 0) {
            if (errno == ELOOP)
                return faultResult(FileFault::link);
            return errno == ENXIO ? faultResult(FileFault::notRegular) : hostFailure(errno);
        }
        const Descriptor file(fd);
        struct stat info {};
        if (fstat(fd, &info) != 0)
            return hostFailure(errno);
        if (!S_ISREG(info.st_mode))
            return faultResult(FileFault::notRegular);
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return hostFailure(n < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return FileResult::success();
    }
    void removeBeside(const std::string& name) override {
        unlinkat(directory_.get(), name.c_str(), 0);
    }
    void syncDirectory() override {
        if (const int fd = openat(directory_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            fd >= 0) {
            fsync(fd);
            ::close(fd);
        }
    }

  private:
    Descriptor directory_;
    std::string directoryPath_;
    std::string name_;
    std::string path_;
    const PosixCalls& calls_;
    HostEntry entry_;
    struct stat info_ {};
};

// Where a path leads: the directory of the entry reached, held, the entry's name there and what
// fstatat showed of it (statError when it could not be looked at).
struct Reached {
    Descriptor directory;
    std::string directoryPath;
    std::string name;
    struct stat info {};
    int statError = 0;
    bool foreign = false;  // stopped at a link to a file of another owner
};

// Each directory on the way is opened once, and each entry looked at once, inside the directory
// held: what a link leads to is checked on the very entry that a read or a replace then opens
// there, however the links on the way change meanwhile. With `followLinks`, the links of the
// last component are followed, each only to a file of the link's own owner.
FileResult reach(const std::string& start, bool followLinks, Reached& reached) {
    reached.directoryPath = parentOf(start);
    reached.name = baseOf(start);
    reached.directory = Descriptor(open(reached.directoryPath.c_str(), kHeldDirectory));
    if (!reached.directory.valid())
        return hostFailure(errno);
    struct stat& info = reached.info;
    int& statError = reached.statError;
    statError =
        fstatat(reached.directory.get(), reached.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
            ? 0
            : errno;
    for (int hop = 0; followLinks && statError == 0 && S_ISLNK(info.st_mode); ++hop) {
        if (hop == kMaxLinkHops)
            return hostFailure(ELOOP);
        std::string text(PATH_MAX, '\0');
        const ssize_t n =
            readlinkat(reached.directory.get(), reached.name.c_str(), text.data(), text.size());
        if (n <= 0)
            return hostFailure(n < 0 ? errno : ENOENT);
        text.resize(static_cast<std::size_t>(n));
        // A relative text names a place from the link's own directory, the one held.
        const std::string textDirectory = parentOf(text);
        Descriptor next(openat(reached.directory.get(), textDirectory.c_str(), kHeldDirectory));
        if (!next.valid())
            return hostFailure(errno);
        std::string nextName = baseOf(text);
        struct stat leads {};
        const int leadsError =
            fstatat(next.get(), nextName.c_str(), &leads, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
        // As the kernel's protected links: a link leads only to a file of its own owner; a file
        // yet to be made would be this process's.
        const uid_t owner = leadsError == 0 ? leads.st_uid : geteuid();
        if (owner != info.st_uid) {
            reached.foreign = true;
            return faultResult(FileFault::foreignLink);
        }
        if (text.front() == '/')
            reached.directoryPath = textDirectory;
        else if (textDirectory != ".")
            reached.directoryPath = joined(reached.directoryPath, textDirectory);
        reached.directory = std::move(next);
        reached.name = std::move(nextName);
        info = leads;
        statError = leadsError;
    }
    return FileResult::success();
}

}  // namespace

FileResult openReached(const std::string& path, bool followLinks, int flags, mode_t mode, int& fd) {
    fd = -1;
    Reached reached;
    if (FileResult found = reach(path, followLinks, reached); !found.ok())
        return found;
    fd =
        openat(reached.directory.get(), reached.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0)
        return FileResult::success();
    const int error = errno;
    FileResult failed = hostFailure(error);
    errno = error;  // for the caller, who may tell one error apart
    return failed;
}

void unlinkReached(const std::string& path) {
    Reached reached;
    if (reach(path, false, reached).ok())
        unlinkat(reached.directory.get(), reached.name.c_str(), 0);
}

FileResult moveReached(const std::string& from, const std::string& to, bool& taken) {
    taken = false;
    Reached source;
    Reached target;
    if (FileResult found = reach(from, false, source); !found.ok())
        return found;
    if (FileResult found = reach(to, false, target); !found.ok())
        return found;
    // A link never replaces a name that exists: the new name is taken exclusively.
    if (linkat(source.directory.get(), source.name.c_str(), target.directory.get(),
               target.name.c_str(), 0) == 0) {
        unlinkat(source.directory.get(), source.name.c_str(), 0);
        return FileResult::success();
    }
    int error = errno;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // A file system without hard links (a DOS one, as a netmail directory may lie on) may
    // still rename without replacing.
    if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
        if (renameat2(source.directory.get(), source.name.c_str(), target.directory.get(),
                      target.name.c_str(), RENAME_NOREPLACE) == 0)
            return FileResult::success();
        error = errno;
    }
#endif
    taken = error == EEXIST;
    return hostFailure(error);
}

namespace {

class PosixHost final : public HostFiles {
  public:
    explicit PosixHost(PosixCalls calls) : calls_(calls) {}

    char separator() const override { return '/'; }
    std::string driveRoot(char) const override { return "/"; }
    std::string hostName(std::string_view name) const override { return std::string(name); }
    bool hasExactEntry(const std::string& path) override {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0;
    }
    std::vector<std::string> entries(const std::string& directory, bool plainOnly) override {
        std::vector<std::string> names;
        DIR* dir = opendir(directory.c_str());
        if (!dir)
            return names;
        while (const dirent* entry = readdir(dir)) {
            struct stat info {};
            if (!plainOnly ||
                (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISREG(info.st_mode)))
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        return names;
    }
    HostEntry inspect(const std::string& path, bool followLinks) override {
        HostEntry entry;
        Reached reached;
        FileResult found = reach(path, followLinks, reached);
        if (found.ok() && reached.statError != 0)
            found = hostFailure(reached.statError);
        if (!found.ok()) {
            entry.failure = std::move(found);
            // What a link of another owner leads to is not looked at.
            if (reached.foreign)
                entry.kind = HostEntry::Kind::foreignLink;
            else
                entry.kind =
                    entry.failure.missing() ? HostEntry::Kind::missing : HostEntry::Kind::failed;
            return entry;
        }
        const struct stat& info = reached.info;
        if (S_ISDIR(info.st_mode))
            entry.kind = HostEntry::Kind::directory;
        else if (S_ISLNK(info.st_mode))
            entry.kind = HostEntry::Kind::link;
        else
            entry.kind = HostEntry::Kind::file;
        entry.special = entry.kind == HostEntry::Kind::file && !S_ISREG(info.st_mode);
        // Writable for this process, and not marked read-only: with no write bit at all a file
        // counts as read-only even for a user whom the permissions would not stop.
        entry.readOnly = !hasWriteBit(info.st_mode) ||
                         faccessat(reached.directory.get(), reached.name.c_str(), W_OK, 0) != 0;
        return entry;
    }
    FileResult find(const std::string& start, bool followLinks,
                    std::unique_ptr<HostTarget>& target) override {
        Reached reached;
        if (FileResult found = reach(start, followLinks, reached); !found.ok())
            return found;
        target = std::make_unique<PosixTarget>(
            std::move(reached.directory), std::move(reached.directoryPath), std::move(reached.name),
            reached.statError == 0 ? &reached.info : nullptr, reached.statError, calls_);
        return FileResult::success();
    }
    // Only a regular file is read: a fifo waits for a writer, and a device's reads may never
    // end. The entry reached tells first, so that no device is opened at all; what was opened
    // tells again, and must be that very entry: a name changed in between is looked at anew.
    // The open itself never waits.
    FileResult openReader(const std::string& path, std::unique_ptr<ByteReader>& reader) override {
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            Reached reached;
            if (FileResult found = reach(path, true, reached); !found.ok())
                return found;
            if (reached.statError != 0)
                return hostFailure(reached.statError);
            if (!S_ISREG(reached.info.st_mode))
                return notRegularFault(reached.info.st_mode);
            Descriptor file(openat(reached.directory.get(), reached.name.c_str(),
                                   O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
            if (!file.valid()) {
                if (errno == ELOOP)  // a link took the name meanwhile
                    continue;
                return hostFailure(errno);
            }
            struct stat info {};
            if (fstat(file.get(), &info) != 0)
                return hostFailure(errno);
            if (info.st_dev != reached.info.st_dev || info.st_ino != reached.info.st_ino)
                continue;
            if (!S_ISREG(info.st_mode))
                return notRegularFault(info.st_mode);
            // A regular file's reads do not wait anyway; without the flag none ever returns early.
            if (const int flags = fcntl(file.get(), F_GETFL); flags >= 0)
                fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
            reader = boundedBySizeAtOpen(std::make_unique<PosixByteReader>(file.release()));
            return FileResult::success();
        }
        return FileResult::changedMeanwhile();
    }
    std::optional<std::string> existingSpelling(const std::string& path) override {
        char* real = realpath(path.c_str(), nullptr);
        if (!real)
            return std::nullopt;
        std::string spelled(real);
        std::free(real);
        return spelled;
    }

  private:
    PosixCalls calls_;
};

}  // namespace

std::string hostEnvironment(const char* name) {
    // getenv() returns null for an unset variable, from which a std::string must not be built;
    // unset and empty look the same to the caller.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::unique_ptr<FileSystem> makeHostFileSystem(const std::string& currentDirectory,
                                               DriveMap drives) {
    return std::make_unique<PosixFileSystem>(currentDirectory, std::move(drives));
}

PosixCalls PosixCalls::real() {
    return {::write, ::fsync, ::renameat};
}

PosixFileSystem::PosixFileSystem(std::string currentDirectory, DriveMap drives, PosixCalls calls)
    : SharedFileSystem(std::make_unique<PosixHost>(calls), std::move(currentDirectory),
                       std::move(drives)) {}

}  // namespace orfzelk
