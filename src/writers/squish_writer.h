#pragma once

#include <string>
#include <string_view>

#include "common/area_name.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "writers/writer_frame.h"

namespace orfzelk {

// Adds one EchoArea line per settled new area to squish.cfg, after its first block of EchoArea
// lines; an area that squish.cfg has come to define meanwhile keeps its line and is not added. A
// file without EchoArea lines, or nothing to add, is left untouched with its reason.
FileUpdate insertSquishAreas(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas);

}  // namespace orfzelk
