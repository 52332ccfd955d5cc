#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// The message base of a new area: its short name under the site's message path.
std::string basePath(const SiteConfig& site, std::string_view shortName);

// Settles the pending names into the new areas, once per run before the writers: a name that
// squish.cfg defines is left out (its line is the operator's), a name already settled is left
// out, and every other area gets the short name of makeShortName, or, when the message base that
// names would be the path of an area of squish.cfg (an echo area, or the netmail, local, bad or
// dupe area) or of an earlier new area, the first free variant of it (see shortNameVariants).
// Each area left out or moved is named in a notice.
NewAreas settleNewAreas(Console& console, FileSystem& files, const SiteConfig& site,
                        const PendingAreas& pending);

// The variants of a short name that a colliding area may take, in the order they are tried:
// its last character replaced by 1 to 9 and then A to Z (a lone character for an empty name);
// none of them is a DOS device.
std::vector<std::string> shortNameVariants(std::string_view shortName);

}  // namespace orfzelk
