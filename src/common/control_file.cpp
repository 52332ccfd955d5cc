#include "common/control_file.h"

#include <string>

#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {
namespace {

UpdateResult failure(UpdateReason reason, std::string detail = {}, bool edited = false) {
    return {UpdateStatus::failed, reason, std::move(detail), edited, {}};
}

}  // namespace

bool isPointDirectory(FileReader& files) {
    for (const std::string_view name : kPointFiles) {
        if (files.exists(name))
            return true;
    }
    return false;
}

UpdateResult updateControlFile(FileSystem& files, std::string_view controlName,
                               std::string_view backupName, const LineEdit& edit) {
    if (!files.exists(controlName))
        return failure(UpdateReason::missing);
    // A link to a file of another owner is refused as such: what it leads to is not looked at.
    if (const FileResult links = files.checkLinks(controlName); !links.ok())
        return failure(UpdateReason::linksRefused, links.reason);
    if (!files.isWritable(controlName))
        return failure(UpdateReason::readOnly);

    std::string original;
    if (const FileResult read = files.readFile(controlName, original); !read.ok())
        return failure(UpdateReason::unreadable, read.reason);
    const DosText text = splitDosText(original);
    const LineList current(text.text);
    LineWriter out(lineEndStyle(current));
    out.reserve(original.size() + original.size() / 8);
    if (const EditResult edited = edit(current, out); edited.decision == EditDecision::abandon)
        return {UpdateStatus::abandoned, edited.reason, {}, true, {}};
    out.appendTail(text.tail);
    // A backup of a file that stays as it is would replace the only copy of an older content.
    if (out.bytes() == original)
        return {UpdateStatus::unchanged, UpdateReason::none, {}, true, {}};

    // Peers and editors do not take the run lock: the file may have been written (or removed)
    // since this run read it, and replacing it then would lose that change. The backup is made
    // only of the file as read.
    const FileResult backup = files.replaceFileLike(backupName, original, controlName);
    if (backup.changed() || backup.missing())
        return failure(UpdateReason::changedMeanwhile, {}, true);
    if (!backup.ok())
        return failure(UpdateReason::backupFailed, backup.reason, true);
    // The last look comes inside the replace, once the new content is on the disk.
    const FileResult replaced = files.replaceFileIfUnchanged(controlName, out.bytes(), original);
    if (replaced.changed())
        return failure(UpdateReason::changedMeanwhile, {}, true);
    if (!replaced.ok())
        return failure(UpdateReason::writeFailed, replaced.reason, true);
    return {UpdateStatus::changed, UpdateReason::none, {}, true, out.bytes()};
}

}  // namespace orfzelk
