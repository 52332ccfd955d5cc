#pragma once

#include <functional>
#include <string_view>

#include "common/console.h"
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

// Runs each writer that `decide` agrees to: squish.cfg and msged.cfg get the new areas, then
// mail.bat's maintenance region is made from the echo areas that squish.cfg holds by then. A
// squish.cfg or msged.cfg that is missing or cannot be replaced stops it there (`failed`). A file
// that fails is named in `leftBehind`, with the files after it that were not reached.
Outcome updateControlFiles(Console& console, FileSystem& files, const SiteConfig& site,
                           const NewAreas& newAreas, const UpdateDecision& decide);

// The configuration files (squish.cfg and msged.cfg) that an outcome updated; mail.bat does not
// count.
int configurationUpdates(const Outcome& outcome);

// The three questions of both adding dialogues, in their fixed order: squish.cfg, msged.cfg,
// mail.bat. Each Y runs its writer, and a declined one prints its warning.
struct UpdateQuestions {
    std::string_view squishCfg;
    std::string_view msgedCfg;
    std::string_view mailBat;
};

Outcome askControlFileUpdates(Console& console, FileSystem& files, const SiteConfig& site,
                              const NewAreas& newAreas, const UpdateQuestions& questions);

}  // namespace orfzelk
