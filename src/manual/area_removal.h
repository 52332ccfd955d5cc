#pragma once

#include "common/session.h"

namespace orfzelk {

// The removal tool's first screen: a cleared screen and its title.
void showRemovalTitle(Console& console);

// The removal tool: the operator chooses areas by number and they leave all three control files.
// Ends the process.
[[noreturn]] void removeEchoAreas(Session& session);

}  // namespace orfzelk
