#pragma once

#include <string_view>

#include "common/files.h"
#include "common/lines.h"

namespace orfzelk {

// The squish.cfg keyword that lets the tosser move messages out of its bad area on a toss.
inline constexpr std::string_view kTossBadMsgsKeyword = "TossBadMsgs";

// Whether a line of squish.cfg is a keyword line of that keyword: blanks may stand before it,
// its letter case does not count, and it ends at a blank, another control byte or the line end.
// A comment line names no keyword.
bool isKeywordLine(std::string_view line, std::string_view keyword);

// Whether the lines of squish.cfg (those before its DOS text end) hold a TossBadMsgs line.
bool holdsTossBadMsgs(const LineList& lines);

// Shown when the TOSS is offered, or the unattended run asks for it, while squish.cfg lacks that
// line: the tosser would leave the messages where they are. Two lines, each with its line end,
// and no empty line before them.
inline constexpr std::string_view kTossLeavesBadMessages =
    "NOTE: SQUISH.CFG has no TossBadMsgs line. The homeless messages stay in\n"
    "BAD.SQD unless the TOSS runs with the -u switch or SQUISH.CFG gets TossBadMsgs.\n";

}  // namespace orfzelk
