#pragma once

#include "common/console.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "writers/writer_frame.h"

namespace orfzelk {

// Adds one "Squish Echo" line per settled new area to msged.cfg, after its first block of area
// lines. A file without "Squish Echo" lines, or nothing to add, is left untouched with a report.
WriteResult insertMsgedAreas(Console& console, FileSystem& files, const SiteConfig& site,
                             const NewAreas& newAreas);

}  // namespace orfzelk
