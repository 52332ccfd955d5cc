#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/run_values.h"
#include "common/text.h"

namespace orfzelk {

inline constexpr std::size_t kMaxLimitTextLength = 7;

// The echo areas of squish.cfg, or why it could not be read (missing, or the system's reason).
struct EchoAreaRead {
    std::optional<EchoAreaTable> table;
    FileResult failure;
};

// squish.cfg as one run reads it once: its bytes, or why it could not be read.
struct SquishCfgText {
    bool read = false;
    std::string bytes;
    FileResult failure;
};

SquishCfgText readSquishCfg(FileReader& files);

// The text of squish.cfg before its DOS text end; empty when it was not read.
std::string_view squishCfgLines(const SquishCfgText& squishCfg);

// The echo area table of squish.cfg's bytes, or its failure.
EchoAreaRead echoAreaTableOf(const SquishCfgText& squishCfg);

// Reads the EchoArea lines of squish.cfg: for each area line that names a message base, the base
// and the text of its "-$" flag ("n/a" without one). Prints nothing.
EchoAreaRead readEchoAreaTable(FileReader& files);

// An area line is read as the tosser reads it: words separated by blanks (spaces and tabs), the
// keyword, the tag, the message base, then the flags and links. The base is the word after the
// tag as written, whatever it holds: a path without a drive letter, a "-$", a control byte.

// Where the text of a limit flag or its value ends: at a blank, at any other control byte, or at
// the line end.
constexpr bool endsAreaWord(char c) {
    return c == ' ' || isControlByte(c);
}

// A line whose first 8 characters are "EchoArea" in any letter case: an area line of squish.cfg.
bool isEchoAreaLine(std::string_view line);

// The base and limit of the row that an area line gives (without its place and text), or nothing
// for a line that gives none. The limit is the flag's text as the listing shows it: upper-cased
// (a to z only), up to a control byte, cut to kMaxLimitTextLength.
std::optional<EchoAreaRow> readEchoAreaLine(std::string_view line);

// Where the limit flag stands in an area line: the first word after the base that starts with
// "-$". npos for a line without one or without a row.
std::size_t limitFlagAt(std::string_view line);

// The limit text of an area line's flag whole, upper-cased and up to a control byte as in the
// row, but never cut; "n/a" without a flag.
std::string wholeLimitText(std::string_view line);

// The message base of an area line, the word after its tag, as it stands in the line and in the
// row it gives; empty for a line that gives no row.
std::string_view echoAreaPathText(std::string_view line);

// The row that an area number of the listing names (the numbers count from 1), or nothing when
// the table has no such row.
std::optional<std::size_t> rowOfAreaNumber(long number, std::size_t rows);

// Whether the lines that give rows are still exactly those the table was read from, at the same
// places: a tool that names areas by the listing's numbers changes squish.cfg only then.
bool listsTheLinesOf(const EchoAreaTable& table, const LineList& lines);

}  // namespace orfzelk
