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

void addNewAreas(Session& session, const NewAreaWriter& writer) {
    const auto makeEdit = [&]() -> LineEdit {
        return [&, &newAreas = newAreasOf(session)](const LineList& current, LineWriter& out) {
            const NewAreaLines added = writer.newLines(session, newAreas, current);
            copyAddingAfterFirstBlock(current, writer.blocks, PendingNameSet(added.replacedNames),
                                      added.lines, out);
            return EditDecision::commit;
        };
    };
    if (!writeControlFile(session, writer.frame, makeEdit))
        endProcess(kExitDone);
}

}  // namespace orfzelk
