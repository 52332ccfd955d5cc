/*
 * Runs up to three file writers in a fixed order, asking one callback before each step and handing
 * the result to another after it. A failed squish.cfg or msged.cfg step returns early with an
 * Outcome that names what was not done. The mail.bat step comes last, since its table is built
 * from whatever squish.cfg text is current by then. The finished Outcome then answers how many
 * configuration files changed and whether a TOSS is due.
 */
#include "writers/update_questions.h"

#include "catalogue/echo_area_table.h"
#include "catalogue/toss_bad_messages.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"
#include "writers/squish_writer.h"

namespace orfzelk {

Outcome updateControlFiles(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas,
                           const SquishCfgText& squishCfg, const UpdateDecision& decide,
                           const UpdateDone& done) {
    Outcome outcome;
    // squish.cfg as it stands for the mail.bat step: as read, or as just written.
    SquishCfgText squishNow;
    // Points at the caller's text until a changed squish.cfg replaces it; squishNow is declared
    // outside the step's block so that the pointer stays valid for the mail.bat step.
    const SquishCfgText* current = &squishCfg;
    const auto add = [&](UpdateStep step, const FileUpdate& update) {
        done(step, update);
        if (update.changed())
            outcome.changes.push_back({update.file, update.areas});
        // Overwritten by each step, but a true value makes the caller return at once, so no later
        // step clears it.
        outcome.failed = update.failed();
        return !outcome.failed;
    };
    if (decide(UpdateStep::squishCfg)) {
        FileUpdate squish = insertSquishAreas(files, site, newAreas);
        if (!add(UpdateStep::squishCfg, squish)) {
            outcome.leftBehind = {kSquishCfg, kMsgedCfg, kMailBat};
            return outcome;
        }
        if (squish.changed()) {
            squishNow.read = true;
            // The content may be moved out only here, after done and the list of changes have used
            // the update.
            squishNow.bytes = std::move(squish.update.content);
            current = &squishNow;
        }
    }
    // A declined step skips the writer through the && and is no failure: control goes on to
    // mail.bat.
    if (decide(UpdateStep::msgedCfg) &&
        !add(UpdateStep::msgedCfg, insertMsgedAreas(files, site, newAreas))) {
        outcome.leftBehind = {kMsgedCfg, kMailBat};
        return outcome;
    }
    // A mail.bat that could not be rewritten has said so; the dialogue still comes to its end.
    if (decide(UpdateStep::mailBat)) {
        // Calls done directly instead of add, so a failure here leaves outcome.failed as it was.
        const FileUpdate mail = rewriteMailBat(files, site, echoAreaTableOf(*current));
        done(UpdateStep::mailBat, mail);
        if (mail.changed())
            outcome.changes.push_back({kMailBat, {}});
        else if (mail.failed())
            outcome.leftBehind = {kMailBat};
    }
    return outcome;
}

int configurationUpdates(const Outcome& outcome) {
    return (outcome.changed(kSquishCfg) ? 1 : 0) + (outcome.changed(kMsgedCfg) ? 1 : 0);
}

TossAdvice tossAdviceOf(const SquishCfgText& squishCfg, const Outcome& outcome) {
    if (configurationUpdates(outcome) == 0)
        return {};
    // A squish.cfg that was not read counts as having no such line, which gives {true, true}.
    return {true, !squishCfg.read || !holdsTossBadMsgs(LineList(squishCfgLines(squishCfg)))};
}

}  // namespace orfzelk
