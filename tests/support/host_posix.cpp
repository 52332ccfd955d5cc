/*
 * Does the test support's host work through direct POSIX calls. A directory that cannot be made
 * ends in an exception, while cutFile answers through its return value.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/host.h"

namespace orfzelk::testing::host {

std::string makeTemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orfzelk-test-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so the pattern must be writable, and
    // afterwards it holds the finished path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void setMode(const std::string& path, unsigned mode) {
    chmod(path.c_str(), static_cast<mode_t>(mode));
}

bool readOnlyDirectoriesExist() {
    return true;
}

void setEnvironment(const std::string& name, const std::string& value) {
    if (value.empty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
}

std::string shortPath(const std::string&) {
    return {};
}

bool cutFile(const std::string& path, std::uint64_t size) {
    return truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

}  // namespace orfzelk::testing::host
