#pragma once

#include "common/console.h"
#include "common/files.h"
#include "main/long_options.h"

namespace orfzelk {

// The unattended forms: --yes, --add, --remove, --limit and --list, each with --dry-run where it
// goes. Nothing is asked, the screen is never cleared and standard input is never read; each
// event is one plain line on standard output, each failure or warning one on standard error.
// Gives the exit code: 1 exactly when squish.cfg or msged.cfg gained an area, else 0, also
// after a failure; a dry run gives 0.
int runUnattended(const LongOptions& options, Console& console, FileSystem& files);

}  // namespace orfzelk
