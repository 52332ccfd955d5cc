#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/control_file.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/run_values.h"

namespace orfzelk {

// The areas chosen with their limits, by the one rule for an area given again: it keeps one
// entry, with the limit given last. Each choice costs one look-up.
class AreaChoice {
  public:
    // Gives whether the area was chosen before.
    bool choose(std::size_t row, std::string limit);

    ChosenAreas chosen;

  private:
    std::unordered_map<std::size_t, std::size_t> entryOfRow_;  // each row's place in `chosen`
};

// Ascending row numbers: the order in which a pass meets the areas' lines.
void sortChosenAreas(ChosenAreas& chosen);

// What the pass met of one chosen area: its row and the limit given, the lines it read while it
// sought the area's line (that line included), and the line as it was and as it became, or its
// problem: a line without a limit flag to write, or no line met at all.
struct LimitArea {
    enum class Found { notReached, rewritten, noFlag };
    std::size_t row = 0;
    std::string limit;
    std::size_t linesSearched = 0;
    Found found = Found::notReached;
    std::string oldLine;
    std::string newLine;
};

// How one pass of the limit editor over squish.cfg ended, and what it met. The update changed
// squish.cfg (its old content in the editor's backup), left it unchanged (every chosen limit
// stood already), abandoned it (`listingStale`: the EchoArea lines are no longer those listed)
// or failed (missing, or it could not be replaced).
struct LimitPass {
    UpdateResult update;
    std::size_t linesRead = 0;
    std::size_t matches = 0;  // the chosen areas whose limit was written or stood already
    std::size_t refused = 0;  // the chosen areas whose line has no limit flag to write
    std::vector<std::string> rewritten;  // the paths of the areas whose limit was written
    std::vector<LimitArea> areas;        // in row order, as the pass sought them
};

// Writes the limits of the chosen areas (rows of `table`) into the "-$m" values of their lines
// in squish.cfg; the areas are taken in row order.
LimitPass applyMessageLimits(FileSystem& files, const EchoAreaTable& table, ChosenAreas chosen);

// What the limit editor did, and the areas with the limits that were typed.
struct LimitOutcome : Outcome {
    ChosenAreas chosen;
};

}  // namespace orfzelk
