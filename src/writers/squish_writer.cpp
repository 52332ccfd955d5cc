#include "writers/squish_writer.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void insertSquishAreas(Session&) {}
std::string makeShortName(std::string_view name) {
    return std::string(name);
}

}  // namespace orfzelk
