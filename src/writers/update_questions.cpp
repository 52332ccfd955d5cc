#include "writers/update_questions.h"

#include <string>

#include "common/console.h"
#include "common/warning_texts.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"
#include "writers/new_areas.h"
#include "writers/squish_writer.h"

namespace orfzelk {

void askControlFileUpdates(Session& session, const UpdateQuestions& questions) {
    Console& console = session.console;
    // Both writers add the same areas with the same message bases, whatever is answered.
    settleNewAreas(session);
    if (askYesNo(console, questions.squishCfg)) {
        insertSquishAreas(session);
        ++session.updateCount;
    } else {
        console.write(std::string(WarningTexts[0]) + "\n");
    }
    if (askYesNo(console, questions.msgedCfg)) {
        insertMsgedAreas(session);
        ++session.updateCount;
    } else {
        console.write(std::string(WarningTexts[1]) + "\n");
    }
    if (askYesNo(console, questions.mailBat)) {
        // The maintenance sections are written only while no mode is set.
        session.modes.addMode = false;
        rewriteMailBat(session);
    } else {
        console.write("\n");
    }
}

}  // namespace orfzelk
