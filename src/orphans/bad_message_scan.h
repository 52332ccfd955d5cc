#pragma once

#include "common/console.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// What the scan of Bad.Sqd found: the number of AREA kludges (homeless messages) and the new area
// names among them. `read` is false when the file is missing or a read failed (a message said
// which): then nothing is offered.
struct BadMessageScan {
    bool read = false;
    int homelessCount = 0;
    PendingAreas pending;
};

// Reads Bad.Sqd under the message path and collects the new area names of its AREA kludges. A
// Squish base is read by its message chain (live messages only); any other file, or a base whose
// chain breaks (with one notice), byte by byte. Names that squish.cfg defines are counted, named
// in one notice and not offered.
BadMessageScan scanBadMessages(Console& console, FileSystem& files, const SiteConfig& site);

}  // namespace orfzelk
