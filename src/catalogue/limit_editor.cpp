#include "catalogue/limit_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// The columns after the flag letter that hold the limit value.
constexpr std::size_t kValueColumns = 4;
// The letter a bare "-$" gets with its limit: the listing shows every flag in upper case, so the
// file then reads as the listing shows it.
constexpr char kBareFlagLetter = 'M';

// The limit flag of an area line: the "-$" word that the echo area table reads the area's limit
// from, when it is "-$M", "-$m" or a bare "-$" (a blank or the line end after it). Gives the
// position of its "-", or npos: a flag of another kind is none this editor may rewrite, and a
// "-$" elsewhere in the line is not the one the listing showed.
std::size_t findLimitFlag(std::string_view text) {
    const std::size_t at = limitFlagAt(text);
    if (at == std::string_view::npos)
        return std::string_view::npos;
    if (at + 2 == text.size())
        return at;
    const char letter = text[at + 2];
    return letter == 'M' || letter == 'm' || isBlank(letter) ? at : std::string_view::npos;
}

// A bare "-$" names the base's format only: the tosser would read a value after its blank as a
// link. It gets the limit letter, in the case the listing shows, in place of a blank that has
// another blank or the line end after it, else in front of the text that follows.
std::string withLimitLetter(std::string_view text, std::size_t flag) {
    std::string line(text);
    const std::size_t letter = flag + 2;
    const bool spareBlank = letter < line.size() && isBlank(line[letter]) &&
                            (letter + 1 == line.size() || isBlank(line[letter + 1]));
    if (spareBlank)
        line[letter] = kBareFlagLetter;
    else
        line.insert(letter, 1, kBareFlagLetter);
    return line;
}

// Writes `limit` into the four value columns after the flag letter, which keeps its case. When
// the old value and its blanks fill those columns the line keeps its length; when the old value
// is longer, or other text stands closer than the new value needs, the old value is replaced
// whole and the following text moves so that nothing of it is overwritten. A bare flag with no
// limit to give stays as it is.
std::string rewriteLimit(std::string_view original, std::size_t flag, std::string_view limit) {
    const bool bare = flag + 2 == original.size() || isBlank(original[flag + 2]);
    if (bare && limit.empty())
        return std::string(original);
    const std::string withLetter = bare ? withLimitLetter(original, flag) : std::string(original);
    const std::string_view text = withLetter;
    const std::size_t value = flag + 3;  // after "-$" and the flag letter
    std::size_t valueEnd = value;
    while (valueEnd < text.size() && !endsAreaWord(text[valueEnd]))
        ++valueEnd;
    std::size_t nextText = valueEnd;
    while (nextText < text.size() && isBlank(text[nextText]))
        ++nextText;
    const bool atLineEnd = nextText == text.size();

    std::string field(limit);
    field.resize(kValueColumns, ' ');
    const std::size_t fieldEnd = value + kValueColumns;
    const bool fitsInPlace =
        valueEnd <= fieldEnd &&
        (atLineEnd ? text.size() >= fieldEnd
                   : nextText > fieldEnd || (nextText == fieldEnd && limit.size() < kValueColumns));
    if (fitsInPlace) {
        std::string line(text);
        line.replace(value, kValueColumns, field);
        return line;
    }

    std::string line(text.substr(0, value));
    if (atLineEnd)
        return line + std::string(limit);
    const std::string_view gap = text.substr(valueEnd, nextText - valueEnd);
    line += field;
    line += gap.empty() ? std::string_view(" ") : gap;
    line += text.substr(nextText);
    return line;
}

// One pass over the lines in file order: the entries are sorted, so each is sought in the lines
// after the one of the entry before it. An area's line is the line that gave its row, so the
// lines must still be those that were listed.
EditResult rewriteChosenLines(const EchoAreaTable& table, const ChosenAreas& chosen,
                              const LineList& current, LineWriter& out, LimitPass& pass) {
    if (!listsTheLinesOf(table, current))
        return {EditDecision::abandon, UpdateReason::listingStale};
    for (const ChosenArea& entry : chosen.areas)
        pass.areas.push_back({entry.row, entry.limit, 0, LimitArea::Found::notReached, {}, {}});
    std::size_t sought = 0;
    std::size_t index = 0;
    for (const Line& line : current) {
        const std::size_t lineIndex = index++;
        ++pass.linesRead;
        if (sought == chosen.chosenCount()) {
            out.copy(line);
            continue;
        }
        const ChosenArea& entry = chosen.areas[sought];
        const EchoAreaRow& area = table[entry.row];
        LimitArea& met = pass.areas[sought];
        ++met.linesSearched;
        if (lineIndex != area.lineIndex) {
            out.copy(line);
            continue;
        }
        const std::size_t flag = findLimitFlag(line.text);
        met.oldLine = std::string(line.text);
        if (flag == std::string::npos) {
            met.found = LimitArea::Found::noFlag;
            out.copy(line);
            ++pass.refused;
        } else {
            const std::string rewritten = rewriteLimit(line.text, flag, entry.limit);
            met.found = LimitArea::Found::rewritten;
            met.newLine = rewritten;
            out.copy({rewritten, line.end});
            pass.rewritten.push_back(area.areaPath);
            ++pass.matches;
        }
        ++sought;
    }
    return EditDecision::commit;
}

}  // namespace

bool AreaChoice::choose(std::size_t row, std::string limit) {
    const auto [earlier, isNew] = entryOfRow_.try_emplace(row, chosen.areas.size());
    if (isNew) {
        chosen.areas.push_back({row, std::move(limit)});
        return false;
    }
    chosen.areas[earlier->second].limit = std::move(limit);
    return true;
}

void sortChosenAreas(ChosenAreas& chosen) {
    std::stable_sort(chosen.areas.begin(), chosen.areas.end(),
                     [](const ChosenArea& a, const ChosenArea& b) { return a.row < b.row; });
}

LimitPass applyMessageLimits(FileSystem& files, const EchoAreaTable& table, ChosenAreas chosen) {
    sortChosenAreas(chosen);
    LimitPass pass;
    pass.update = updateControlFile(
        files, kSquishCfg, kLimitEditorBackup, [&](const LineList& current, LineWriter& out) {
            return rewriteChosenLines(table, chosen, current, out, pass);
        });
    if (pass.update.status != UpdateStatus::changed)
        pass.rewritten.clear();
    return pass;
}

}  // namespace orfzelk
