#include "catalogue/echo_area_table.h"

#include <optional>
#include <string>
#include <utility>

#include "common/lines.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kAreaKeyword = "EchoArea";
constexpr std::string_view kFlagStart = "-$";
constexpr std::string_view kNoLimit = "n/a";

// An area line without the CRs that end it: a last line may end in a bare CR, which belongs to
// the line end, not to its last word.
std::string_view withoutEndingCrs(std::string_view line) {
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The text of an area line from its base on: the words after the keyword and the tag.
std::string_view fromBase(std::string_view line) {
    return skipWord(skipWord(withoutEndingCrs(line)));
}

// Whether an area line gives a row: it names a message base after its tag.
bool givesRow(std::string_view line) {
    return isEchoAreaLine(line) && !firstWord(fromBase(line)).empty();
}

// The limit flag of an area line as written: the first word after the base that starts with
// "-$"; empty without one.
std::string_view flagWord(std::string_view line) {
    if (!givesRow(line))
        return {};
    for (std::string_view rest = skipWord(fromBase(line)); !rest.empty(); rest = skipWord(rest)) {
        if (rest.starts_with(kFlagStart))
            return firstWord(rest);
    }
    return {};
}

// The limit text of a flag word: up to its first control byte, upper-cased (a to z only); "n/a"
// without a flag.
std::string limitTextOf(std::string_view flag) {
    return flag.empty() ? std::string(kNoLimit) : upperAscii(upToControlByte(flag));
}

}  // namespace

std::size_t limitFlagAt(std::string_view line) {
    const std::string_view flag = flagWord(line);
    return flag.empty() ? std::string_view::npos
                        : static_cast<std::size_t>(flag.data() - line.data());
}

std::optional<EchoAreaRow> readEchoAreaLine(std::string_view line) {
    if (!givesRow(line))
        return std::nullopt;
    std::string limit = limitTextOf(flagWord(line));
    if (limit.size() > kMaxLimitTextLength)
        limit.resize(kMaxLimitTextLength);
    return EchoAreaRow{std::string(echoAreaPathText(line)), std::move(limit), 0, {}};
}

std::string wholeLimitText(std::string_view line) {
    return limitTextOf(flagWord(line));
}

std::string_view echoAreaPathText(std::string_view line) {
    return isEchoAreaLine(line) ? firstWord(fromBase(line)) : std::string_view();
}

SquishCfgText readSquishCfg(FileReader& files) {
    SquishCfgText squishCfg;
    const FileResult read = files.readFile(kSquishCfg, squishCfg.bytes);
    squishCfg.read = read.ok();
    if (!squishCfg.read)
        squishCfg.failure = read;
    if (!squishCfg.read)
        squishCfg.bytes.clear();
    return squishCfg;
}

std::string_view squishCfgLines(const SquishCfgText& squishCfg) {
    return splitDosText(squishCfg.bytes).text;
}

EchoAreaRead echoAreaTableOf(const SquishCfgText& squishCfg) {
    if (!squishCfg.read)
        return {std::nullopt, squishCfg.failure};
    EchoAreaTable table;
    std::size_t index = 0;
    for (const Line& line : splitLines(squishCfgLines(squishCfg))) {
        if (std::optional<EchoAreaRow> row = readEchoAreaLine(line.text)) {
            row->lineIndex = index;
            row->lineText = line.text;
            table.add(std::move(*row));
        }
        ++index;
    }
    return {std::move(table), {}};
}

EchoAreaRead readEchoAreaTable(FileReader& files) {
    return echoAreaTableOf(readSquishCfg(files));
}

bool isEchoAreaLine(std::string_view line) {
    return startsWithIgnoreCase(line, kAreaKeyword);
}

bool listsTheLinesOf(const EchoAreaTable& table, const LineList& lines) {
    std::size_t row = 0;
    std::size_t index = 0;
    for (const Line& line : lines) {
        if (givesRow(line.text)) {
            // The size test comes first, since an added area line would otherwise index past the
            // table.
            if (row == table.size() || table[row].lineIndex != index ||
                table[row].lineText != line.text)
                return false;
            ++row;
        }
        ++index;
    }
    // Rows left over mean that listed lines have gone.
    return row == table.size();
}

std::optional<std::size_t> rowOfAreaNumber(long number, std::size_t rows) {
    // Testing for less than 1 first keeps a negative number from becoming huge in the cast. With 5
    // rows, 5 gives row 4 and 6 gives nothing.
    if (number < 1 || static_cast<unsigned long>(number) > rows)
        return std::nullopt;
    return static_cast<std::size_t>(number) - 1;
}

}  // namespace orfzelk
