#include "orphans/bad_message_scan.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
int scanBadMessages(Session&) {
    return 0;
}
void addPendingArea(PendingAreas&, std::string_view) {}

}  // namespace orfzelk
