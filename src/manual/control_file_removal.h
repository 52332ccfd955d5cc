#pragma once

#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"

namespace orfzelk {

// What one removal pass did to its file: the paths of the areas whose lines left it.
struct RemovalResult {
    enum class Status {
        updated,       // backed up and replaced
        unchanged,     // no line of it names a chosen area: nothing was written
        listingStale,  // squish.cfg only: its EchoArea lines are no longer those listed
        failed,        // missing, or it could not be replaced (a message said which)
    };
    Status status = Status::failed;
    std::vector<std::string> areas;
};

// Each drops the lines of the chosen areas (rows of the listed table) from its file, behind a
// backup, and says why when it could not; a file that would stay as it is is not written. The
// squish.cfg pass changes nothing when the EchoArea lines are no longer those that were listed:
// then no other file may change either.
RemovalResult removeAreasFromSquishCfg(Console& console, FileSystem& files,
                                       const EchoAreaTable& table, const ChosenAreas& chosen);
RemovalResult removeAreasFromMsgedCfg(Console& console, FileSystem& files,
                                      const EchoAreaTable& table, const ChosenAreas& chosen);
RemovalResult removeAreasFromMailBat(Console& console, FileSystem& files,
                                     const EchoAreaTable& table, const ChosenAreas& chosen);

}  // namespace orfzelk
