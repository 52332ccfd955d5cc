#pragma once

#include <optional>

#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"

namespace orfzelk {

// Line numbers (from 1) of the values that Vor.Cfg holds for this program.
inline constexpr int kMessagePathLine = 17;
inline constexpr int kBossNodeLine = 25;
inline constexpr int kOsNameLine = 47;

// Reads the site's values from Vor.Cfg in the current directory and shows them. A file that ends
// before one of the lines leaves that value empty and says which lines are missing. Nothing when
// Vor.Cfg cannot be read (the failure has been shown).
std::optional<SiteConfig> loadSiteConfig(Console& console, FileSystem& files);

}  // namespace orfzelk
