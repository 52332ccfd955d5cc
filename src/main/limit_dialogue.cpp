/*
 * Lets the operator set message limits by area number and writes them to squish.cfg in a single
 * pass. The typed entries are gathered first, then confirmed, sorted and handed to
 * applyMessageLimits; only after that pass is its course shown, from the LimitPass it returned.
 * The numbers typed are rows of the table that was listed, so the same table has to go through
 * reading, pass and display. Whatever way the dialogue ends, the caller gets a LimitOutcome with
 * the choices, the changes made and whether it failed.
 */
#include "main/limit_dialogue.h"

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/area_tags.h"
#include "catalogue/echo_area_table.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/report_facts.h"
#include "main/update_dialogue.h"

namespace orfzelk {
namespace {

// Typed input longer than its field is refused, not cut.
constexpr std::size_t kNumberFieldLength = 9;
constexpr std::size_t kLimitFieldLength = 4;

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

// True for empty text as well, which is how an empty limit gets through readLimit to clear the
// value.
bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The limit for one area: nothing (which clears the value) or up to four digits.
std::string readLimit(Console& console) {
    // There is no way out but a valid limit: "12345" is too long, "12a" is not all digits, and
    // "200" or an empty line is returned.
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

}  // namespace

ChosenAreas readLimitEntries(Console& console, const EchoAreaTable& table) {
    AreaChoice choice;
    const std::size_t areaCount = table.size();
    // An empty table asks nothing. Once each area has an entry the loop ends by itself, so the
    // last limit typed can no longer be corrected here.
    while (choice.chosen.chosenCount() < areaCount) {
        console.write(kAreaPrompt);
        const std::string typed = readTypedLine(console);
        if (typed.empty())
            break;
        // The length is checked before the text is parsed, so a number has at most nine digits and
        // stays below 2^31.
        if (typed.size() > kNumberFieldLength) {
            console.write(tooLong(kNumberFieldLength));
            continue;
        }
        // Numbers count from 1 and rows from 0: area 3 of the listing is row 2, which is why the
        // messages add 1 again.
        const std::optional<std::size_t> row = rowOfAreaNumber(parseDecimal(typed), areaCount);
        if (!row) {
            console.write(formatText("\aNumber out of range ..  1 - %zu only!\n", areaCount));
            continue;
        }
        std::string limit = readLimit(console);
        console.write("\n");
        if (choice.choose(*row, std::move(limit)))
            console.write(formatText(kChosenAgain, *row + 1));
    }
    // A member of a local is not moved on return by itself; without std::move the whole list would
    // be copied.
    return std::move(choice.chosen);
}

void showLimitNotice(Console& console) {
    console.write(kNotice);
    waitForKey(console);
}

void showLimitPass(Console& console, const EchoAreaTable& table, const LimitPass& pass,
                   AreaNaming naming) {
    for (const LimitArea& met : pass.areas) {
        const EchoAreaRow& area = table[met.row];
        // The return at the start makes each line overwrite the one before, and the blanks at the
        // end cover what a somewhat longer path left. The blank after \xB2 also ends the hex
        // escape, which would otherwise take in a following hex digit.
        const std::string searching = "\r\xB2 Searching " + area.areaPath + "            ";
        // The pass is over by now: this replays one "Searching" line for each line it went
        // through.
        for (std::size_t line = 0; line < met.linesSearched; ++line)
            console.write(searching);
        // An area that was not reached shows no result; the other two cases show the line as it
        // was found, and a rewritten one also its new form.
        switch (met.found) {
            case LimitArea::Found::notReached:
                break;
            case LimitArea::Found::noFlag: {
                const std::string named = naming == AreaNaming::byTag
                                              ? std::string(echoAreaRowTag(area))
                                              : formatText("%zu", met.row + 1);
                console.write("\n\a! Cannot process area " + named +
                              " * Check Squish Config for correct syntax!\n");
                console.write("\xB2 " + met.oldLine + "\n");
                break;
            }
            case LimitArea::Found::rewritten:
                console.write("Matched!\n\xB0 " + met.oldLine + "\n");
                console.write("\xB2 " + met.newLine + "\n");
                break;
        }
    }
    // The pass's result is put in a FileUpdate so that updateFailureText can word it as it does
    // for the other control-file updates.
    FileUpdate update;
    update.file = kSquishCfg;
    update.backup = kLimitEditorBackup;
    update.update = pass.update;
    console.writeDirect(updateFailureText(update));
}

LimitOutcome editMessageLimits(Console& console, FileSystem& files, const EchoAreaTable& table,
                               RunReport* report) {
    LimitOutcome outcome;
    // A reference into the outcome, so the choices reach the caller from every return below, also
    // when the operator says no.
    ChosenAreas& chosen = outcome.chosen;
    chosen = readLimitEntries(console, table);
    console.write(formatText("\nEnd of input - Total areas defined for change = %zu\n",
                             chosen.chosenCount()));
    if (chosen.chosenCount() == 0)
        return outcome;

    // Nothing is written up to this question. A no leaves the outcome with its choices, no changes
    // and failed still false.
    if (!askYesNo(console, kConfirm))
        return outcome;

    if (chosen.chosenCount() > 1) {
        sortChosenAreas(chosen);
        console.write(kSorted);
    }

    // The pass runs before anything of it is shown or reported, since both work from its result.
    const LimitPass pass = applyMessageLimits(files, table, chosen);
    showLimitPass(console, table, pass);
    if (report)
        reportLimitPass(*report, files, table, chosen, pass);
    // The first two cases wait for a key and return as failures; the other two go on to the counts
    // below.
    switch (pass.update.status) {
        case UpdateStatus::abandoned:
            console.write(kListingStale);
            waitForKey(console);
            outcome.failed = true;
            return outcome;
        case UpdateStatus::failed:
            console.write(kCannotAccess);
            waitForKey(console);
            outcome.failed = true;
            return outcome;
        case UpdateStatus::unchanged:
            // Only when no area was refused can the text say that each limit stands there already;
            // otherwise some line had no flag to write.
            console.write(pass.refused == 0 ? kLimitsUnchanged : kLeftUnchanged);
            break;
        case UpdateStatus::changed:
            outcome.changes.push_back({kSquishCfg, pass.rewritten});
            break;
    }

    // A line found without a flag to write is searched but no match.
    const std::size_t searched = pass.matches + pass.refused;
    // With 3 areas chosen, 1 matched and 1 refused, this gives "1 match found" and the next line
    // "2 Areas searched out of 3".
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
