#pragma once

#include <functional>

#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"
#include "main/run_report.h"
#include "manual/area_removal.h"

namespace orfzelk {

// The removal tool's first screen: a cleared screen and its title.
void showRemovalTitle(Console& console);

// The removal dialogue over the listed table: the operator chooses areas by number, confirms,
// and they leave all three control files. Each pass's facts go into `report` too, for the log.
// `afterPasses` is told what the passes did, right after them and before the closing line.
using AfterRemovalPasses = std::function<void(const RemovalOutcome&)>;
RemovalOutcome removeEchoAreas(Console& console, FileSystem& files, const EchoAreaTable& table,
                               RunReport* report = nullptr,
                               const AfterRemovalPasses& afterPasses = {});

}  // namespace orfzelk
