#pragma once

#include <string_view>

#include "common/session.h"

namespace orfzelk {

// Reads Bad.Sqd under the message path once and collects the area names of its AREA kludges in
// session.pendingAreas; returns the number of kludges found (homeless messages). Ends the
// process when the file is missing.
int scanBadMessages(Session& session);

// Appends the name to the pending areas unless an equal name (ASCII case ignored) is there, or
// the name is empty, or the list is full.
enum class PendingInsert { added, listed, full };
PendingInsert addPendingArea(PendingAreas& pending, std::string_view name);

}  // namespace orfzelk
