#pragma once

#include "common/lines.h"
#include "common/run_values.h"

namespace orfzelk {

// Writes the generated maintenance region of mail.bat for every row of the table.
void writeMaintenanceSections(const SiteConfig& site, const EchoAreaTable& table, LineWriter& out);

}  // namespace orfzelk
