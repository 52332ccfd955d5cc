#pragma once

#include <functional>

#include "catalogue/setting_file.h"
#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"
#include "main/run_report.h"
#include "manual/area_removal.h"

namespace orfzelk {

// The removal tool's first screen: a cleared screen and its title.
void showRemovalTitle(Console& console);

// The step after the removal passes: the tags whose areas left squish.cfg go into the refuse
// file, and the dialogue says so (and `report`, for the log).
void rememberRemovals(Console& console, FileSystem& files, const Settings& settings,
                      const EchoAreaTable& table, const RemovalOutcome& outcome,
                      RunReport* report = nullptr);

// The removal dialogue over the listed table: the operator chooses areas by number, confirms,
// and they leave all three control files; then the refuse file of `settings` refuses them. Each
// pass's facts go into `report` too, for the log. `afterPasses` is told what the passes did,
// after the refuse file and before the closing line.
using AfterRemovalPasses = std::function<void(const RemovalOutcome&)>;
RemovalOutcome removeEchoAreas(Console& console, FileSystem& files, const EchoAreaTable& table,
                               const Settings& settings, RunReport* report = nullptr,
                               const AfterRemovalPasses& afterPasses = {});

}  // namespace orfzelk
