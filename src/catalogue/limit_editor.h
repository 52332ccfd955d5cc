#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/run_values.h"

namespace orfzelk {

// The notice that comes before the listing which the limit editor works from; waits for a key.
void showLimitNotice(Console& console);

// Pairs of area number and limit typed by the operator until an empty line, or until every area
// of the table has one. An area typed again keeps one entry, with the limit typed last.
ChosenAreas readLimitEntries(Console& console, const EchoAreaTable& table);

// Ascending row numbers: the order in which a pass meets the areas' lines.
void sortChosenAreas(ChosenAreas& chosen);

// How one pass of the limit editor over squish.cfg ended, and what it met.
struct LimitPass {
    enum class Status {
        updated,       // squish.cfg replaced, its old content in the editor's backup
        unchanged,     // every chosen limit stood already: nothing was written
        listingStale,  // the EchoArea lines are no longer those listed: nothing was touched
        failed,        // squish.cfg is missing or could not be replaced (a message said why)
    };
    Status status = Status::failed;
    std::size_t linesRead = 0;
    std::size_t matches = 0;  // the chosen areas whose limit was written or stood already
    std::size_t refused = 0;  // the chosen areas whose line has no limit flag to write
    std::vector<std::string> rewritten;  // the paths of the areas whose limit was written
};

// How the pass names an area whose line it cannot process: by its number in the listing, or by
// its tag, for a run that named the areas by tag.
enum class AreaNaming { byListingNumber, byTag };

// Writes the limits of the chosen areas (rows of `table`) into the "-$m" values of their lines
// in squish.cfg, showing each line as it is found; the areas are taken in row order.
LimitPass applyMessageLimits(Console& console, FileSystem& files, const EchoAreaTable& table,
                             ChosenAreas chosen, AreaNaming naming = AreaNaming::byListingNumber);

// What the limit editor did, and the areas with the limits that were typed.
struct LimitOutcome : Outcome {
    ChosenAreas chosen;
};

// The limit editor's dialogue over the listed table: takes area numbers and limits, asks before
// the pass, and reports it.
LimitOutcome editMessageLimits(Console& console, FileSystem& files, const EchoAreaTable& table);

}  // namespace orfzelk
