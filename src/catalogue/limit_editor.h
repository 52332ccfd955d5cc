#pragma once

#include "common/console.h"
#include "common/session.h"

namespace orfzelk {

// The notice that comes before the listing which the limit editor works from; waits for a key.
void showLimitNotice(Console& console);

// Takes area numbers and limits from the operator and rewrites the "-$m" values of those areas in
// squish.cfg. Ends the process.
[[noreturn]] void editMessageLimits(Session& session);

}  // namespace orfzelk
