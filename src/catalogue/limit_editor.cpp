#include "catalogue/limit_editor.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void editMessageLimits(Session&) {
    endProcess(kExitDone);
}

}  // namespace orfzelk
