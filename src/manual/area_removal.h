#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/control_file.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/run_values.h"
#include "writers/update_questions.h"

namespace orfzelk {

// What the removal did, and the areas chosen for it.
struct RemovalOutcome : Outcome {
    ChosenAreas chosen;
};

// Told as each removal pass begins.
using UpdateStarting = std::function<void(UpdateStep)>;

// The three removal passes for the chosen areas (rows of the listed table), in their one order:
// squish.cfg first, and only when it was changed or needed no change (else `failed`) msged.cfg
// and mail.bat. Each pass is told to `starting` before it runs and to `done` after.
RemovalOutcome removeChosenAreas(FileSystem& files, const EchoAreaTable& table,
                                 const ChosenAreas& chosen, const UpdateStarting& starting,
                                 const UpdateDone& done);

// The tags of the chosen areas whose lines left squish.cfg, each once, in table order.
std::vector<std::string> removedTags(const EchoAreaTable& table, const RemovalOutcome& outcome);

}  // namespace orfzelk
