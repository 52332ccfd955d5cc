#include "writers/writer_frame.h"

#include "common/process_end.h"
#include "writers/new_areas.h"

namespace orfzelk {

bool writeControlFile(Session& session, const WriterFrame& frame,
                      const std::function<LineEdit()>& makeEdit) {
    Console& console = session.console;
    console.write("\n");
    if (session.files.exists(frame.files.control)) {
        switch (updateControlFile(session.files, console, frame.files.control, frame.files.backup,
                                  makeEdit())) {
            case UpdateOutcome::updated:
                console.write(frame.completed);
                return true;
            case UpdateOutcome::missing:
                break;
            case UpdateOutcome::abandoned:
            case UpdateOutcome::failed:
                return false;
        }
    }
    console.writeDirect(frame.missing);
    return false;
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
    if (writeControlFile(session, writer.frame, makeEdit))
        return true;
    if (!leftUnchanged)
        endProcess(kExitDone);
    return false;
}

}  // namespace orfzelk
