#pragma once

#include "common/console.h"
#include "common/files.h"
#include "main/long_options.h"

namespace orfzelk {

// What --check and --sync end with: nothing found (or all of it mended), or something found that
// is still there. Never 1, which asks the calling batch file to toss again.
inline constexpr int kExitInStep = 0;
inline constexpr int kExitDrift = 2;

// --check: reads the three control files and the bases they name, and writes nothing and takes
// no lock. Each finding is one fact line on standard output, and at the end one line per kind
// found on standard error. Nothing found: one "nothing" line, or with --quiet no output at all.
int runDriftCheck(const LongOptions& options, Console& console, FileSystem& files);

// --sync: mends msged.cfg and mail.bat with squish.cfg as the truth, under the run lock and
// through the control-file update; each change is one fact line, then what is left of the
// check, as --check writes it. --dry-run shows the changes as diffs instead; --quiet prints
// nothing when there is nothing to change and nothing left. Gives kExitInStep when nothing is
// left and every file that needed it was replaced.
int runDriftSync(const LongOptions& options, Console& console, FileSystem& files);

}  // namespace orfzelk
