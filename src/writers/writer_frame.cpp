#include "writers/writer_frame.h"

#include "common/process_end.h"
#include "writers/new_areas.h"

namespace orfzelk {

UpdateOutcome writeControlFile(Session& session, const WriterFrame& frame,
                               const std::function<LineEdit()>& makeEdit) {
    Console& console = session.console;
    console.write("\n");
    if (session.files.exists(frame.files.control)) {
        const UpdateOutcome outcome = updateControlFile(session.files, console, frame.files.control,
                                                        frame.files.backup, makeEdit());
        switch (outcome) {
            case UpdateOutcome::updated:
                console.write(frame.completed);
                return outcome;
            case UpdateOutcome::unchanged:
                console.write(frame.unchanged);
                return outcome;
            case UpdateOutcome::missing:
                break;
            case UpdateOutcome::abandoned:
            case UpdateOutcome::failed:
                return outcome;
        }
    }
    console.writeDirect(frame.missing);
    return UpdateOutcome::missing;
}

bool addNewAreas(Session& session, const NewAreaWriter& writer) {
    bool leftUnchanged = false;
    const auto makeEdit = [&]() -> LineEdit {
        return [&, &newAreas = newAreasOf(session)](const LineList& current, LineWriter& out) {
            const NewAreaLines added = writer.newLines(session, newAreas, current);
            std::string_view report;
            if (added.lines.empty())
                report = writer.nothingNew;
            else if (!copyAddingAfterFirstBlock(current, writer.blocks,
                                                PendingNameSet(added.replacedNames), added.lines,
                                                out))
                report = writer.noBlock;
            if (report.empty())
                return EditDecision::commit;
            session.console.write(report);
            leftUnchanged = true;
            return EditDecision::abandon;
        };
    };
    const UpdateOutcome outcome = writeControlFile(session, writer.frame, makeEdit);
    if (outcome == UpdateOutcome::updated)
        return true;
    if (outcome != UpdateOutcome::unchanged && !leftUnchanged)
        endProcess(kExitDone);
    return false;
}

}  // namespace orfzelk
