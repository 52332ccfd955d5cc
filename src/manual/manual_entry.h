#pragma once

#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// What manual entry did, and the names that were typed.
struct EntryOutcome : Outcome {
    PendingAreas pending;
};

// Takes typed area names and offers to add them to the three control files.
EntryOutcome runManualEntry(Console& console, FileSystem& files, const SiteConfig& site);

}  // namespace orfzelk
