#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "common/file_system_posix.h"
#include "common/run_lock.h"

namespace orfzelk {
namespace {

// More than any process id has digits; the rest of the file is not read.
constexpr std::size_t kHolderTextLimit = 32;

// flock belongs to the open file, not to the process: a second open of the same file, even in
// this process, does not share it, and closing some other descriptor of the file keeps it.
void releaseLock(std::intptr_t fd) {
    close(static_cast<int>(fd));
}

std::string holderOf(int fd) {
    char text[kHolderTextLimit];
    const ssize_t n = pread(fd, text, sizeof text, 0);
    return n > 0 ? holderIn({text, static_cast<std::size_t>(n)}) : std::string();
}

// The pid is only there to be named to another run while this one lives; another run reads it
// from the same cache, so it is not synced to the disk (which would cost every run a disk wait).
// It is written over the old one and the rest cut off after it: a file cut to nothing and written
// anew is flushed to the disk at its close by some file systems (ext4), a wait at every run. A
// reader meanwhile sees the new digits up to their line end.
void writeOwnId(int fd) {
    const std::string text = ownIdLine(static_cast<unsigned long>(getpid()));
    const bool written =
        pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    // A note that could not be written names no holder rather than an old one. The lock holds
    // whatever the note says, so a cut that fails changes nothing for this run.
    [[maybe_unused]] const int cut = ftruncate(fd, written ? static_cast<off_t>(text.size()) : 0);
}

// Why the open file may not serve as the lock file, or nothing: only a regular file with no
// other name is one. A hard link would have this run write its id into the file of that other
// name, a control file or someone else's; a fifo or a device is no file to write at all.
std::string refusalOf(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return hostFailure(errno).reason;
    if (S_ISDIR(info.st_mode))
        return faultResult(FileFault::directory).reason;
    if (!S_ISREG(info.st_mode))
        return faultResult(FileFault::notRegular).reason;
    if (info.st_nlink == 0)
        return FileResult::notFound().reason;  // removed since it was opened
    if (info.st_nlink != 1)
        return faultResult(FileFault::hardLink).reason;
    return {};
}

}  // namespace

RunLockAttempt tryRunLock(const std::string& hostPath, LockFileWrites writes) {
    bool writable = true;
    const int create = writes == LockFileWrites::note ? O_CREAT : 0;
    // Never through a link: a planted one would have this run write into another file. No open
    // waits, not even one of a fifo planted under the name.
    constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(hostPath.c_str(), O_RDWR | create | kOpenFlags, 0666);
    if (fd < 0 && errno == EACCES) {
        // A lock file that someone else made read-only still locks; it only names no holder.
        // When there is none to open, the refusal to make it is the cause worth naming.
        const int first = errno;
        writable = false;
        fd = open(hostPath.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0 && errno == ENOENT)
            errno = first;
    }
    if (fd < 0)
        return RunLockAttempt::failure(
            (errno == ELOOP ? faultResult(FileFault::link) : hostFailure(errno)).reason);
    if (std::string refused = refusalOf(fd); !refused.empty()) {
        close(fd);
        return RunLockAttempt::failure(std::move(refused));
    }
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        RunLockAttempt attempt = errno == EWOULDBLOCK
                                     ? RunLockAttempt::busyWith(holderOf(fd))
                                     : RunLockAttempt::failure(hostFailure(errno).reason);
        close(fd);
        return attempt;
    }
    if (writable && writes == LockFileWrites::note)
        writeOwnId(fd);
    return RunLockAttempt::held(std::make_unique<HostRunLock>(fd, releaseLock));
}

}  // namespace orfzelk
