#pragma once

#include <string>
#include <string_view>

#include "common/area_name.h"
#include "common/session.h"

namespace orfzelk {

// Adds one EchoArea line per pending area to squish.cfg, after its first block of EchoArea lines.
// Gives whether squish.cfg was updated; a file without EchoArea lines, or nothing to add, leaves
// it untouched with a report. Ends the process when squish.cfg is missing or cannot be updated.
bool insertSquishAreas(Session& session);

}  // namespace orfzelk
