#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"

namespace orfzelk {

// The message base of a new area: its short name under the site's message path.
std::string basePath(const SiteConfig& site, std::string_view shortName);

// What settling said of one pending name: that squish.cfg defines it already (its lines stay),
// that no message base is free for it (it is not added), or that it got another base than its
// first, which is in use.
struct SettleNotice {
    enum class Kind { defined, noFreeBase, moved };
    Kind kind = Kind::defined;
    std::string name;
    std::string firstBase;  // noFreeBase, moved: the base it would have had
    std::string base;       // moved: the base it got

    bool operator==(const SettleNotice&) const = default;
};

// The new areas with their bases, and the notices of the names left out or moved, in the order
// of the names.
struct Settling {
    NewAreas areas;
    std::vector<SettleNotice> notices;
};

// The text of msged.cfg and of each file it includes, as the run read them under the lock, each
// file once however often and however it is named; a missing or unreadable file has none.
struct MsgedCfgText {
    std::vector<std::string> texts;
};

// Reads msged.cfg and, following its Include lines, the files it includes.
MsgedCfgText readMsgedCfg(FileReader& files);

// Settles the pending names into the new areas, once per run before the writers: a name that
// squish.cfg defines is left out (its line is the operator's), a name already settled is left
// out, and every other area gets the short name of makeShortName, or, when the message base that
// names would be the path of an area of squish.cfg (an echo area, or the netmail, local, bad or
// dupe area) or of an earlier new area, the first free variant of it (see shortNameVariants).
// Each area left out or moved gets a notice.
// The lines of squish.cfg are those the run read (`squishCfgLines`), and so are those of msged.cfg
// and the files it includes (`msgedCfg`).
Settling settleNewAreas(FileReader& files, const SiteConfig& site, const PendingAreas& pending,
                        std::string_view squishCfgLines, const MsgedCfgText& msgedCfg);

// The variants of a short name that a colliding area may take, in the order they are tried:
// its last character replaced by 1 to 9 and then A to Z (a lone character for an empty name);
// none of them is a DOS device.
std::vector<std::string> shortNameVariants(std::string_view shortName);

}  // namespace orfzelk
