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

}  // namespace orfzelk
