#pragma once

#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "catalogue/setting_file.h"
#include "common/files.h"
#include "common/run_values.h"
#include "writers/new_areas.h"

namespace orfzelk {

// The point as the tools take it, read once under the run lock: Vor.Cfg's values, squish.cfg,
// msged.cfg with the files it includes, and the program's own settings of orfzelk.cfg.
struct Point {
    SiteConfig site;
    SquishCfgText squishCfg;
    MsgedCfgText msgedCfg;
    Settings settings;
};

// The settings of orfzelk.cfg, and one line for each warning about it (file, line and reason),
// or for the failure to read it, without a line end. A missing file gives every default and no
// warning; so does one that could not be read, with its warning.
struct PointSettings {
    Settings settings;
    std::vector<std::string> warnings;
};
PointSettings readPointSettings(FileReader& files);

}  // namespace orfzelk
