/*
 * Removes the chosen echo areas from the three control files and tells afterwards which tags
 * really left squish.cfg. removeChosenAreas records each changed file with its area paths, and
 * removedTags matches those paths with the chosen rows. It leaves outcome.chosen empty, so the
 * caller must fill that in before calling removedTags.
 */
#include "manual/area_removal.h"

#include <unordered_set>

#include "catalogue/area_tags.h"
#include "common/cleanup.h"
#include "common/point_files.h"
#include "manual/control_file_removal.h"

namespace orfzelk {

RemovalOutcome removeChosenAreas(FileSystem& files, const EchoAreaTable& table,
                                 const ChosenAreas& chosen, const UpdateStarting& starting,
                                 const UpdateDone& done) {
    RemovalOutcome outcome;
    const auto note = [&](UpdateStep step, const FileUpdate& update) {
        done(step, update);
        if (update.changed())
            outcome.changes.push_back({update.file, update.areas});
    };
    // The three passes run as one: a request to stop waits for the last of them.
    const cleanup::InterruptionHold hold;
    starting(UpdateStep::squishCfg);
    const FileUpdate squish = removeAreasFromSquishCfg(files, table, chosen);
    if (squish.update.status == UpdateStatus::abandoned ||
        squish.update.status == UpdateStatus::failed) {
        // Calls done directly, not note: nothing changed, so there is no change to record.
        done(UpdateStep::squishCfg, squish);
        outcome.failed = true;
        return outcome;
    }
    note(UpdateStep::squishCfg, squish);
    starting(UpdateStep::msgedCfg);
    note(UpdateStep::msgedCfg, removeAreasFromMsgedCfg(files, table, chosen));
    starting(UpdateStep::mailBat);
    note(UpdateStep::mailBat, removeAreasFromMailBat(files, table, chosen));
    return outcome;
}

std::vector<std::string> removedTags(const EchoAreaTable& table, const RemovalOutcome& outcome) {
    std::unordered_set<std::string_view> paths;
    for (const FileChange& change : outcome.changes) {
        if (change.file == kSquishCfg)
            paths.insert(change.areas.begin(), change.areas.end());
    }
    std::vector<std::string> tags;
    std::unordered_set<std::size_t> rows;
    for (const ChosenArea& area : outcome.chosen.areas) {
        // The bounds test must precede the table access. The insert comes last, so a row is marked
        // only once it qualifies: chosen rows 3, 5, 3 with only row 3's path removed give one tag.
        if (area.row < table.size() && paths.count(table[area.row].areaPath) != 0 &&
            rows.insert(area.row).second)
            tags.emplace_back(echoAreaRowTag(table[area.row]));
    }
    return tags;
}

}  // namespace orfzelk
