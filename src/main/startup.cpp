#include "main/startup.h"

#include "common/process_end.h"
#include "common/session.h"

namespace orfzelk {

// Not built yet.
int runOrfzelk(const std::vector<std::string>&, Console&, FileSystem&) {
    return kExitDone;
}

}  // namespace orfzelk
