#include "writers/msged_writer.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void insertMsgedAreas(Session&) {}

}  // namespace orfzelk
