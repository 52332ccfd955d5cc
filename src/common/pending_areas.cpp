#include "common/pending_areas.h"

#include <algorithm>

#include "common/text.h"

namespace orfzelk {

PendingInsert addPendingArea(PendingAreas& pending, std::string_view name) {
    if (name.empty())
        return PendingInsert::empty;
    const bool listed =
        std::any_of(pending.names.begin(), pending.names.end(),
                    [&](const std::string& n) { return equalsIgnoreCase(n, name); });
    if (listed)
        return PendingInsert::listed;
    if (pending.names.size() >= kMaxPendingAreas)
        return PendingInsert::full;
    pending.names.emplace_back(name);
    return PendingInsert::added;
}

}  // namespace orfzelk
