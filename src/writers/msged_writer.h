#pragma once

#include "common/session.h"

namespace orfzelk {

// Adds one "Squish Echo" line per pending area to msged.cfg, after its first block of area lines.
// Gives whether msged.cfg was updated; a file without "Squish Echo" lines, or nothing to add,
// leaves it untouched with a report. Ends the process when msged.cfg is missing or cannot be
// updated.
bool insertMsgedAreas(Session& session);

}  // namespace orfzelk
