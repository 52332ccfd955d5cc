#pragma once

#include "common/session.h"

namespace orfzelk {

// Adds one "Squish Echo" line per pending area to msged.cfg, after its first block of area lines.
// Ends the process when msged.cfg is missing or cannot be updated.
void insertMsgedAreas(Session& session);

}  // namespace orfzelk
