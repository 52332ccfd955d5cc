#include "manual/manual_entry.h"

#include <optional>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/area_name.h"
#include "common/console.h"
#include "common/text.h"
#include "common/warning_texts.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {
namespace {

// A refused name is shown with at most this many of its bytes: enough to see what is wrong.
constexpr std::size_t kMaxShownRefusal = 60;

// Reads typed area names into the pending list, upper-cased, until an empty line, the end of
// input or a full list. A name that could not stand safely in the control files, that squish.cfg
// defines already, or that was typed before in this run is refused, and the same number is asked
// for again.
PendingAreas readAreaNames(Console& console, FileSystem& files) {
    PendingAreas pending;
    std::vector<std::string>& names = pending.names;
    const DefinedAreas defined = readDefinedAreas(files);
    DefinedAreas typedNames;
    while (names.size() < kMaxPendingAreas) {
        console.write(formatText("+ New Area #%zu _ ", names.size() + 1));
        const std::optional<std::string> typed = console.readLine();
        if (!typed || typed->empty())
            break;
        if (!isSafeAreaName(*typed)) {
            const bool cut = typed->size() > kMaxShownRefusal;
            console.write(
                "\a= " + showAreaName(std::string_view(*typed).substr(0, kMaxShownRefusal)) +
                (cut ? "..." : "") + " = can't be an area name:\n" + areaNameRule());
            continue;
        }
        if (defined.defines(*typed)) {
            console.write("\a= " + *typed + " = is an area of Squish.Cfg already!\n");
            continue;
        }
        if (typedNames.defines(*typed)) {
            console.write("\a= " + *typed + " = was entered already!\n");
            continue;
        }
        typedNames.add(*typed);
        names.push_back(upperAscii(*typed));
    }
    return pending;
}

}  // namespace

EntryOutcome runManualEntry(Console& console, FileSystem& files, const SiteConfig& site) {
    console.write("\nCarefully enter the exact area name you wish to istall into your setup.\n");
    console.write("Press ENTER on an empty line when you are finished:\n\n");
    PendingAreas pending = readAreaNames(console, files);
    if (pending.names.empty()) {
        console.write("\nNo Message area defined .. Input aborted .. Press a key to continue ");
        waitForKey(console);
        console.write("\n\n");
        return {};
    }

    // Both writers add the same areas with the same message bases, whatever is answered.
    const NewAreas newAreas = settleNewAreas(console, files, site, pending);
    EntryOutcome outcome{
        askControlFileUpdates(
            console, files, site, newAreas,
            {"\nUpdate SQUISH.CFG? y/n ", "\n\nUpdate MSGED.CFG? y/n ", "\nUpdate MAIL.BAT? y/n "}),
        std::move(pending)};
    if (outcome.failed)
        return outcome;

    if (configurationUpdates(outcome) == 0) {
        console.write(std::string(kNoConfigurationUpdated) + "\n");
    } else {
        console.write("\nPress a key to continue ... ");
    }
    waitForKey(console);
    return outcome;
}

}  // namespace orfzelk
