#pragma once

#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// Shows the homeless messages found and offers to add their areas to the control files; the
// outcome's exit code is 1 when the operator asks for a new toss.
Outcome runOrphanDialogue(Console& console, FileSystem& files, const SiteConfig& site,
                          int homelessCount, const PendingAreas& pending);

}  // namespace orfzelk
