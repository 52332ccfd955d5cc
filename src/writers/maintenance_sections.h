#pragma once

#include <string_view>
#include <vector>

#include "common/control_file.h"
#include "common/lines.h"
#include "common/run_values.h"

namespace orfzelk {

// Whether a batch interpreter takes a message base path as it stands: one word, no control byte,
// none of the characters it acts on, delayed expansion's "!" included. Only such paths go into
// the region.
bool isBatchSafePath(std::string_view path);

// Writes the generated maintenance region of mail.bat for every row of the table whose path a
// batch interpreter takes as it stands; gives each other row, left out.
std::vector<LeftOutRow> writeMaintenanceSections(const SiteConfig& site, const EchoAreaTable& table,
                                                 LineWriter& out);

}  // namespace orfzelk
