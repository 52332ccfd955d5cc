#include "orphans/orphan_dialogue.h"

#include <string>

#include "common/area_name.h"
#include "common/console.h"
#include "common/process_end.h"
#include "common/text.h"
#include "common/warning_texts.h"
#include "writers/update_questions.h"

namespace orfzelk {
void runOrphanDialogue(Session& session, int homelessCount) {
    Console& console = session.console;
    if (homelessCount == 0) {
        console.write("\n\nNOTHING TO DO! Press a key to continue .. ");
        waitForKey(console);
        endProcess(kExitDone);
    }

    console.write(formatText("\n%d homeless messages found in BAD.SQD\n\n", homelessCount));
    int number = 0;
    for (const std::string& name : session.pendingAreas.names) {
        console.write(formatText("* OrfZelk %d = %s\n", ++number, showAreaName(name).c_str()));
    }

    askControlFileUpdates(session,
                          {"\nUpdate your SQUISH.CFG? y/n ", "\n\nUpdate your  MSGED.CFG? y/n ",
                           "\nUpdate  your  MAIL.BAT? y/n "});

    if (session.updateCount > 0) {
        const bool toss = askYesNo(console, "\nProceed with message TOSS? y/n ");
        console.write("\n");
        if (toss) {
            console.clearScreen();
            endProcess(kExitTossAgain);
        }
        endProcess(kExitDone);
    }
    console.write(std::string(kNoConfigurationUpdated) + "\n");
    console.write(std::string(kBadSqdStaysUnplaced) + "\n");
    waitForKey(console);
    endProcess(kExitDone);
}

}  // namespace orfzelk
