#pragma once

#include <vector>

#include "common/control_file.h"
#include "common/lines.h"
#include "common/run_values.h"

namespace orfzelk {

// Writes the generated maintenance region of mail.bat for every row of the table whose path a
// batch interpreter takes as it stands; gives each other row, left out.
std::vector<LeftOutRow> writeMaintenanceSections(const SiteConfig& site, const EchoAreaTable& table,
                                                 LineWriter& out);

}  // namespace orfzelk
