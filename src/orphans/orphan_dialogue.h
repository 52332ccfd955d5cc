#pragma once

#include "common/session.h"

namespace orfzelk {

// Shows the homeless messages found and offers to add their areas to the control files; ends
// the process, with exit code 1 when the operator asks for a new toss.
[[noreturn]] void runOrphanDialogue(Session& session, int homelessCount);

}  // namespace orfzelk
