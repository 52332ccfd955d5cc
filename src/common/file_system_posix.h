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

}  // namespace orfzelk
