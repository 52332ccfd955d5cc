#pragma once

#include <cstdint>
#include <string>

// What the test support needs of the host it runs on (host_posix.cpp, host_win32.cpp).
namespace orfzelk::testing::host {

// A new, empty directory under the host's directory for temporary files.
std::string makeTemporaryDirectory();

// POSIX permission bits; on Windows a file without any write bit gets the read-only attribute,
// and any write bit clears it.
void setMode(const std::string& path, unsigned mode);

// Whether a directory without write bits keeps new files out. Windows has no such directory: its
// read-only attribute does not stop new files. Where it is missing, a test leaves out the cases
// that need it and says so in its output.
bool readOnlyDirectoriesExist();

// Sets a variable of this process's environment; an empty value removes it.
void setEnvironment(const std::string& name, const std::string& value);

// Cuts a file down to `size` bytes while this process may have it mapped, as a peer or a share
// can. False where the host refuses, as a local Windows drive does while a view is open.
bool cutFile(const std::string& path, std::uint64_t size);

// The path of an existing entry with each name the host gives a short (8.3) name to spelled
// that way; empty where the host has no short names, as POSIX has none.
std::string shortPath(const std::string& path);

}  // namespace orfzelk::testing::host
