#pragma once

#include "common/lines.h"
#include "common/session.h"

namespace orfzelk {

// Regenerates the maintenance region of mail.bat from the echo areas now in squish.cfg.
void rewriteMailBat(Session& session);

// The line that starts the maintenance region: its first four characters are ":sqp" in any case.
bool isMaintenanceStart(const Line& line);

}  // namespace orfzelk
