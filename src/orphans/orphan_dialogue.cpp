#include "orphans/orphan_dialogue.h"

#include <string>

#include "common/area_name.h"
#include "common/console.h"
#include "common/process_end.h"
#include "common/text.h"
#include "common/warning_texts.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"
#include "writers/squish_writer.h"

namespace orfzelk {
namespace {

void showWarning(Console& console, std::size_t entry) {
    console.write(std::string(WarningTexts[entry]) + "\n");
}

}  // namespace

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

    if (askYesNo(console, "\nUpdate your SQUISH.CFG? y/n ")) {
        insertSquishAreas(session);
        ++session.updateCount;
    } else {
        showWarning(console, 0);
    }
    if (askYesNo(console, "\n\nUpdate your  MSGED.CFG? y/n ")) {
        insertMsgedAreas(session);
        ++session.updateCount;
    } else {
        showWarning(console, 1);
    }
    if (askYesNo(console, "\nUpdate  your  MAIL.BAT? y/n ")) {
        rewriteMailBat(session);
    } else {
        console.write("\n");
    }

    if (session.updateCount > 0) {
        const bool toss = askYesNo(console, "\nProceed with message TOSS? y/n ");
        console.write("\n");
        if (toss) {
            console.clearScreen();
            endProcess(kExitTossAgain);
        }
        endProcess(kExitDone);
    }
    showWarning(console, 2);
    showWarning(console, 3);
    waitForKey(console);
    endProcess(kExitDone);
}

}  // namespace orfzelk
