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
#include <vector>

#include "common/cleanup.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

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
    explicit PosixByteReader(int fd) : fd_(fd) {}
    ~PosixByteReader() override { close(fd_); }
    std::size_t read(char* buffer, std::size_t size) override {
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
    const std::string& error() const override { return error_; }

  private:
    int fd_;
    std::string error_;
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
        host = (host == "/" ? "" : host) + "/" + entry;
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
    bytes.clear();
    std::string block(kReadBlock, '\0');
    while (const std::size_t n = reader.read(block.data(), block.size()))
        bytes.append(block, 0, n);
    if (!reader.error().empty())
        return FileResult::failure(reader.error());
    return FileResult::success();
}

FileResult PosixFileSystem::openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) {
    int fd = -1;
    FileResult opened = openExisting(hostPath(name), fd);
    if (opened.ok())
        reader = std::make_unique<PosixByteReader>(fd);
    return opened;
}

FileResult PosixFileSystem::replaceFile(std::string_view name, std::string_view bytes) {
    std::string target = hostPath(name);
    struct stat info {};
    const bool existed = stat(target.c_str(), &info) == 0;
    if (existed) {
        // A link stays a link: its final target gets the content.
        struct stat linkInfo {};
        if (lstat(target.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
            char resolved[PATH_MAX];
            if (!realpath(target.c_str(), resolved))
                return FileResult::failure(systemReason(errno));
            target = resolved;
        }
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

    std::string temporary =
        directory + "/." + target.substr(target.find_last_of('/') + 1) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return FileResult::failure("cannot create a temporary file: " + systemReason(errno));
    cleanup::registerTemporaryFile(temporary.c_str());
    bool fdOpen = true;
    auto fail = [&](const char* step, int error) {
        if (fdOpen)
            close(fd);
        unlink(temporary.c_str());
        cleanup::forgetTemporaryFile(temporary.c_str());
        return FileResult::failure(std::string(step) + ": " + systemReason(error));
    };

    mode_t mode = 0;
    if (existed) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0)
        return fail("cannot set the permissions", errno);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = calls_.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("write failed", n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    if (calls_.fsync(fd) != 0)
        return fail("sync failed", errno);
    fdOpen = false;
    if (close(fd) != 0)
        return fail("close failed", errno);
    if (calls_.rename(temporary.c_str(), target.c_str()) != 0)
        return fail("rename failed", errno);
    cleanup::forgetTemporaryFile(temporary.c_str());
    if (const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return FileResult::success();
}

}  // namespace orfzelk
