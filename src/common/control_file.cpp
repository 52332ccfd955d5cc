#include "common/control_file.h"

#include <string>

#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {
namespace {

UpdateOutcome report(Console& console, std::string_view controlName, const std::string& what) {
    console.writeDirect("\n\r! Can't update " + std::string(controlName) + ": " + what + "; " +
                        std::string(controlName) + " is unchanged.\n\r");
    return UpdateOutcome::failed;
}

UpdateOutcome reportChanged(Console& console, std::string_view controlName) {
    const std::string name(controlName);
    console.writeDirect("\n\r! Can't update " + name + ": the file changed while the program was " +
                        "working; " + name + " is unchanged. Run the program again.\n\r");
    return UpdateOutcome::failed;
}

}  // namespace

bool isPointDirectory(FileReader& files) {
    for (const std::string_view name : kPointFiles) {
        if (files.exists(name))
            return true;
    }
    return false;
}

UpdateOutcome updateControlFile(FileSystem& files, Console& console, std::string_view controlName,
                                std::string_view backupName, const LineEdit& edit) {
    if (!files.exists(controlName))
        return UpdateOutcome::missing;
    // A link to a file of another owner is refused as such: what it leads to is not looked at.
    if (const FileResult links = files.checkLinks(controlName); !links.ok())
        return report(console, controlName, links.reason);
    if (!files.isWritable(controlName))
        return report(console, controlName, "the file is read-only");

    std::string original;
    if (const FileResult read = files.readFile(controlName, original); !read.ok()) {
        return report(console, controlName, "it could not be read (" + read.reason + ")");
    }
    const DosText text = splitDosText(original);
    const LineList current(text.text);
    LineWriter out(lineEndStyle(current));
    out.reserve(original.size() + original.size() / 8);
    if (edit(current, out) == EditDecision::abandon)
        return UpdateOutcome::abandoned;
    out.appendTail(text.tail);
    // A backup of a file that stays as it is would replace the only copy of an older content.
    if (out.bytes() == original)
        return UpdateOutcome::unchanged;

    // Peers and editors do not take the run lock: the file may have been written (or removed)
    // since this run read it, and replacing it then would lose that change. The backup is made
    // only of the file as read.
    const FileResult backup = files.replaceFileLike(backupName, original, controlName);
    if (backup.changed() || backup.missing())
        return reportChanged(console, controlName);
    if (!backup.ok()) {
        return report(console, controlName,
                      "the backup " + std::string(backupName) + " could not be written (" +
                          backup.reason + ")");
    }
    // The last look comes inside the replace, once the new content is on the disk.
    const FileResult replaced = files.replaceFileIfUnchanged(controlName, out.bytes(), original);
    if (replaced.changed())
        return reportChanged(console, controlName);
    if (!replaced.ok()) {
        return report(console, controlName,
                      "the new content could not be written (" + replaced.reason + ")");
    }
    return UpdateOutcome::updated;
}

}  // namespace orfzelk
