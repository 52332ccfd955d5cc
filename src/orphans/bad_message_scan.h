#pragma once

#include <string_view>

#include "common/session.h"

namespace orfzelk {

// Reads Bad.Sqd under the message path and collects the new area names of its AREA kludges in
// session.pendingAreas; returns the number of kludges found (homeless messages). A Squish base
// is read by its message chain (live messages only); any other file, or a base whose chain
// breaks (with one notice), byte by byte. Names that squish.cfg defines are counted, named in
// one notice and not offered. Ends the process when the file is missing or a read fails.
int scanBadMessages(Session& session);

// Appends the name to the pending areas unless an equal name (ASCII case ignored) is there, or
// the name is empty, or the list is full.
enum class PendingInsert { added, listed, full };
PendingInsert addPendingArea(PendingAreas& pending, std::string_view name);

}  // namespace orfzelk
