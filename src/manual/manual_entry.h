#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/defined_areas.h"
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

// Why a name given was not taken: it could not stand safely in the control files, squish.cfg
// defines it already, or it was given before in this run.
enum class NameRefusal { unusable, defined, givenBefore };

// Told of each name refused, right after it was given.
using RefusedAreaName = std::function<void(const std::string& name, NameRefusal why)>;

// Takes names into the pending list, upper-cased, until there are no more or the list is full. A
// name that squish.cfg defines (`defined`) or that is unusable or given again is refused: it is
// told to `refused` with its reason, and the next one is taken.
PendingAreas takeAreaNames(const DefinedAreas& defined, const NextAreaName& next,
                           const RefusedAreaName& refused);

}  // namespace orfzelk
