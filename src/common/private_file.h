#pragma once

#include <optional>
#include <string>

namespace orfzelk {

// The permission bits of a file that holds a secret, when they let others than its owner at it
// (any bit for the group or the world: wider than 0600); nothing when only the owner may read
// it, when the file cannot be looked at, and on a host whose files carry no such bits (Windows).
// `hostPath` is the file as the host names it. Host code in private_file_posix.cpp and
// private_file_win32.cpp.
std::optional<unsigned> modeOpenToOthers(const std::string& hostPath);

// "0644": the bits as the mode is written.
std::string modeText(unsigned mode);

}  // namespace orfzelk
