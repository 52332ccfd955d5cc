#include "manual/area_removal.h"

#include <algorithm>
#include <string>

#include "catalogue/area_listing.h"
#include "common/console.h"
#include "common/process_end.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// The number field takes at most this many characters; a longer entry is refused.
constexpr std::size_t kNumberFieldWidth = 5;

// Takes area numbers until an empty line, the end of input, or as many entries as there are
// areas; each accepted number n is row n - 1 of the echo area table.
void readChosenAreas(Session& session) {
    Console& console = session.console;
    std::vector<int>& rows = session.chosenAreas.rows;
    rows.clear();
    session.chosenAreas.chosenLimits.clear();
    const std::size_t areaCount = session.echoAreas.size();
    while (rows.size() < areaCount) {
        console.write("\r# Area number to remove    - ");
        const std::string typed = readTypedLine(console);
        if (typed.empty())
            break;
        if (typed.size() > kNumberFieldWidth) {
            console.write(formatText("\aToo long .. an area number has at most %zu characters!\n",
                                     kNumberFieldWidth));
            continue;
        }
        const long number = parseDecimal(typed);
        if (number < 1) {
            console.write("\a= " + typed + " = is an invalid input!\n");
        } else if (static_cast<unsigned long>(number) > areaCount) {
            console.write(formatText("\aNumber out of range ..  1 - %zu only!\n", areaCount));
        } else {
            rows.push_back(static_cast<int>(number - 1));
        }
    }
}

}  // namespace

void removeEchoAreas(Session& session) {
    Console& console = session.console;
    console.clearScreen();
    session.modes.removeMode = true;
    console.write(
        "\nQZELK 1.46 - Echo Area de-reference - takes areas out of your control files\n");
    listEchoAreas(session);

    console.write("\nType the number of each area you wish to remove.\n");
    console.write("Press Enter on a blank line when you are finshed.\n\n");
    readChosenAreas(session);
    std::vector<int>& rows = session.chosenAreas.rows;
    const std::size_t chosenCount = session.chosenAreas.chosenCount();

    console.write(
        formatText("\nEnd of input - Total areas defined for deletion = %zu\n", chosenCount));
    if (chosenCount == 0)
        endProcess(kExitDone);
    if (chosenCount > 1) {
        console.write("\nSORTING list\n");
        std::stable_sort(rows.begin(), rows.end());
    }

    console.write(std::string("\nQZELK will attempt to remove the specified ") +
                  (chosenCount > 1 ? "areas" : "area") + " from VOR control files\n\n");
    for (std::size_t i = 0; i < chosenCount; ++i) {
        console.write(formatText("* area %zu = ", i + 1) +
                      session.echoAreas[static_cast<std::size_t>(rows[i])].areaPath + "\n");
    }

    if (!askYesNo(console, "\nOk to proceed? y/n ")) {
        console.write("\nAborting.. press a key to continue ");
        waitForKey(console);
        endProcess(kExitDone);
    }
    console.write("\nAccessing Squish.Cfg .. Standby..\n");
    if (!removeAreasFromSquishCfg(session)) {
        console.write("Press ENTER to continue.. ");
        waitForKey(console);
        console.write("\n");
        endProcess(kExitDone);
    }
    console.write("Accessing Msged.Cfg  .. Standby..\n");
    removeAreasFromMsgedCfg(session);
    console.write("Accessing Mail.Bat   .. Standby..\n");
    removeAreasFromMailBat(session);

    console.write(formatText("\n%zu ", chosenCount) + (chosenCount == 1 ? "Area" : "Areas") +
                  formatText(" deleted out of the %zu specified..\n", chosenCount));
    console.write("Press ENTER to continue.. ");
    waitForKey(console);
    console.write("\n");
    endProcess(kExitDone);
}

}  // namespace orfzelk
