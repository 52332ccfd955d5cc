/*
 * Pairs each step that changes files with the call that shows its result, so a test gets both the
 * returned value and the console output a user would see. The steps work on the file system and
 * receive no console; the wrappers here add it. Most run the step to its end and then show the
 * finished update, while the removal of chosen areas reports through callbacks as it goes. What a
 * wrapper returns is the step's own result, not altered by the showing.
 */
#pragma once

#include <string_view>

#include "catalogue/limit_editor.h"
#include "common/console.h"
#include "common/control_file.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "main/limit_dialogue.h"
#include "main/update_dialogue.h"
#include "manual/area_removal.h"
#include "manual/control_file_removal.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"
#include "writers/squish_writer.h"

namespace orfzelk::testing {

// The steps of the tools, each shown on `console` right after it as the dialogues show it.

inline UpdateStatus updateShown(FileSystem& files, Console& console, std::string_view control,
                                std::string_view backup, const LineEdit& edit) {
    // The file and backup names are filled in by hand because updateControlFile gives back only
    // the inner update, while the failure text is made from the whole FileUpdate. The text goes to
    // direct output whatever the status, and the caller gets just the status.
    FileUpdate update;
    update.file = control;
    update.backup = backup;
    update.update = updateControlFile(files, control, backup, edit);
    console.writeDirect(updateFailureText(update));
    return update.update.status;
}

// The parameters come in the order of NewAreaWriterFunction, so runWriter and expectBlockRules can
// take this function as their writer.
inline FileUpdate insertSquishAreasShown(Console& console, FileSystem& files,
                                         const SiteConfig& site, const NewAreas& newAreas) {
    FileUpdate update = insertSquishAreas(files, site, newAreas);
    showWriterUpdate(console, UpdateStep::squishCfg, update);
    return update;
}

// Has the same signature as the Squish writer, so both can go through the same block rule cases;
// only the step and its label differ.
inline FileUpdate insertMsgedAreasShown(Console& console, FileSystem& files, const SiteConfig& site,
                                        const NewAreas& newAreas) {
    FileUpdate update = insertMsgedAreas(files, site, newAreas);
    showWriterUpdate(console, UpdateStep::msgedCfg, update);
    return update;
}

// Takes the echo areas as read instead of the new areas, so it does not fit NewAreaWriterFunction.
inline FileUpdate rewriteMailBatShown(Console& console, FileSystem& files, const SiteConfig& site,
                                      const EchoAreaRead& areas) {
    FileUpdate update = rewriteMailBat(files, site, areas);
    showWriterUpdate(console, UpdateStep::mailBat, update);
    return update;
}

// Runs this one pass alone and shows only its result; the showRemovalStart call belongs to
// removeChosenAreasShown.
inline FileUpdate removeAreasFromSquishCfgShown(Console& console, FileSystem& files,
                                                const EchoAreaTable& table,
                                                const ChosenAreas& chosen) {
    FileUpdate update = removeAreasFromSquishCfg(files, table, chosen);
    showRemovalPass(console, UpdateStep::squishCfg, update);
    return update;
}

inline FileUpdate removeAreasFromMsgedCfgShown(Console& console, FileSystem& files,
                                               const EchoAreaTable& table,
                                               const ChosenAreas& chosen) {
    FileUpdate update = removeAreasFromMsgedCfg(files, table, chosen);
    showRemovalPass(console, UpdateStep::msgedCfg, update);
    return update;
}

inline FileUpdate removeAreasFromMailBatShown(Console& console, FileSystem& files,
                                              const EchoAreaTable& table,
                                              const ChosenAreas& chosen) {
    FileUpdate update = removeAreasFromMailBat(files, table, chosen);
    showRemovalPass(console, UpdateStep::mailBat, update);
    return update;
}

inline RemovalOutcome removeChosenAreasShown(Console& console, FileSystem& files,
                                             const EchoAreaTable& table,
                                             const ChosenAreas& chosen) {
    // The two callbacks show the start of a step and its result from inside removeChosenAreas, so
    // the order on the console is the order in which it calls them. They capture console by
    // reference and are meant for the length of this call only.
    return removeChosenAreas(
        files, table, chosen, [&](UpdateStep step) { showRemovalStart(console, step); },
        [&](UpdateStep step, const FileUpdate& update) { showRemovalPass(console, step, update); });
}

inline LimitPass applyMessageLimitsShown(Console& console, FileSystem& files,
                                         const EchoAreaTable& table, const ChosenAreas& chosen,
                                         AreaNaming naming = AreaNaming::byListingNumber) {
    // The whole pass is finished before anything is shown. The table goes to showLimitPass as
    // well, and naming affects only the showing, not the limits applied.
    LimitPass pass = applyMessageLimits(files, table, chosen);
    showLimitPass(console, table, pass, naming);
    return pass;
}

}  // namespace orfzelk::testing
