#include "catalogue/area_listing.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void listEchoAreas(Session&) {}

}  // namespace orfzelk
