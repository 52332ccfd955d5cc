#include "catalogue/limit_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/area_tags.h"
#include "catalogue/echo_area_table.h"
#include "common/console.h"
#include "common/control_file.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// Typed input longer than its field is refused, not cut.
constexpr std::size_t kNumberFieldLength = 9;
constexpr std::size_t kLimitFieldLength = 4;
// The columns after the flag letter that hold the limit value.
constexpr std::size_t kValueColumns = 4;
// The letter a bare "-$" gets with its limit: the listing shows every flag in upper case, so the
// file then reads as the listing shows it.
constexpr char kBareFlagLetter = 'M';

constexpr std::string_view kNotice =
    "\nCAREFULLY! record the area number of the area(s) you wish to set a static\n"
    "message limit for. You will be asked to supply the number of the area and\n"
    "a maximum number of messages for that area.\n\nPress a key to continue .. ";
constexpr std::string_view kAreaPrompt = "\rArea number to change maximum message limit for    - ";
constexpr std::string_view kLimitPrompt = "Maximum allowable number of messages for this area - ";
constexpr std::string_view kLimitNotNumber = "\aDigits only, or nothing to clear the limit!\n";
constexpr const char* kChosenAgain = "Area %zu was chosen before: the limit typed last counts.\n";
constexpr std::string_view kConfirm = "\nUpdate your SQUISH.CFG? y/n ";
constexpr std::string_view kSorted = "\nSorted list:";
constexpr std::string_view kCannotAccess =
    "\nCannot access configuration file aborting process .. Press a key ";
constexpr std::string_view kPressAnyKey = "\nPress any key to continue ";
constexpr std::string_view kLimitsUnchanged =
    "\nSquish.Cfg left unchanged: every limit chosen stands there already.\n";
constexpr std::string_view kLeftUnchanged = "\nSquish.Cfg left unchanged.\n";
constexpr std::string_view kListingStale =
    "\n\a! The EchoArea lines of Squish.Cfg changed after they were listed: Squish.Cfg is "
    "unchanged.\nPlease run again .. Press a key ";

std::string tooLong(std::size_t field) {
    return formatText("\aToo long ..  %zu characters only!\n", field);
}

bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The limit for one area: nothing (which clears the value) or up to four digits.
std::string readLimit(Console& console) {
    for (;;) {
        console.write(kLimitPrompt);
        std::string limit = readTypedLine(console);
        if (limit.size() > kLimitFieldLength)
            console.write(tooLong(kLimitFieldLength));
        else if (!allDigits(limit))
            console.write(kLimitNotNumber);
        else
            return limit;
    }
}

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
EditDecision rewriteChosenLines(Console& console, const EchoAreaTable& table,
                                const ChosenAreas& chosen, AreaNaming naming,
                                const LineList& current, LineWriter& out, LimitPass& pass) {
    if (!listsTheLinesOf(table, current))
        return EditDecision::abandon;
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
        console.write("\r\xB2 Searching " + area.areaPath + "            ");
        if (lineIndex != area.lineIndex) {
            out.copy(line);
            continue;
        }
        const std::size_t flag = findLimitFlag(line.text);
        if (flag == std::string::npos) {
            const std::string named = naming == AreaNaming::byTag
                                          ? std::string(echoAreaRowTag(area))
                                          : formatText("%zu", entry.row + 1);
            console.write("\n\a! Cannot process area " + named +
                          " * Check Squish Config for correct syntax!\n");
            console.write("\xB2 " + std::string(line.text) + "\n");
            out.copy(line);
            ++pass.refused;
        } else {
            const std::string rewritten = rewriteLimit(line.text, flag, entry.limit);
            console.write("Matched!\n\xB0 " + std::string(line.text) + "\n");
            console.write("\xB2 " + rewritten + "\n");
            out.copy({rewritten, line.end});
            pass.rewritten.push_back(area.areaPath);
            ++pass.matches;
        }
        ++sought;
    }
    return EditDecision::commit;
}

}  // namespace

ChosenAreas readLimitEntries(Console& console, const EchoAreaTable& table) {
    ChosenAreas chosen;
    std::unordered_map<std::size_t, std::size_t> entryOfRow;  // each row's place in `chosen`
    const std::size_t areaCount = table.size();
    while (chosen.chosenCount() < areaCount) {
        console.write(kAreaPrompt);
        const std::string typed = readTypedLine(console);
        if (typed.empty())
            break;
        if (typed.size() > kNumberFieldLength) {
            console.write(tooLong(kNumberFieldLength));
            continue;
        }
        const std::optional<std::size_t> row = rowOfAreaNumber(parseDecimal(typed), areaCount);
        if (!row) {
            console.write(formatText("\aNumber out of range ..  1 - %zu only!\n", areaCount));
            continue;
        }
        std::string limit = readLimit(console);
        console.write("\n");
        const auto [earlier, isNew] = entryOfRow.try_emplace(*row, chosen.areas.size());
        if (isNew) {
            chosen.areas.push_back({*row, std::move(limit)});
            continue;
        }
        chosen.areas[earlier->second].limit = std::move(limit);
        console.write(formatText(kChosenAgain, *row + 1));
    }
    return chosen;
}

void showLimitNotice(Console& console) {
    console.write(kNotice);
    waitForKey(console);
}

void sortChosenAreas(ChosenAreas& chosen) {
    std::stable_sort(chosen.areas.begin(), chosen.areas.end(),
                     [](const ChosenArea& a, const ChosenArea& b) { return a.row < b.row; });
}

LimitPass applyMessageLimits(Console& console, FileSystem& files, const EchoAreaTable& table,
                             ChosenAreas chosen, AreaNaming naming) {
    sortChosenAreas(chosen);
    LimitPass pass;
    const UpdateOutcome outcome = updateControlFile(
        files, console, kSquishCfg, kLimitEditorBackup,
        [&](const LineList& current, LineWriter& out) {
            return rewriteChosenLines(console, table, chosen, naming, current, out, pass);
        });
    // The pass abandons its edit for one reason only: the lines are no longer those listed.
    pass.status = outcome == UpdateOutcome::updated     ? LimitPass::Status::updated
                  : outcome == UpdateOutcome::unchanged ? LimitPass::Status::unchanged
                  : outcome == UpdateOutcome::abandoned ? LimitPass::Status::listingStale
                                                        : LimitPass::Status::failed;
    if (pass.status != LimitPass::Status::updated)
        pass.rewritten.clear();
    return pass;
}

LimitOutcome editMessageLimits(Console& console, FileSystem& files, const EchoAreaTable& table) {
    LimitOutcome outcome;
    ChosenAreas& chosen = outcome.chosen;
    chosen = readLimitEntries(console, table);
    console.write(formatText("\nEnd of input - Total areas defined for change = %zu\n",
                             chosen.chosenCount()));
    if (chosen.chosenCount() == 0)
        return outcome;

    if (!askYesNo(console, kConfirm))
        return outcome;

    if (chosen.chosenCount() > 1) {
        sortChosenAreas(chosen);
        console.write(kSorted);
    }

    const LimitPass pass = applyMessageLimits(console, files, table, chosen);
    switch (pass.status) {
        case LimitPass::Status::listingStale:
            console.write(kListingStale);
            waitForKey(console);
            outcome.failed = true;
            return outcome;
        case LimitPass::Status::failed:
            console.write(kCannotAccess);
            waitForKey(console);
            outcome.failed = true;
            return outcome;
        case LimitPass::Status::unchanged:
            console.write(pass.refused == 0 ? kLimitsUnchanged : kLeftUnchanged);
            break;
        case LimitPass::Status::updated:
            outcome.changes.push_back({kSquishCfg, pass.rewritten});
            break;
    }

    // A line found without a flag to write is searched but no match.
    const std::size_t searched = pass.matches + pass.refused;
    console.write(formatText(pass.matches == 1 ? "\n%zu lines scanned .. %zu match found .."
                                               : "\n%zu lines scanned .. %zu matches found ..",
                             pass.linesRead, pass.matches));
    console.write(formatText(
        searched == 1 ? " %zu Area searched out of %zu.." : " %zu Areas searched out of %zu..",
        searched, chosen.chosenCount()));
    console.write(kPressAnyKey);
    waitForKey(console);
    return outcome;
}

}  // namespace orfzelk
