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
        if (insertSquishAreas(session))
            ++session.updateCount;
    } else {
        console.write(std::string(kSquishCfgDeclined) + "\n");
    }
    if (askYesNo(console, questions.msgedCfg)) {
        if (insertMsgedAreas(session))
            ++session.updateCount;
    } else {
        console.write(std::string(kMsgedCfgDeclined) + "\n");
    }
    if (askYesNo(console, questions.mailBat)) {
        rewriteMailBat(session);
    } else {
        console.write("\n");
    }
}

}  // namespace orfzelk
