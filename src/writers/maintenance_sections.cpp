#include "writers/maintenance_sections.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void writeMaintenanceSections(const Session&, LineWriter&) {}

}  // namespace orfzelk
