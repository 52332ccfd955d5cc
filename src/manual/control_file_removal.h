#pragma once

#include "common/session.h"

namespace orfzelk {

// Each drops the lines of the chosen areas from its file, behind a backup; each returns, also
// after its own failure message; a file that would stay as it is is not written. The squish.cfg
// pass gives whether the other files may follow, as squish.cfg was changed or needed no change:
// it changes nothing when the EchoArea lines are no longer those that were listed, or when the
// file is missing or cannot be replaced, and then no other file may change either.
bool removeAreasFromSquishCfg(Session& session);
void removeAreasFromMsgedCfg(Session& session);
void removeAreasFromMailBat(Session& session);

}  // namespace orfzelk
