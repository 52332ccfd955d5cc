#pragma once

#include "catalogue/echo_area_table.h"
#include "common/files.h"
#include "common/lines.h"
#include "common/run_values.h"
#include "writers/writer_frame.h"

namespace orfzelk {

// Regenerates the maintenance region of mail.bat from the echo areas of squish.cfg, read after
// the last change to it. When they could not be read, a mail.bat with a region is left
// unchanged with their failure.
FileUpdate rewriteMailBat(FileSystem& files, const SiteConfig& site, const EchoAreaRead& areas);

// The line that starts the maintenance region: its first four characters are ":sqp" in any case.
bool isMaintenanceStart(const Line& line);

// The line that ends it, the first such line after the start: ":dos" in any case.
bool isMaintenanceEnd(const Line& line);

}  // namespace orfzelk
