#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orfzelk {

// A DOS path as written in the control files: an optional drive "X:", then components separated
// by backslashes. A path that starts with a backslash starts at the root of its drive, or of the
// current drive when it names none; any other path without drive is relative to the current
// directory.
struct DosPath {
    char drive = 0;  // upper-case letter, or 0 for none
    bool fromRoot = false;
    std::vector<std::string> components;
};

DosPath parseDosPath(std::string_view path);

// A DOS path taken apart as DOS reads it: "/" and "\" both separate, empty and "." components
// are dropped, and ".." takes back the component before it (at a root it stays there; above the
// start of a relative path it is counted in `ups`).
struct DosPathParts {
    char drive = 0;       // upper-case letter, or 0 for none
    bool rooted = false;  // from the root of the drive, not from its current directory
    std::size_t ups = 0;  // ".." above the start of a relative path
    std::vector<std::string_view> components;
};
DosPathParts splitDosPath(std::string_view path);

// The drive letter "X:" that `path` starts with, upper-cased and taken off; 0 when it has none.
char takeDrive(std::string_view& path);

// Where drive letters live on this host: the directory named by ORFZELK_DRIVE_<letter> when it is
// set. An unmapped drive is the host's own business: the root on POSIX, the drive itself on
// Windows. Directories are host paths: bytes on POSIX, UTF-8 on Windows (read from the wide
// environment, so that any name the system allows reaches the file system unchanged).
class DriveMap {
  public:
    static constexpr const char* kVariablePrefix = "ORFZELK_DRIVE_";

    static DriveMap fromEnvironment();
    void set(char drive, std::string directory);
    std::optional<std::string> directoryOf(char drive) const;
    // Every mapped drive with its directory, by letter.
    const std::map<char, std::string>& directories() const { return directories_; }

  private:
    std::map<char, std::string> directories_;
};

}  // namespace orfzelk
