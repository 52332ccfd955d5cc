#include "manual/manual_entry.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void runManualEntry(Session&) {}

}  // namespace orfzelk
