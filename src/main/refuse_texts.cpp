/*
 * Builds the operator's texts about areas that a refuse file holds back, gains or loses. Area and
 * file names pass through showAreaName on their way into a sentence, and the notices bring their
 * own line ends. A caller either gets a string, empty when there is nothing to say, or hands over
 * a sink that takes plain text, warnings and failures separately.
 */
#include "main/refuse_texts.h"

#include <string>

#include "common/area_name.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/update_dialogue.h"

namespace orfzelk {
namespace {

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += showAreaName(names[i]);
    }
    return text;
}

// Wraps the result in a FileUpdate so that updateFailureText can word a refuse file's failure too;
// the other fields keep their defaults.
FileUpdate asFileUpdate(const RefuseChange& change) {
    FileUpdate update;
    update.file = change.file;
    update.backup = change.backup;
    update.update = change.update;
    return update;
}

}  // namespace

std::vector<std::string> addedTags(const Outcome& outcome) {
    std::vector<std::string> tags;
    for (const FileChange& change : outcome.changes) {
        // Other changed files are passed over, so an area that went into several control files is
        // not listed again for each.
        if (change.file == kSquishCfg)
            tags.insert(tags.end(), change.areas.begin(), change.areas.end());
    }
    return tags;
}

std::string firstLinkText(const std::vector<NodeAddress>& links) {
    return links.empty() ? std::string() : linkText(links.front());
}

std::string heldBackText(const BadMessageScan& scan, std::string_view refuseFile) {
    std::string text;
    if (!scan.refused.empty()) {
        text += formatText("Not offered, %zu refused by ", scan.refused.size()) +
                showAreaName(refuseFile) + ": ";
        for (std::size_t i = 0; i < scan.refused.size(); ++i) {
            const RefusedTag& refused = scan.refused[i];
            text += (i > 0 ? ", " : "") + showAreaName(refused.tag) + " (mask " +
                    showAreaName(refused.mask) + ")";
        }
        text += ".\n";
    }
    if (!scan.unaccepted.empty()) {
        text += formatText("Not offered, %zu from no accepted link: ", scan.unaccepted.size());
        for (std::size_t i = 0; i < scan.unaccepted.size(); ++i) {
            const UnacceptedTag& held = scan.unaccepted[i];
            // No link gives an empty string, which becomes "no link seen" instead of a dangling
            // "from".
            const std::string link = firstLinkText(held.links);
            text += (i > 0 ? ", " : "") + showAreaName(held.tag) + " (" +
                    (link.empty() ? std::string("no link seen") : "from " + link) + ")";
        }
        text += ".\n";
    }
    return text;
}

std::string refuseReadWarning(const RefuseFileText& text) {
    if (text.read.ok() || text.read.missing())
        return {};
    return "! " + showAreaName(text.name) + " could not be read (" + text.read.reason +
           "): it refuses no area in this run.\n";
}

void showRefuseChange(TextSink& sink, const RefuseChange& change) {
    const std::string file = showAreaName(change.file);
    if (change.update.status == UpdateStatus::failed) {
        const std::string failure = updateFailureText(asFileUpdate(change));
        // An empty failure text is taken to mean that the file is missing, so a failed update
        // still shows a line.
        sink.failure(failure.empty() ? "! Can't update " + file + ": it is missing.\n" : failure);
        return;
    }
    if (!change.appended.empty()) {
        sink.text(file + " refuses " + joinedNames(change.appended) +
                  " from now on: the network cannot bring " +
                  (change.appended.size() == 1 ? "it" : "them") + " back.\n");
    }
    for (const TagTakenOut& tag : change.takenOut) {
        // Both parts can apply to one tag: its own line is gone, yet a mask still matches it, and
        // the warning says that the area stays refused.
        if (tag.linesTakenOut != 0)
            sink.text(file + " refuses " + showAreaName(tag.tag) + " no more: its line is out.\n");
        for (const std::string& mask : tag.matchingMasks) {
            sink.warning(file + " still refuses " + showAreaName(tag.tag) + " by the mask " +
                         showAreaName(mask) + ": the mask stays.\n");
        }
    }
}

}  // namespace orfzelk
