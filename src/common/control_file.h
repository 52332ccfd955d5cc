#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/lines.h"

namespace orfzelk {

enum class EditDecision { commit, abandon };

// Builds the new lines of a control file from its current ones. It may print progress; it
// abandons the change when it finds the file unfit to rewrite.
using LineEdit = std::function<EditDecision(const LineList& current, LineWriter& out)>;

enum class UpdateOutcome {
    updated,    // backup written, control file replaced
    unchanged,  // the new content equals the old: neither the backup nor the file is written
    missing,    // the control file does not exist; nothing printed, nothing touched
    abandoned,  // the edit declined; nothing touched
    failed,     // a message was printed; the control file is byte-identical
};

// The one way every tool changes a control file:
//   1. the control file must exist, and may be written (a read-only file fails here, and so does
//      a link to a file of another owner than the link's);
//   2. its lines are read and handed to `edit`, which writes the new lines; a Ctrl-Z ends the
//      lines, and it and whatever follows it stay at the end of the new content;
//   3. when the new content equals the old byte for byte, nothing is written and nothing is
//      printed: the outcome is `unchanged`;
//   4. `backupName` receives a byte-exact copy of the old content, with the permission bits
//      (and, for root, the owner) of the control file;
//   5. the control file is replaced atomically with the new lines.
// Before step 4, and again in step 5 once the new content is on the disk and right before it is
// renamed into place, the control file must still hold the bytes read in step 2; when something
// else wrote it meanwhile, the update fails with a message asking for a new run.
// Any failure prints one message by direct console output naming the file and the system's
// reason, and leaves the control file byte-identical.
UpdateOutcome updateControlFile(FileSystem& files, Console& console, std::string_view controlName,
                                std::string_view backupName, const LineEdit& edit);

// A point directory holds Vor.Cfg or one of the control files. Only there does a run take the
// run lock, so that a run elsewhere leaves no lock file behind.
bool isPointDirectory(FileReader& files);

}  // namespace orfzelk
