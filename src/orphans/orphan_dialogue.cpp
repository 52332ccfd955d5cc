/*
 * Takes the result of a scan through a dialogue with the operator. Without homeless messages it
 * waits for a key and ends; otherwise it lists the new areas, settles them once and hands that one
 * result to the questions about the control files. A toss is offered only after at least one
 * configuration update.
 */
#include "orphans/orphan_dialogue.h"

#include <string>

#include "common/area_name.h"
#include "common/text.h"
#include "common/warning_texts.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {

Outcome runOrphanDialogue(Console& console, FileSystem& files, const SiteConfig& site,
                          int homelessCount, const PendingAreas& pending) {
    if (homelessCount == 0) {
        console.write("\n\nNOTHING TO DO! Press a key to continue .. ");
        waitForKey(console);
        return {};
    }

    // The count can exceed the list below: a message for an area that squish.cfg defines is
    // counted but has no name in `pending`.
    console.write(formatText("\n%d homeless messages found in BAD.SQD\n\n", homelessCount));
    int number = 0;
    for (const std::string& name : pending.names) {
        console.write(formatText("* OrfZelk %d = %s\n", ++number, showAreaName(name).c_str()));
    }

    // Both writers add the same areas with the same message bases, whatever is answered.
    const NewAreas newAreas = settleNewAreas(console, files, site, pending);
    Outcome outcome =
        askControlFileUpdates(console, files, site, newAreas,
                              {"\nUpdate your SQUISH.CFG? y/n ", "\n\nUpdate your  MSGED.CFG? y/n ",
                               "\nUpdate  your  MAIL.BAT? y/n "});
    // A failure leaves before the toss question, with the outcome as the writers gave it.
    if (outcome.failed)
        return outcome;

    if (configurationUpdates(outcome) > 0) {
        const bool toss = askYesNo(console, "\nProceed with message TOSS? y/n ");
        console.write("\n");
        if (toss) {
            console.clearScreen();
            outcome.exitCode = kExitTossAgain;
        }
        return outcome;
    }
    console.write(std::string(kNoConfigurationUpdated) + "\n");
    console.write(std::string(kBadSqdStaysUnplaced) + "\n");
    waitForKey(console);
    return outcome;
}

}  // namespace orfzelk
