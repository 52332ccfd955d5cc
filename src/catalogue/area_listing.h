#pragma once

#include "common/session.h"

namespace orfzelk {

// Shows the echo areas of squish.cfg, numbered from 1, with their static limits. Hands over to
// the limit editor in size mode; returns in add or remove mode; otherwise ends the process.
void listEchoAreas(Session& session);

}  // namespace orfzelk
