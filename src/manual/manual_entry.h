#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// What manual entry did, and the names that were typed.
struct EntryOutcome : Outcome {
    PendingAreas pending;
};

// The next name offered for the pending list, the number it would get counted from 1; nothing
// when there are no more.
using NextAreaName = std::function<std::optional<std::string>(std::size_t number)>;

// Takes names into the pending list, upper-cased, until there are no more or the list is full. A
// name that could not stand safely in the control files, that squish.cfg defines already, or
// that was given before in this run is refused with its reason, and the next one is taken.
PendingAreas takeAreaNames(Console& console, FileSystem& files, const NextAreaName& next);

}  // namespace orfzelk
