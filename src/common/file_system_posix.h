#pragma once

#include <sys/types.h>

#include <string>

#include "common/dos_path.h"
#include "common/files.h"

namespace orfzelk {

// The system calls of the atomic replace, replaceable so that tests can make any step fail.
struct PosixCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);

    static PosixCalls real();
};

// The host's file system. Plain names resolve in `currentDirectory`; drives through `drives`.
class PosixFileSystem final : public FileSystem {
  public:
    explicit PosixFileSystem(std::string currentDirectory = ".",
                             DriveMap drives = DriveMap::fromEnvironment(),
                             PosixCalls calls = PosixCalls::real());

    bool exists(std::string_view name) override;
    bool isWritable(std::string_view name) override;
    FileResult readFile(std::string_view name, std::string& bytes) override;
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
    FileResult replaceFile(std::string_view name, std::string_view bytes) override;
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override;
    RunLockAttempt lockRun(std::string_view name) override;
    void removeLeftoverTemporaries(std::string_view name) override;

    // The host path a name resolves to (the existing file's spelling, or the spelling given).
    std::string hostPath(std::string_view name) const;

  private:
    std::string currentDirectory_;
    DriveMap drives_;
    PosixCalls calls_;
};

}  // namespace orfzelk
