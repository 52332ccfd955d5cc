#pragma once

#include "common/session.h"

namespace orfzelk {

// Takes typed area names and offers to add them to the three control files.
void runManualEntry(Session& session);

}  // namespace orfzelk
