#pragma once

#include "common/session.h"

namespace orfzelk {

// Regenerates the maintenance region of mail.bat from the echo areas now in squish.cfg.
void rewriteMailBat(Session& session);

}  // namespace orfzelk
