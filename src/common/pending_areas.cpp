/*
 * Adds names to the pending list and its lookup set together, keeping both in step.
 */
#include "common/pending_areas.h"

namespace orfzelk {

PendingInsert addPendingArea(PendingAreas& pending, AsciiCaseSet& listed, std::string_view name) {
    if (name.empty())
        return PendingInsert::empty;
    // Tested before the limit, so a duplicate reports listed even when full.
    if (listed.find(name) != listed.end())
        return PendingInsert::listed;
    if (pending.names.size() >= kMaxPendingAreas)
        return PendingInsert::full;
    pending.names.emplace_back(name);
    listed.emplace(name);
    return PendingInsert::added;
}

}  // namespace orfzelk
