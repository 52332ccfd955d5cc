#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ascii_case_set.h"
#include "common/files.h"
#include "common/run_values.h"
#include "manual/drift_check.h"

namespace orfzelk {

// What mends the drift with squish.cfg as the truth: the new content of msged.cfg and mail.bat,
// for the control-file update to write. Every line it does not mend keeps its bytes and its line
// end; a DOS text end and what follows it stay at the end.
// An msged.cfg line the plan adds or takes out: its tag and its base.
struct SyncedLine {
    std::string tag;
    std::string base;

    bool operator==(const SyncedLine&) const = default;
};

struct SyncPlan {
    std::optional<std::string> msgedCfg;  // none: msged.cfg stays as it is
    std::optional<std::string> mailBat;   // none: mail.bat stays as it is
    std::vector<SyncedLine> added;        // msged.cfg lines added, in squish.cfg order
    std::vector<SyncedLine> removed;      // msged.cfg lines taken out, in msged.cfg order
    bool regionWritten = false;           // the maintenance region was written anew
    // What the plan leaves as it was found: every finding of the check but those it mends.
    std::vector<DriftFinding> left;
};

// The plan for the files as read: an msged.cfg "Squish Echo" line, as the msged writer writes it,
// for every EchoArea of a Squish base that has none (an area passed through needs none), after the
// first block of echo area lines; out go the "Squish Echo" lines of tags that squish.cfg does not
// define whose base the program could have given them (the short name of the tag under the
// message path) and no area of squish.cfg uses; and the maintenance region written anew.
SyncPlan syncPlan(FileReader& files, const SiteConfig& site, const DriftFiles& point);

// The plan that finishes what a run of the program's own left half-done: it added `tags` to
// squish.cfg, and a later step failed. Only those tags get their msged.cfg line (an area the
// operator keeps out of the editor by hand gets none), no line is taken out, and the region is
// written anew.
SyncPlan finishingPlan(FileReader& files, const SiteConfig& site, const DriftFiles& point,
                       const AsciiCaseSet& tags);

}  // namespace orfzelk
