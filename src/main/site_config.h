#pragma once

#include "common/session.h"

namespace orfzelk {

// Line numbers (from 1) of the values that Vor.Cfg holds for this program.
inline constexpr int kMessagePathLine = 17;
inline constexpr int kBossNodeLine = 25;
inline constexpr int kOsNameLine = 47;

// Fills session.site from Vor.Cfg in the current directory and shows the values. A file that
// ends before one of the lines leaves that value empty and says which lines are missing. Ends
// the process when Vor.Cfg cannot be read.
void loadSiteConfig(Session& session);

}  // namespace orfzelk
