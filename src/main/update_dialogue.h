#pragma once

#include <string>
#include <string_view>

#include "common/console.h"
#include "common/control_file.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "main/run_report.h"
#include "main/text_sink.h"
#include "writers/update_questions.h"

namespace orfzelk {

// The message of an update that failed, for direct console output; empty for a file that is
// missing (each tool says that in its own words) and for an update that did not fail.
std::string updateFailureText(const FileUpdate& update);

// One writer's step as the adding dialogues show it: a line feed, the edit's progress and what
// it found, and how the file's turn ended.
void showWriterUpdate(TextSink& sink, UpdateStep step, const FileUpdate& update);
void showWriterUpdate(Console& console, UpdateStep step, const FileUpdate& update);

// One removal pass as the removal dialogue shows it, after its "Accessing" line.
void showRemovalStart(Console& console, UpdateStep step);
void showRemovalPass(TextSink& sink, UpdateStep step, const FileUpdate& update);
void showRemovalPass(Console& console, UpdateStep step, const FileUpdate& update);

// The three questions of both adding dialogues, in their fixed order: squish.cfg, msged.cfg,
// mail.bat. Each Y runs its writer, which is shown right after it, and a declined one prints its
// warning.
struct UpdateQuestions {
    std::string_view squishCfg;
    std::string_view msgedCfg;
    std::string_view mailBat;
};

// squish.cfg is `squishCfg` as the run read it. Each step's facts go into `report` too, for
// the log.
Outcome askControlFileUpdates(Console& console, FileSystem& files, const SiteConfig& site,
                              const NewAreas& newAreas, const UpdateQuestions& questions,
                              const SquishCfgText& squishCfg, RunReport* report = nullptr);

}  // namespace orfzelk
