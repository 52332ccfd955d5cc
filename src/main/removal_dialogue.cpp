/*
 * Runs the dialogue that takes echo areas out of the control files: numbers are read into rows of
 * the table, sorted, shown for confirmation and handed to removeChosenAreas, whose callbacks print
 * and log each pass. The refuse file is updated only afterwards, from the outcome of those passes.
 * An empty choice or a refused confirmation returns a default outcome before the passes start. The
 * same table must serve throughout, because a choice is held as a row index.
 */
#include "main/removal_dialogue.h"

#include <algorithm>
#include <optional>
#include <string>

#include "catalogue/echo_area_table.h"
#include "common/console.h"
#include "common/text.h"
#include "common/version.h"
#include "main/refuse_texts.h"
#include "main/report_facts.h"
#include "main/text_sink.h"
#include "main/update_dialogue.h"
#include "manual/area_removal.h"

namespace orfzelk {
namespace {

// The number field takes at most this many characters; a longer entry is refused.
constexpr std::size_t kNumberFieldWidth = 5;

// Takes area numbers until an empty line, the end of input, or as many entries as there are
// areas; each accepted number n is row n - 1 of the echo area table.
ChosenAreas readChosenAreas(Console& console, const EchoAreaTable& table) {
    // Refused entries do not use up a slot, but a repeated number does: with 3 areas, the entries
    // 2, 2, 1 end the loop without an empty line. An empty table asks nothing.
    ChosenAreas chosenAreas;
    std::vector<ChosenArea>& chosen = chosenAreas.areas;
    const std::size_t areaCount = table.size();
    while (chosen.size() < areaCount) {
        console.write("\r# Area number to remove    - ");
        const std::string typed = readTypedLine(console);
        if (typed.empty())
            break;
        if (typed.size() > kNumberFieldWidth) {
            console.write(formatText("\aToo long .. an area number has at most %zu characters!\n",
                                     kNumberFieldWidth));
            continue;
        }
        // Anything that parses to less than 1, such as 0, is called invalid, while a number above
        // the table size gets the range message.
        const long number = parseDecimal(typed);
        if (number < 1) {
            console.write("\a= " + typed + " = is an invalid input!\n");
        } else if (const std::optional<std::size_t> row = rowOfAreaNumber(number, areaCount)) {
            chosen.push_back({*row, {}});
        } else {
            console.write(formatText("\aNumber out of range ..  1 - %zu only!\n", areaCount));
        }
    }
    return chosenAreas;
}

}  // namespace

void rememberRemovals(Console& console, FileSystem& files, const Settings& settings,
                      const EchoAreaTable& table, const RemovalOutcome& outcome,
                      RunReport* report) {
    // With no tag removed, the refuse file is not touched and nothing is shown.
    const std::vector<std::string> tags = removedTags(table, outcome);
    if (tags.empty())
        return;
    const RefuseChange change = rememberRemovedTags(files, settings, tags, localDateTime());
    ConsoleSink sink(console);
    showRefuseChange(sink, change);
    if (report)
        reportRefuseChange(*report, files, change);
}

void showRemovalTitle(Console& console) {
    console.clearScreen();
    console.write("\nQZELK " + std::string(kVersion) +
                  " - Echo Area de-reference - takes areas out of your control files\n");
}

RemovalOutcome removeEchoAreas(Console& console, FileSystem& files, const EchoAreaTable& table,
                               const Settings& settings, RunReport* report,
                               const AfterRemovalPasses& afterPasses) {
    console.write("\nType the number of each area you wish to remove.\n");
    console.write("Press Enter on a blank line when you are finshed.\n\n");
    ChosenAreas chosenAreas = readChosenAreas(console, table);
    std::vector<ChosenArea>& chosen = chosenAreas.areas;
    const std::size_t chosenCount = chosenAreas.chosenCount();

    console.write(
        formatText("\nEnd of input - Total areas defined for deletion = %zu\n", chosenCount));
    if (chosenCount == 0)
        return {};
    if (chosenCount > 1) {
        console.write("\nSORTING list\n");
        // Sorting by row puts repeated choices side by side, which the count of deleted areas
        // below depends on.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const ChosenArea& a, const ChosenArea& b) { return a.row < b.row; });
    }

    console.write(std::string("\nQZELK will attempt to remove the specified ") +
                  (chosenCount > 1 ? "areas" : "area") + " from VOR control files\n\n");
    for (std::size_t i = 0; i < chosenCount; ++i) {
        console.write(formatText("* area %zu = ", i + 1) + table[chosen[i].row].areaPath + "\n");
    }

    if (!askYesNo(console, "\nOk to proceed? y/n ")) {
        console.write("\nAborting.. press a key to continue ");
        waitForKey(console);
        return {};
    }
    RemovalOutcome outcome = removeChosenAreas(
        files, table, chosenAreas, [&](UpdateStep step) { showRemovalStart(console, step); },
        [&](UpdateStep step, const FileUpdate& update) {
            // The report is optional: without one, the pass is still shown on the console.
            showRemovalPass(console, step, update);
            if (report)
                reportRemovalPass(*report, files, step, table, update);
        });
    // The choice moves into the outcome only now that the passes have read it. From here on
    // `chosen` refers to a moved-from object, so later code uses outcome.chosen and the
    // chosenCount taken earlier.
    outcome.chosen = std::move(chosenAreas);
    rememberRemovals(console, files, settings, table, outcome, report);
    if (afterPasses)
        afterPasses(outcome);
    // An area counts as deleted once its line has left squish.cfg, each area once; while
    // squish.cfg is unchanged the other files keep the areas too.
    std::size_t deleted = 0;
    if (!outcome.failed) {
        const std::vector<ChosenArea>& sorted = outcome.chosen.areas;
        // Rows 4, 1, 4 were sorted to 1, 4, 4 and give 2 deleted out of the 3 specified. After a
        // failure the count stays 0.
        for (std::size_t i = 0; i < chosenCount; ++i) {
            if (i == 0 || sorted[i].row != sorted[i - 1].row)
                ++deleted;
        }
    }

    console.write(formatText("\n%zu ", deleted) + (deleted == 1 ? "Area" : "Areas") +
                  formatText(" deleted out of the %zu specified..\n", chosenCount));
    console.write("Press ENTER to continue.. ");
    waitForKey(console);
    console.write("\n");
    return outcome;
}

}  // namespace orfzelk
