#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii_case_set.h"

namespace orfzelk {

// An area as the writers add it: its name and the directory name of its message base.
struct NewArea {
    std::string name;
    std::string shortName;
};

// The pending areas once settled, before the update questions: the areas that squish.cfg does not
// define yet, each with a message base of its own. Both writers add exactly these, so squish.cfg
// and msged.cfg always name the same base.
using NewAreas = std::vector<NewArea>;

// Areas waiting to be added to the control files, from the bad-message scan or typed by hand.
inline constexpr std::size_t kMaxPendingAreas = 100;
struct PendingAreas {
    std::vector<std::string> names;
};

// Appends the name to the pending areas unless an equal name (ASCII case ignored) is there, or
// the name is empty, or the list is full. `listed` holds the names of `pending` and gets the name
// added with them: a name is looked up by its hash, not compared with every name listed.
enum class PendingInsert { added, empty, listed, full };
PendingInsert addPendingArea(PendingAreas& pending, AsciiCaseSet& listed, std::string_view name);

}  // namespace orfzelk
