#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/defined_areas.h"
#include "common/lines.h"

namespace orfzelk {

// The pending area names as a block line is matched against them: the line's area tag equals a
// name, ASCII letter case ignored. An empty name names no line.
class PendingNameSet {
  public:
    explicit PendingNameSet(const std::vector<std::string>& names);
    bool names(std::string_view tag) const;

  private:
    AsciiCaseSet names_;
};

// How a writer recognises the area lines of its file.
struct AreaBlockRules {
    bool (*startsBlock)(std::string_view text);
    bool (*continuesBlock)(std::string_view text);
    std::string_view (*areaTag)(std::string_view text);
};

// Copies the lines of a control file: every line of a block that names a pending area is left
// out; the new lines go directly after the first block (after the file's last line when that
// block ends the file). Every other line is copied unchanged, in its place, with its own end.
// Gives whether the file has a block, and so whether the new lines were written.
bool copyAddingAfterFirstBlock(const LineList& lines, const AreaBlockRules& rules,
                               const PendingNameSet& pending,
                               const std::vector<std::string>& newLines, LineWriter& out);

}  // namespace orfzelk
