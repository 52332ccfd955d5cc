#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orfzelk {

// Lines of unchanged context around each change, as `diff -u` shows them.
inline constexpr std::size_t kDiffContextLines = 3;

// The steps (diagonals visited and equal lines passed) that the search for a shortest change may
// take: many times what the change of one adding run needs, while thousands of lines changed
// here and there in a large file are past it.
inline constexpr std::ptrdiff_t kMaxDiffSteps = 5'000'000;

// The change from one content of a file to another as `diff -u --label NAME --label NAME` shows
// it: the headers "--- NAME" and "+++ NAME", then hunks "@@ -a,b +c,d @@" of kept (" "), removed
// ("-") and added ("+") lines, with kDiffContextLines lines of context and nearby changes in one
// hunk. The bytes are compared as they are: each line keeps its own line end, so a CRLF line is
// shown with its CR before the LF, and a line that differs only in its line end is changed. A
// last line without line end is followed by "\ No newline at end of file". Equal contents give
// nothing. The change found is a shortest one; where lines repeat, diff may show an equally short
// one that places a change elsewhere among the equal lines. Memory grows only with the lines.
// Finding the shortest change costs about the lines times the changed lines; once the search has
// taken kMaxDiffSteps steps, each stretch it has not yet resolved is shown whole instead (all its
// old lines removed, all its new ones added), so that time too grows only with the lines.
std::string unifiedDiff(std::string_view fileName, std::string_view before, std::string_view after);

}  // namespace orfzelk
