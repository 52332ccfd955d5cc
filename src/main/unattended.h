#pragma once

#include "common/console.h"
#include "common/files.h"
#include "main/areafix_step.h"
#include "main/long_options.h"

namespace orfzelk {

// The unattended forms: --yes, --add, --remove, --limit, --list and --request, each with --dry-run
// where it goes. Nothing is asked, the screen is never cleared and standard input is never read;
// each event is one plain line on standard output, each failure or warning one on standard error.
// Gives the exit code: 1 exactly when squish.cfg or msged.cfg gained an area, else 0, also
// after a failure; a dry run gives 0.
// --request writes its areafix request, and --remove one for the areas it removed, through
// `netmail`.
int runUnattended(const LongOptions& options, Console& console, FileSystem& files,
                  const UpdateFilesMaker& netmail = hostUpdateFiles);

}  // namespace orfzelk
