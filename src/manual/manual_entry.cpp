#include "manual/manual_entry.h"

#include <optional>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/area_name.h"
#include "common/console.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// A refused name is shown with at most this many of its bytes: enough to see what is wrong.
constexpr std::size_t kMaxShownRefusal = 60;

}  // namespace

PendingAreas takeAreaNames(Console& console, FileSystem& files, const NextAreaName& next) {
    PendingAreas pending;
    std::vector<std::string>& names = pending.names;
    const DefinedAreas defined = readDefinedAreas(files);
    DefinedAreas typedNames;
    while (names.size() < kMaxPendingAreas) {
        const std::optional<std::string> typed = next(names.size() + 1);
        if (!typed)
            break;
        if (!isSafeAreaName(*typed)) {
            const bool cut = typed->size() > kMaxShownRefusal;
            console.write(
                "\a= " + showAreaName(std::string_view(*typed).substr(0, kMaxShownRefusal)) +
                (cut ? "..." : "") + " = can't be an area name:\n" + areaNameRule());
            continue;
        }
        if (defined.defines(*typed)) {
            console.write("\a= " + *typed + " = is an area of Squish.Cfg already!\n");
            continue;
        }
        if (typedNames.defines(*typed)) {
            console.write("\a= " + *typed + " = was entered already!\n");
            continue;
        }
        typedNames.add(*typed);
        names.push_back(upperAscii(*typed));
    }
    return pending;
}

}  // namespace orfzelk
