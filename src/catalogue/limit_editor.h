#pragma once

#include "common/session.h"

namespace orfzelk {

// Takes area numbers and limits from the operator and rewrites the "-$m" values of those areas in
// squish.cfg. Ends the process.
[[noreturn]] void editMessageLimits(Session& session);

}  // namespace orfzelk
