#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/defined_areas.h"
#include "catalogue/refuse_file.h"
#include "catalogue/setting_file.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "orphans/area_kludges.h"
#include "orphans/area_triage.h"

namespace orfzelk {

// A Squish base whose message chain broke: where, and what was wrong there.
struct BrokenBase {
    std::uint64_t offset = 0;
    std::string problem;
};

// A new area held back since none of its messages came from an accepted link: the links its
// messages came from, the first few (none where the file is no sound base to tell them).
struct UnacceptedTag {
    std::string tag;
    std::vector<NodeAddress> links;

    bool operator==(const UnacceptedTag&) const = default;
};

// What the scan weighs beyond squish.cfg: the refuse file's masks and the accepted links of
// the settings (every link without them). Both must outlive the scan.
struct ScanRules {
    const RefuseList* refuse = nullptr;
    const Settings* settings = nullptr;
    // Every usable tag met is kept in BadMessageScan::everyTag.
    bool everyTag = false;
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
    // The new areas not offered: those the refuse file matches, and those from no accepted link,
    // each in the order first met.
    std::vector<RefusedTag> refused;
    std::vector<UnacceptedTag> unaccepted;
    std::vector<std::string> everyTag;
};

// Reads Bad.Sqd under the message path and collects the new area names of its AREA kludges. A
// Squish base is read by its message chain (live messages only); any other file, or a base whose
// chain breaks, byte by byte. Names that squish.cfg defines (`defined`) are counted and not
// offered, nor are those that `rules` hold back. Only when the settings name accepted links are
// the messages of the new areas read a second time, for the links they came from.
BadMessageScan scanBadMessages(FileReader& files, const SiteConfig& site,
                               const DefinedAreas& defined, const ScanRules& rules = {});

// What one tag found in Bad.Sqd is to the adding tools: offered (pending), defined in squish.cfg
// already, refused by a mask, from no accepted link, or held for the next unattended run by the
// cap of the settings (or by the full list of new areas).
enum class TagState { pending, defined, refused, unaccepted, held };

struct ReportedTag {
    TagState state = TagState::pending;
    std::string mask;  // refused: the mask that matched
    AreaTriage held;   // what its messages hold; the tag as first spelled
};

// The triage report: the scan as the unattended adding would see it, then each usable tag found
// in Bad.Sqd once, in the order first met, with what its messages hold. Only the messages of
// those tags have their headers and PATH read.
struct BadMessageReport {
    BadMessageScan scan;
    std::vector<ReportedTag> tags;
};
BadMessageReport reportBadMessages(FileReader& files, const SiteConfig& site,
                                   const DefinedAreas& defined, const RefuseList& refuse,
                                   const Settings& settings);

// The path of Bad.Sqd under the site's message path.
std::string badMessagePath(const SiteConfig& site);

}  // namespace orfzelk
