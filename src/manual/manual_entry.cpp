/*
 * Collects area names from a callback into an upper-cased pending list, telling a second callback
 * of each name it refuses and why.
 */
#include "manual/manual_entry.h"

#include <optional>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/area_name.h"
#include "common/text.h"

namespace orfzelk {

PendingAreas takeAreaNames(const DefinedAreas& defined, const NextAreaName& next,
                           const RefusedAreaName& refused) {
    PendingAreas pending;
    std::vector<std::string>& names = pending.names;
    DefinedAreas typedNames;
    while (names.size() < kMaxPendingAreas) {
        // A refused name does not raise the number, so after two accepted names the callback is
        // asked for number 3 until one is taken or it returns nothing.
        const std::optional<std::string> typed = next(names.size() + 1);
        if (!typed)
            break;
        if (!isSafeAreaName(*typed)) {
            refused(*typed, NameRefusal::unusable);
            continue;
        }
        if (defined.defines(*typed)) {
            refused(*typed, NameRefusal::defined);
            continue;
        }
        if (typedNames.defines(*typed)) {
            refused(*typed, NameRefusal::givenBefore);
            continue;
        }
        typedNames.add(*typed);
        names.push_back(upperAscii(*typed));
    }
    return pending;
}

}  // namespace orfzelk
