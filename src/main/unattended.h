#pragma once

#include "common/console.h"
#include "common/files.h"
#include "main/areafix_step.h"
#include "main/long_options.h"
#include "main/run_report.h"

namespace orfzelk {

// The unattended forms: --yes, --add, --remove, --limit, --list, --sync and --request, each with
// --dry-run,
// --quiet, --log and --wait where they go. Nothing is asked, the screen is never cleared and
// standard input is never read. The run's facts are its report (run_report.h): one line each on
// standard output, each failure or warning one line on standard error; a run that changed or
// failed in something appends them to its log, dated by `clock`. A dry run prints its changes
// as unified diffs, then the facts it would give, and logs nothing.
// Gives the exit code: 1 exactly when squish.cfg or msged.cfg gained an area, else 0, also
// after a failure; a dry run gives 0. --sync gives 0 when the files are in step at its end and 2
// when not (drift_tool.h), also after a dry run.
// --request writes its areafix request, and --remove one for the areas it removed, through
// `netmail`; a dry run shows the message after its facts.
int runUnattended(const LongOptions& options, Console& console, FileSystem& files,
                  const Clock& clock, const UpdateFilesMaker& netmail = hostUpdateFiles);

}  // namespace orfzelk
