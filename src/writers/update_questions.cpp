#include "writers/update_questions.h"

#include "catalogue/echo_area_table.h"
#include "catalogue/toss_bad_messages.h"
#include "common/point_files.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"
#include "writers/squish_writer.h"

namespace orfzelk {

Outcome updateControlFiles(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas,
                           const UpdateDecision& decide, const UpdateDone& done) {
    Outcome outcome;
    const auto add = [&](UpdateStep step, const FileUpdate& update) {
        done(step, update);
        if (update.changed())
            outcome.changes.push_back({update.file, update.areas});
        outcome.failed = update.failed();
        return !outcome.failed;
    };
    if (decide(UpdateStep::squishCfg) &&
        !add(UpdateStep::squishCfg, insertSquishAreas(files, site, newAreas))) {
        outcome.leftBehind = {kSquishCfg, kMsgedCfg, kMailBat};
        return outcome;
    }
    if (decide(UpdateStep::msgedCfg) &&
        !add(UpdateStep::msgedCfg, insertMsgedAreas(files, site, newAreas))) {
        outcome.leftBehind = {kMsgedCfg, kMailBat};
        return outcome;
    }
    // A mail.bat that could not be rewritten has said so; the dialogue still comes to its end.
    if (decide(UpdateStep::mailBat)) {
        const FileUpdate mail = rewriteMailBat(files, site, readEchoAreaTable(files));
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

TossAdvice tossAdviceOf(FileReader& files, const Outcome& outcome) {
    if (configurationUpdates(outcome) == 0)
        return {};
    return {true, !squishCfgHoldsTossBadMsgs(files)};
}

}  // namespace orfzelk
