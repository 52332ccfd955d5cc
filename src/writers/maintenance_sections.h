#pragma once

#include "common/lines.h"
#include "common/session.h"

namespace orfzelk {

// Writes the generated maintenance region of mail.bat for every row of session.echoAreas.
void writeMaintenanceSections(const Session& session, LineWriter& out);

}  // namespace orfzelk
