#pragma once

#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/run_values.h"

namespace orfzelk {

// The removal tool's first screen: a cleared screen and its title.
void showRemovalTitle(Console& console);

// What the removal did, and the areas chosen for it.
struct RemovalOutcome : Outcome {
    ChosenAreas chosen;
};

// The three removal passes for the chosen areas (rows of the listed table): squish.cfg first,
// and only when it was changed (else `failed`) msged.cfg and mail.bat.
RemovalOutcome removeChosenAreas(Console& console, FileSystem& files, const EchoAreaTable& table,
                                 const ChosenAreas& chosen);

// The removal dialogue over the listed table: the operator chooses areas by number, confirms,
// and they leave all three control files.
RemovalOutcome removeEchoAreas(Console& console, FileSystem& files, const EchoAreaTable& table);

}  // namespace orfzelk
