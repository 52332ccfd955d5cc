#include "writers/update_questions.h"

#include <string>

#include "catalogue/echo_area_table.h"
#include "common/point_files.h"
#include "common/warning_texts.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"
#include "writers/squish_writer.h"

namespace orfzelk {

Outcome updateControlFiles(Console& console, FileSystem& files, const SiteConfig& site,
                           const NewAreas& newAreas, const UpdateDecision& decide) {
    Outcome outcome;
    const auto add = [&](std::string_view file, const WriteResult& result) {
        if (result.status == WriteStatus::updated)
            outcome.changes.push_back({file, result.areas});
        outcome.failed = result.status == WriteStatus::failed;
        return !outcome.failed;
    };
    if (decide(UpdateStep::squishCfg) &&
        !add(kSquishCfg, insertSquishAreas(console, files, site, newAreas))) {
        outcome.leftBehind = {kSquishCfg, kMsgedCfg, kMailBat};
        return outcome;
    }
    if (decide(UpdateStep::msgedCfg) &&
        !add(kMsgedCfg, insertMsgedAreas(console, files, site, newAreas))) {
        outcome.leftBehind = {kMsgedCfg, kMailBat};
        return outcome;
    }
    // A mail.bat that could not be rewritten has said so; the dialogue still comes to its end.
    if (decide(UpdateStep::mailBat)) {
        const WriteStatus mail = rewriteMailBat(console, files, site, readEchoAreaTable(files));
        if (mail == WriteStatus::updated)
            outcome.changes.push_back({kMailBat, {}});
        else if (mail == WriteStatus::failed)
            outcome.leftBehind = {kMailBat};
    }
    return outcome;
}

int configurationUpdates(const Outcome& outcome) {
    return (outcome.changed(kSquishCfg) ? 1 : 0) + (outcome.changed(kMsgedCfg) ? 1 : 0);
}

Outcome askControlFileUpdates(Console& console, FileSystem& files, const SiteConfig& site,
                              const NewAreas& newAreas, const UpdateQuestions& questions) {
    return updateControlFiles(console, files, site, newAreas, [&](UpdateStep step) {
        switch (step) {
            case UpdateStep::squishCfg:
                if (askYesNo(console, questions.squishCfg))
                    return true;
                console.write(std::string(kSquishCfgDeclined) + "\n");
                return false;
            case UpdateStep::msgedCfg:
                if (askYesNo(console, questions.msgedCfg))
                    return true;
                console.write(std::string(kMsgedCfgDeclined) + "\n");
                return false;
            case UpdateStep::mailBat:
                if (askYesNo(console, questions.mailBat))
                    return true;
                console.write("\n");
                return false;
        }
        return false;
    });
}

}  // namespace orfzelk
