#include "orphans/orphan_dialogue.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void runOrphanDialogue(Session&, int) {
    endProcess(kExitDone);
}

}  // namespace orfzelk
