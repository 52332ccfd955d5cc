#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/session.h"

namespace orfzelk {

// Settles the pending names into session.pendingAreas.newAreas, once per run: a name that
// squish.cfg defines is left out (its line is the operator's), a name already settled is left
// out, and every other area gets the short name of makeShortName, or, when the message base that
// names would be the path of an area of squish.cfg (an echo area, or the netmail, local, bad or
// dupe area) or of an earlier new area, the first free variant of it (see shortNameVariants).
// Each area left out or moved is named in a notice.
void settleNewAreas(Session& session);

// The settled new areas, settling them first when that has not happened in this run.
const std::vector<NewArea>& newAreasOf(Session& session);

// The variants of a short name that a colliding area may take, in the order they are tried:
// its last character replaced by 1 to 9 and then A to Z (a lone character for an empty name);
// none of them is a DOS device.
std::vector<std::string> shortNameVariants(std::string_view shortName);

}  // namespace orfzelk
