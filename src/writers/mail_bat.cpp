#include "writers/mail_bat.h"

#include "common/process_end.h"

namespace orfzelk {

// Not built yet.
void rewriteMailBat(Session&) {}

}  // namespace orfzelk
