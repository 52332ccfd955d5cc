/*
 * Judges a file by the mode stat reports, so a symbolic link counts as its target.
 */
#include <sys/stat.h>

#include "common/private_file.h"

namespace orfzelk {

std::optional<unsigned> modeOpenToOthers(const std::string& hostPath) {
    struct stat info {};
    if (stat(hostPath.c_str(), &info) != 0)
        return std::nullopt;
    const auto mode = static_cast<unsigned>(info.st_mode & 07777);
    // 0640 leaves 0040 here and is returned whole; 0600 leaves 0.
    if ((mode & static_cast<unsigned>(S_IRWXG | S_IRWXO)) == 0)
        return std::nullopt;
    return mode;
}

}  // namespace orfzelk
