#include "manual/area_removal.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void removeEchoAreas(Session&) {
    endProcess(kExitDone);
}
void removeAreasFromSquishCfg(Session&) {}
void removeAreasFromMsgedCfg(Session&) {}
void removeAreasFromMailBat(Session&) {}

}  // namespace orfzelk
