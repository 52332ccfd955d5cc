#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/echo_area_table.h"
#include "common/lines.h"

namespace orfzelk {

// Areas named by their tags, as scripts name them: the word after the EchoArea keyword, ASCII
// letter case ignored. Where two lines give the same tag, the first one counts. An empty tag
// names no area.

// The tag of the area that a row of the echo area table gives, read from the line that the row
// was read from; empty for a row of no line.
std::string_view echoAreaRowTag(const EchoAreaRow& row);

// The row of the echo area table whose area has this tag.
std::optional<std::size_t> rowOfTag(const EchoAreaTable& table, std::string_view tag);

// The EchoArea line of squish.cfg that defines a tag, and the row it gives.
struct TaggedLine {
    std::size_t lineIndex = 0;       // its place among the lines, counted from 0
    std::string_view text;           // the line without its line end
    std::optional<std::size_t> row;  // none for a line that names no base, which gives no row
};

// Searches the lines of squish.cfg (those before its DOS text end) for the line of a tag.
std::optional<TaggedLine> findTaggedLine(const LineList& lines, std::string_view tag);

// What the unattended listing prints for an EchoArea line: its tag, the message base as written
// and the limit text of its row, but never cut, separated by tabs, and a line end. None of them
// holds a tab or a line feed. A line that gives no row has both fields empty; a line that is no
// EchoArea line, or has no tag, gives nothing.
std::optional<std::string> areaListLine(std::string_view line);

// Those lines for every EchoArea line of squish.cfg, in file order.
std::string areaList(const LineList& lines);

}  // namespace orfzelk
