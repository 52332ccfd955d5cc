#pragma once

#include "common/session.h"

namespace orfzelk {

// The removal tool: the operator chooses areas by number and they leave all three control files.
// Ends the process.
[[noreturn]] void removeEchoAreas(Session& session);

// Each drops the lines of the chosen areas from its file, behind a backup; each returns, also
// after its own failure message. The squish.cfg pass changes nothing and returns false when the
// EchoArea lines are no longer those that were listed: then no other file may change either.
bool removeAreasFromSquishCfg(Session& session);
void removeAreasFromMsgedCfg(Session& session);
void removeAreasFromMailBat(Session& session);

}  // namespace orfzelk
