#pragma once

#include <functional>
#include <string_view>

#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// The three writers of both adding tools, in their fixed order.
enum class UpdateStep { squishCfg, msgedCfg, mailBat };

// Whether a step runs, decided as it comes: the dialogue asks the operator, an unattended run
// answers in advance.
using UpdateDecision = std::function<bool(UpdateStep)>;
// What a step that ran did, handed over right after it, before the next step is decided.
using UpdateDone = std::function<void(UpdateStep, const FileUpdate&)>;

// Runs each writer that `decide` agrees to: squish.cfg and msged.cfg get the new areas, then
// mail.bat's maintenance region is made from the echo areas that squish.cfg holds by then. A
// squish.cfg or msged.cfg that is missing or cannot be replaced stops it there (`failed`). A file
// that fails is named in `leftBehind`, with the files after it that were not reached.
// `squishCfg` is squish.cfg as the run read it: mail.bat's table comes from it, or from the new
// content of squish.cfg when that step changed it.
Outcome updateControlFiles(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas,
                           const SquishCfgText& squishCfg, const UpdateDecision& decide,
                           const UpdateDone& done);

// The configuration files (squish.cfg and msged.cfg) that an outcome updated; mail.bat does not
// count.
int configurationUpdates(const Outcome& outcome);

// The one rule of the TOSS after an update: a new TOSS is called for once a configuration file
// gained areas, and then the tosser leaves the homeless messages in Bad.Sqd unless squish.cfg
// holds a TossBadMsgs line.
struct TossAdvice {
    bool called = false;
    bool leavesBadMessages = false;
};

TossAdvice tossAdviceOf(const SquishCfgText& squishCfg, const Outcome& outcome);

}  // namespace orfzelk
