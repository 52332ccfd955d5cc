#pragma once

#include "common/console.h"
#include "common/lines.h"
#include "common/run_values.h"

namespace orfzelk {

// Writes the generated maintenance region of mail.bat for every row of the table whose path a
// batch interpreter takes as it stands; each other row is named in a notice.
void writeMaintenanceSections(Console& console, const SiteConfig& site, const EchoAreaTable& table,
                              LineWriter& out);

}  // namespace orfzelk
