#pragma once

#include <string>

#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"
#include "orphans/bad_message_scan.h"

namespace orfzelk {

// The texts of a scan of Bad.Sqd, as the dialogue shows them: the progress line once the file
// is open, the failure to open it (with the host path tried and why) or to read it, the notice of a
// base that is not sound, and the notices about the names that are not offered (one a line, the
// areas that squish.cfg defines last, in one notice).
std::string scanProgressText(const BadMessageScan& scan);
std::string scanOpenFailedText(const BadMessageScan& scan, FileReader& files);
std::string scanReadFailedText(const BadMessageScan& scan);
std::string brokenBaseText(const BadMessageScan& scan);
// `lastBackup`: the areas of squish.bak, to tell the areas that the last change of squish.cfg
// added, whose messages wait for the next toss, from those whose links are in doubt.
std::string scanNoticesText(const ScanNotices& notices, const DefinedAreas* lastBackup = nullptr);

// The dialogue's step: scans Bad.Sqd and shows what the scan found as it went. The areas that
// squish.cfg defines come from `squishCfg` as the run read it.
BadMessageScan showBadMessageScan(Console& console, FileReader& files, const SiteConfig& site,
                                  const SquishCfgText& squishCfg, const ScanRules& rules = {});

}  // namespace orfzelk
