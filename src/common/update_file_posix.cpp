/*
 * Opens, locks, reads, writes and syncs files in place through POSIX descriptors, and makes,
 * moves, lists and removes files by name. A name is first resolved through names_, then one of the
 * Reached helpers acts on the result. A successful open hands its descriptor to a PosixUpdateFile,
 * which closes it at its end. Reads and writes carry their own offsets, so the file object keeps
 * no position between calls. System errors go back as hostFailure of errno, which has to be taken
 * before another call changes it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "common/file_system_posix.h"
#include "common/update_file.h"

namespace orfzelk {
namespace {

// True when the whole range stays within off_t. The length is compared with what is left above the
// offset, because offset + length could wrap: if the largest offset were 1000, offset 990 would
// take a length of 10 but not 11.
bool fitsOffset(std::uint64_t offset, std::uint64_t length) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    return offset <= kMax && length <= kMax - offset;
}

// Where the system has them, locks of the open file (F_OFD_SETLK): two opens exclude each other
// even in one process, and closing another descriptor of the file keeps the lock. They and the
// process locks that the tosser and the editor take (F_SETLK) exclude each other.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
#else
// A lock of the process, which keeps out other processes.
constexpr int kSetLock = F_SETLK;
#endif

class PosixUpdateFile final : public UpdateFile {
  public:
    // Takes over the descriptor. Copying is deleted because two owners would close it twice.
    explicit PosixUpdateFile(int fd) : fd_(fd) {}
    ~PosixUpdateFile() override { ::close(fd_); }
    PosixUpdateFile(const PosixUpdateFile&) = delete;
    PosixUpdateFile& operator=(const PosixUpdateFile&) = delete;

    FileResult size(std::uint64_t& bytes) override {
        struct stat info {};
        if (fstat(fd_, &info) != 0)
            return hostFailure(errno);
        bytes = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
        return FileResult::success();
    }
    FileResult readAt(std::uint64_t offset, std::size_t count, std::string& bytes) override {
        bytes.assign(count, '\0');
        if (!fitsOffset(offset, count))
            return hostFailure(EINVAL);
        std::size_t got = 0;
        // pread may give less than asked, so the loop runs until the count is reached or the file
        // ends. A request for 128 bytes at offset 100 of a 150-byte file can get 50, then 0, and
        // the resize cuts the buffer to 50.
        while (got < count) {
            const ssize_t n =
                pread(fd_, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
            // A signal that came before any byte was read is no failure: the same request is made
            // again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return hostFailure(errno);
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return FileResult::success();
    }
    FileResult writeAt(std::uint64_t offset, std::string_view bytes) override {
        if (!fitsOffset(offset, bytes.size()))
            return hostFailure(EFBIG);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = pwrite(fd_, bytes.data() + written, bytes.size() - written,
                                     static_cast<off_t>(offset + written));
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing sets no errno, so it is told as a full disk; trying again
            // could loop without end.
            if (n <= 0)
                return hostFailure(n < 0 ? errno : ENOSPC);
            written += static_cast<std::size_t>(n);
        }
        return FileResult::success();
    }
    FileResult sync() override {
        return fsync(fd_) == 0 ? FileResult::success() : hostFailure(errno);
    }
    RangeLock tryLockRange(std::uint64_t offset, std::uint64_t length, FileResult& why) override {
        if (!fitsOffset(offset, length)) {
            why = hostFailure(EINVAL);
            return RangeLock::failed;
        }
        struct flock range = rangeOf(F_WRLCK, offset, length);
        int result = 0;
        do {
            result = fcntl(fd_, kSetLock, &range);
        } while (result != 0 && errno == EINTR);
        if (result == 0)
            return RangeLock::held;
        // Either error may mean that another lock stands in the way. `why` is left untouched then,
        // as it is for a lock that is held.
        if (errno == EACCES || errno == EAGAIN)
            return RangeLock::busy;
        why = hostFailure(errno);
        return RangeLock::failed;
    }
    void unlockRange(std::uint64_t offset, std::uint64_t length) override {
        struct flock range = rangeOf(F_UNLCK, offset, length);
        fcntl(fd_, kSetLock, &range);
    }

  private:
    static struct flock rangeOf(short type, std::uint64_t offset, std::uint64_t length) {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = static_cast<off_t>(offset);
        // fcntl takes a length of 0 as everything from the offset on, however far the file grows.
        range.l_len = static_cast<off_t>(length);
        range.l_pid = 0;  // the open file's locks need 0 here
        return range;
    }

    int fd_;
};

class PosixUpdateFiles final : public UpdateFiles {
  public:
    PosixUpdateFiles(std::string currentDirectory, DriveMap drives)
        : names_(std::move(currentDirectory), std::move(drives)) {}

    // Every open takes the walk of the reads and the replace: the directory held, the entry
    // named inside it, and a link followed only to a file of the link's own owner.
    FileResult openExisting(std::string_view name, std::unique_ptr<UpdateFile>& file) override {
        // A fifo or a device is never opened for writing: the open itself does not wait.
        int fd = -1;
        if (FileResult opened =
                openReached(names_.resolve(name), true, O_RDWR | O_NOCTTY | O_NONBLOCK, 0, fd);
            !opened.ok())
            return opened;
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const bool directory = S_ISDIR(info.st_mode);
            ::close(fd);
            return directory ? faultResult(FileFault::directory) : FileResult::notRegular();
        }
        // O_NONBLOCK was needed for the open alone, so it is taken off again while the other flags
        // stay.
        if (const int flags = fcntl(fd, F_GETFL); flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        // From here the file object owns the descriptor; the refusal above has to close it by
        // itself.
        file = std::make_unique<PosixUpdateFile>(fd);
        return FileResult::success();
    }
    FileResult createNew(std::string_view name, std::unique_ptr<UpdateFile>& file,
                         bool& taken) override {
        int fd = -1;
        // O_EXCL makes the check for the name and the making of the file one step, so two programs
        // can't both make it. The umask narrows the mode 0666.
        const FileResult made =
            openReached(names_.resolve(name), false, O_RDWR | O_CREAT | O_EXCL, 0666, fd);
        // A name in use gives taken = true along with the result of the failed open. errno is read
        // as the open left it, so no other call may be put in between.
        taken = fd < 0 && errno == EEXIST;
        if (fd < 0) {
            return errno == EACCES || errno == EROFS ? faultResult(FileFault::readOnlyDirectory)
                                                     : made;
        }
        file = std::make_unique<PosixUpdateFile>(fd);
        return FileResult::success();
    }
    FileResult moveNew(std::string_view from, std::string_view to, bool& taken) override {
        return moveReached(names_.resolve(from), names_.resolve(to), taken);
    }
    FileResult listFiles(std::string_view directory, std::vector<std::string>& names) override {
        names.clear();
        int fd = -1;
        if (FileResult opened =
                openReached(names_.resolve(directory), true, O_RDONLY | O_DIRECTORY, 0, fd);
            !opened.ok())
            return opened;
        // On success the stream owns fd and closedir closes it; fd is closed by hand only when
        // fdopendir fails.
        DIR* dir = fdopendir(fd);
        if (!dir) {
            const int error = errno;
            ::close(fd);
            return hostFailure(error);
        }
        while (const dirent* entry = readdir(dir)) {
            struct stat info {};
            // The entry itself is examined, not what it leads to: a symbolic link is left out even
            // when its target is a regular file.
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        return FileResult::success();
    }
    void removeMade(std::string_view name) override { unlinkReached(names_.resolve(name)); }
    void syncDirectory(std::string_view directory) override {
        int fd = -1;
        if (openReached(names_.resolve(directory), true, O_RDONLY | O_DIRECTORY, 0, fd).ok()) {
            // A directory's entries are synced through its own descriptor; syncing a file does not
            // promise that its name is on the disk.
            fsync(fd);
            ::close(fd);
        }
    }

  private:
    PosixFileSystem names_;  // resolves the names only
};

}  // namespace

std::unique_ptr<UpdateFiles> makeHostUpdateFiles(const std::string& currentDirectory,
                                                 DriveMap drives) {
    return std::make_unique<PosixUpdateFiles>(currentDirectory, std::move(drives));
}

}  // namespace orfzelk
