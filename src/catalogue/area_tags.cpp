/*
 * Finds echo areas by tag, among the table's rows or the lines of squish.cfg, and writes the
 * tab-separated listing. Both searches run from the front and stop at the first match. The lines
 * are judged by readEchoAreaLine, as when the table is built, so the row numbers agree.
 */
#include "catalogue/area_tags.h"

#include "catalogue/defined_areas.h"
#include "common/text.h"

namespace orfzelk {
namespace {

bool hasTag(std::string_view line, std::string_view tag) {
    // Lines of other kinds have an empty tag, so an empty `tag` would otherwise match the first of
    // them.
    return !tag.empty() && equalsIgnoreCase(echoAreaTag(line), tag);
}

}  // namespace

std::string_view echoAreaRowTag(const EchoAreaRow& row) {
    return echoAreaTag(row.lineText);
}

std::optional<std::size_t> rowOfTag(const EchoAreaTable& table, std::string_view tag) {
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (hasTag(table[row].lineText, tag))
            return row;
    }
    return std::nullopt;
}

std::optional<TaggedLine> findTaggedLine(const LineList& lines, std::string_view tag) {
    std::size_t index = 0;
    std::size_t rows = 0;  // rows that the lines before it give
    for (const Line& line : lines) {
        const bool givesRow = readEchoAreaLine(line.text).has_value();
        if (hasTag(line.text, tag)) {
            // Stays empty for a tag without a base, even if a later line repeats the tag with one;
            // rowOfTag would find that later line.
            std::optional<std::size_t> row;
            if (givesRow)
                row = rows;
            return TaggedLine{index, line.text, row};
        }
        rows += givesRow ? 1 : 0;
        ++index;
    }
    return std::nullopt;
}

std::optional<std::string> areaListLine(std::string_view line) {
    const std::string_view tag = echoAreaTag(line);
    if (tag.empty())
        return std::nullopt;
    const std::optional<EchoAreaRow> row = readEchoAreaLine(line);
    if (!row)
        return std::string(tag) + "\t\t\n";
    // The row's own limit is cut to 7 characters: "-$m12345" is listed as "-$M12345", not
    // "-$M1234".
    return std::string(tag) + "\t" + row->areaPath + "\t" + wholeLimitText(line) + "\n";
}

std::string areaList(const LineList& lines) {
    std::string out;
    for (const Line& line : lines) {
        if (const std::optional<std::string> listed = areaListLine(line.text))
            out += *listed;
    }
    return out;
}

}  // namespace orfzelk
