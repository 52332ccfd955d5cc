#pragma once

#include <optional>
#include <string>

#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"
#include "main/long_options.h"
#include "main/run_report.h"

namespace orfzelk {

// What --check and --sync end with: nothing found (or all of it mended), or something found that
// is still there. Never 1, which asks the calling batch file to toss again.
inline constexpr int kExitInStep = 0;
inline constexpr int kExitDrift = 2;

// --check: reads the three control files and the bases they name, and writes nothing and takes
// no lock. Each finding is one fact of its kind (fact_line.h), and at the end one warning per
// kind found says how many. Nothing found: one "nothing" fact, or with --quiet no output at all.
int runDriftCheck(const LongOptions& options, Console& console, FileSystem& files);

// --sync, run as the other unattended forms are (under their lock, dry run and log): mends
// msged.cfg and mail.bat with squish.cfg as the truth, through the control-file update; each
// change is one fact, then what is left of the check as --check reports it, with one failure
// per kind left. Gives kExitInStep when nothing is left and every file that needed it was
// replaced.
int syncDrift(RunReport& report, FileSystem& files);

// --yes: finishes what the last run in the log left half-done (it added areas to squish.cfg,
// and msged.cfg or mail.bat was left behind): the msged.cfg lines of those areas alone and the
// region, as --sync writes them. Nothing when there is no log or nothing to finish. Gives
// whether it went over the files.
bool finishLastRun(RunReport& report, FileSystem& files, const SiteConfig& site,
                   const std::optional<std::string>& logFile);

}  // namespace orfzelk
