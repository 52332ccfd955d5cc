#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "orphans/area_kludges.h"

namespace orfzelk {

// A Squish base whose message chain broke: where, and what was wrong there.
struct BrokenBase {
    std::uint64_t offset = 0;
    std::string problem;
};

// What the scan of Bad.Sqd found. `path` is the file scanned. It was not `opened` when it is
// missing or unreadable (a fifo or a device in its place is `specialFile`; a path from the root
// without a drive lies on `currentDrive`). A read that failed half-way leaves `readError` and
// offers nothing: half a scan would offer half the areas as if they were all. `read` is true
// when the scan went to its end: by the message chain (`walked`) or byte by byte, after a chain
// that broke (`broken`) or in any other file. Then come the number of AREA kludges (homeless
// messages), the new area names among them and the notices about the names not offered.
struct BadMessageScan {
    std::string path;
    bool opened = false;
    bool specialFile = false;
    std::optional<char> currentDrive;
    FileResult openFailure;  // not opened: why
    bool read = false;
    std::string readError;
    bool walked = false;
    std::optional<BrokenBase> broken;
    int homelessCount = 0;
    PendingAreas pending;
    ScanNotices notices;
};

// Reads Bad.Sqd under the message path and collects the new area names of its AREA kludges. A
// Squish base is read by its message chain (live messages only); any other file, or a base whose
// chain breaks, byte by byte. Names that squish.cfg defines (`defined`) are counted and not
// offered.
BadMessageScan scanBadMessages(FileReader& files, const SiteConfig& site,
                               const DefinedAreas& defined);

}  // namespace orfzelk
