#pragma once

#include <string>
#include <string_view>

#include "common/area_name.h"
#include "common/session.h"

namespace orfzelk {

// Adds one EchoArea line per pending area to squish.cfg, after its first block of EchoArea lines.
// Ends the process when squish.cfg is missing or cannot be updated.
void insertSquishAreas(Session& session);

}  // namespace orfzelk
