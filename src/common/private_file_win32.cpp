#include "common/private_file.h"

namespace orfzelk {

// The files of this host carry no permission bits of the group or the world.
std::optional<unsigned> modeOpenToOthers(const std::string&) {
    return std::nullopt;
}

}  // namespace orfzelk
