#pragma once

#include <string_view>

#include "common/console.h"
#include "common/lines.h"
#include "common/run_values.h"

namespace orfzelk {

// Writes the generated maintenance region of mail.bat for every row of the table whose path a
// batch interpreter takes as it stands; each other row is named in a notice.
// Whether a batch interpreter takes a message base path as it stands: one word, no control byte,
// none of the characters it acts on, delayed expansion's "!" included. Only such paths go into
// the region.
bool isBatchSafePath(std::string_view path);

void writeMaintenanceSections(Console& console, const SiteConfig& site, const EchoAreaTable& table,
                              LineWriter& out);

}  // namespace orfzelk
