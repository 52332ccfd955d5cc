#pragma once

#include "common/session.h"

namespace orfzelk {

// Reads squish.cfg afresh into session.echoAreas and shows its echo areas, numbered from 1, with
// their static limits, page by page; returns after the last key.
void listEchoAreas(Session& session);

}  // namespace orfzelk
