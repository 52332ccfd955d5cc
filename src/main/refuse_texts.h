#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/refuse_update.h"
#include "common/outcome.h"
#include "main/text_sink.h"
#include "orphans/bad_message_scan.h"

namespace orfzelk {

// The dialogue's notices of the new areas the scan did not offer: one naming each tag that the
// refuse file `refuseFile` matches with its mask, one naming each tag of which no message came
// from an accepted link, with the link seen. Empty when there are none.
std::string heldBackText(const BadMessageScan& scan, std::string_view refuseFile);

// A refuse file that exists and could not be read: nothing is refused then, and this says so.
std::string refuseReadWarning(const RefuseFileText& text);

// What a change of the refuse file did, as the dialogue shows it.
void showRefuseChange(TextSink& sink, const RefuseChange& change);

// The areas that squish.cfg gained, by name.
std::vector<std::string> addedTags(const Outcome& outcome);

// The first link seen, or nothing.
std::string firstLinkText(const std::vector<NodeAddress>& links);

}  // namespace orfzelk
