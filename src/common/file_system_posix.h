#pragma once

#include <sys/types.h>

#include <string>

#include "common/dos_path.h"
#include "common/file_system.h"

namespace orfzelk {

// The system calls of the atomic replace, replaceable so that tests can make any step fail.
struct PosixCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*renameat)(int fromDirectory, const char* from, int toDirectory, const char* to);

    static PosixCalls real();
};

// The host's file system. Plain names resolve in `currentDirectory`; drives through `drives`.
class PosixFileSystem final : public SharedFileSystem {
  public:
    explicit PosixFileSystem(std::string currentDirectory = ".",
                             DriveMap drives = DriveMap::fromEnvironment(),
                             PosixCalls calls = PosixCalls::real());
};

// A system error in the wording of every host.
FileResult hostFailure(int error);

// Opens the last entry of a host path as the reads and the replace reach it: each directory on
// the way held by a descriptor, the entry named inside the directory held, a link of the last
// component followed (with `followLinks`) only to a file of the link's own owner, and the open
// itself never following a link. `flags` and `mode` are those of openat; `fd` is the caller's.
// When the open itself fails, errno is still its error.
FileResult openReached(const std::string& path, bool followLinks, int flags, mode_t mode, int& fd);
// Removes the entry of a host path that openReached would reach without following its links.
void unlinkReached(const std::string& path);
// Gives the entry `from` the name `to` as well, reached as above without following links, and
// then removes the name `from`; `taken` when `to` exists already, and nothing changes then.
FileResult moveReached(const std::string& from, const std::string& to, bool& taken);

}  // namespace orfzelk
