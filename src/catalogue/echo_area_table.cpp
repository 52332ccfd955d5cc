/*
 * Turns the area lines of squish.cfg into table rows and checks later that a table still matches
 * the file. The single-line readers share one test for a row and measure from the drive letter, so
 * they agree on where path and flag stand. The table reader adds each row's place and text, which
 * the later check compares with the current lines.
 */
#include "catalogue/echo_area_table.h"

#include <optional>
#include <string>
#include <utility>

#include "common/lines.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kAreaKeyword = "EchoArea";
constexpr std::string_view kAccessFailure = "\n\rAccess Failure!\n\r";

// Where the word of the area text that starts at `from` ends (see endsAreaWord).
std::size_t wordEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && !endsAreaWord(text[from]))
        ++from;
    return from;
}

// Whether an area line gives a row: it has a drive letter, one before its first colon.
bool givesRow(std::string_view line) {
    return isEchoAreaLine(line) && line.find(':') != std::string_view::npos;
}

}  // namespace

std::size_t limitFlagAt(std::string_view line) {
    if (!givesRow(line))
        return std::string_view::npos;
    // The keyword fills the first eight characters, so the colon stands at 8 or later and the
    // subtraction cannot wrap.
    const std::size_t area = line.find(':') - 1;
    // Starting at the drive letter keeps a "-$" inside the area tag from being taken for the flag.
    return line.find("-$", area);
}

std::optional<EchoAreaRow> readEchoAreaLine(std::string_view line) {
    if (!givesRow(line))
        return std::nullopt;
    const std::size_t areaStart = line.find(':') - 1;
    std::string area(line.substr(areaStart));
    std::string limit = "n/a";
    if (const std::size_t flagAt = limitFlagAt(line); flagAt != std::string_view::npos) {
        const std::size_t flag = flagAt - areaStart;
        // Folding runs to the line end, so a "-$" inside the path word also changes the case of
        // the path's tail.
        for (std::size_t i = flag; i < area.size(); ++i)
            area[i] = toUpperAscii(area[i]);
        // For "C:\MSG\TAG -$m12345" the flag is at 11 and gives "-$M12345", then cut to "-$M1234".
        limit = area.substr(flag, wordEnd(area, flag) - flag);
        if (limit.size() > kMaxLimitTextLength)
            limit.resize(kMaxLimitTextLength);
    }
    // The path is cut last because the flag usually lies beyond its end.
    area.resize(wordEnd(area, 0));
    return EchoAreaRow{std::move(area), std::move(limit), 0, {}};
}

std::string_view echoAreaPathText(std::string_view line) {
    if (!givesRow(line))
        return {};
    const std::string_view area = line.substr(line.find(':') - 1);
    return area.substr(0, wordEnd(area, 0));
}

EchoAreaRead readEchoAreaTable(FileSystem& files) {
    if (!files.exists(kSquishCfg))
        return {std::nullopt, std::string(kAccessFailure)};
    std::string bytes;
    if (const FileResult read = files.readFile(kSquishCfg, bytes); !read.ok())
        return {std::nullopt, std::string(kAccessFailure) + "squish.cfg: " + read.reason + "\n\r"};
    EchoAreaTable table;
    std::size_t index = 0;
    for (const Line& line : splitLines(splitDosText(bytes).text)) {
        if (std::optional<EchoAreaRow> row = readEchoAreaLine(line.text)) {
            row->lineIndex = index;
            row->lineText = line.text;
            table.add(std::move(*row));
        }
        // Lines without a row count too, so the index is a place in the whole file.
        ++index;
    }
    return {std::move(table), {}};
}

EchoAreaTable readEchoAreaTable(FileSystem& files, Console& console) {
    EchoAreaRead read = readEchoAreaTable(files);
    if (!read.table) {
        console.writeDirect(read.failure);
        return {};
    }
    return std::move(*read.table);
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
