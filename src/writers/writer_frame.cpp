/*
 * Wraps the shared control file update for the writers of new areas. addNewAreas supplies a
 * factory of edits, writeControlFile binds the edit to the FileUpdate being filled, and the edit
 * either commits its lines or abandons with a reason.
 */
#include "writers/writer_frame.h"

namespace orfzelk {

FileUpdate writeControlFile(FileSystem& files, const ControlFileNames& names,
                            const std::function<LineEdit(FileUpdate&)>& makeEdit) {
    FileUpdate update;
    update.file = names.control;
    update.backup = names.backup;
    // The edit may hold a reference to update, so update has to outlive this call; its result is
    // stored only after the edit has run.
    update.update = updateControlFile(files, names.control, names.backup, makeEdit(update));
    return update;
}

FileUpdate addNewAreas(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas,
                       const NewAreaWriter& writer) {
    std::vector<std::string> added;
    const auto makeEdit = [&](FileUpdate& update) -> LineEdit {
        return [&](const LineList& current, LineWriter& out) -> EditResult {
            NewAreaLines lines = writer.newLines(update, site, newAreas, current);
            // Tested before the copy, so a file with neither new lines nor an area block reports
            // nothingNew, not noAreaBlock.
            if (lines.lines.empty())
                return {EditDecision::abandon, UpdateReason::nothingNew};
            if (!copyAddingAfterFirstBlock(current, writer.blocks,
                                           PendingNameSet(lines.replacedNames), lines.lines, out))
                return {EditDecision::abandon, UpdateReason::noAreaBlock};
            added = std::move(lines.areas);
            return EditDecision::commit;
        };
    };
    FileUpdate update = writeControlFile(files, writer.files, makeEdit);
    // A committed edit can still leave the file unchanged, so the collected areas are reported
    // only after a real change.
    if (update.changed())
        update.areas = std::move(added);
    return update;
}

}  // namespace orfzelk
