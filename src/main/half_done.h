#pragma once

#include <string_view>

#include "common/ascii_case_set.h"

namespace orfzelk {

// What the last run in the program's own log left half-done: it added areas to squish.cfg, and
// msged.cfg or mail.bat was not replaced after them (no backup of it is logged in that run).
struct HalfDoneRun {
    bool found = false;
    // The areas whose msged.cfg line that run did not write: those it added to squish.cfg, less
    // those it added to msged.cfg.
    AsciiCaseSet editorTags;
};

// The log's lines, each "+ 01 Jan 27 03:12:44 ORFZ added TAG FILE BASE" for a fact or "! ..." for
// a failure; a run's lines share one date and time, and the last run is the last lines that
// share the date and time of the last line. Lines of another form are passed over.
HalfDoneRun halfDoneRun(std::string_view log);

}  // namespace orfzelk
