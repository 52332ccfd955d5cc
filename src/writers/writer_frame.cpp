/*
 * Runs one edit on one control file and turns the result into a status and a message. For new
 * areas the edit is built in two stages: the outer function is called once the file is known to
 * exist, and the inner one receives its current lines and decides between commit and abandon. The
 * list of added areas lives outside both, so that it outlasts the edit.
 */
#include "writers/writer_frame.h"

namespace orfzelk {

WriteStatus writeControlFile(Console& console, FileSystem& files, const WriterFrame& frame,
                             const std::function<LineEdit()>& makeEdit) {
    console.write("\n");
    if (files.exists(frame.files.control)) {
        switch (updateControlFile(files, console, frame.files.control, frame.files.backup,
                                  makeEdit())) {
            case UpdateOutcome::updated:
                console.write(frame.completed);
                return WriteStatus::updated;
            case UpdateOutcome::unchanged:
                console.write(frame.unchanged);
                return WriteStatus::leftUnchanged;
            // The file can vanish after the check above; this leaves the switch to share the
            // message for a missing file.
            case UpdateOutcome::missing:
                break;
            case UpdateOutcome::abandoned:
                return WriteStatus::leftUnchanged;
            case UpdateOutcome::failed:
                return WriteStatus::failed;
        }
    }
    console.writeDirect(frame.missing);
    return WriteStatus::failed;
}

WriteResult addNewAreas(Console& console, FileSystem& files, const SiteConfig& site,
                        const NewAreas& newAreas, const NewAreaWriter& writer) {
    std::vector<std::string> added;
    const auto makeEdit = [&]() -> LineEdit {
        return [&](const LineList& current, LineWriter& out) {
            NewAreaLines lines = writer.newLines(console, site, newAreas, current);
            std::string_view report;
            // Having nothing to add is tested first, so it is the reason reported even when the
            // file has no block either.
            if (lines.lines.empty())
                report = writer.nothingNew;
            else if (!copyAddingAfterFirstBlock(current, writer.blocks,
                                                PendingNameSet(lines.replacedNames), lines.lines,
                                                out))
                report = writer.noBlock;
            if (report.empty()) {
                added = std::move(lines.areas);
                return EditDecision::commit;
            }
            console.write(report);
            return EditDecision::abandon;
        };
    };
    const WriteStatus status = writeControlFile(console, files, writer.frame, makeEdit);
    // A committed edit may still end as unchanged or failed, and its areas must then not be
    // reported as added.
    if (status != WriteStatus::updated)
        added.clear();
    return {status, std::move(added)};
}

}  // namespace orfzelk
