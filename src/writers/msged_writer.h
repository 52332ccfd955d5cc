#pragma once

#include <string_view>

#include "common/session.h"

namespace orfzelk {

// Adds one "Squish Echo" line per pending area to msged.cfg, after its first block of area lines.
// Gives whether msged.cfg was updated; a file without "Squish Echo" lines, or nothing to add,
// leaves it untouched with a report. Ends the process when msged.cfg is missing or cannot be
// updated.
bool insertMsgedAreas(Session& session);

// An area line of msged.cfg (a Squish or a Fido area of any kind, indented or not): its tag, the
// message base it names (the word after its name), and whether it is of the kind that the blocks
// of echo area lines hold, whose line this writer replaces for a new area of its tag. Empty for
// any other line and for a comment.
struct MsgedArea {
    std::string_view tag;
    std::string_view base;
    bool echoBlockLine = false;
};
MsgedArea msgedAreaOf(std::string_view line);

}  // namespace orfzelk
