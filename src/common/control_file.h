#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/lines.h"

namespace orfzelk {

enum class EditDecision { commit, abandon };

// Why a control file was left as it was: the update's own reasons (the file is missing, may not
// be written, could not be read, backed up or replaced, or changed meanwhile), or the edit's
// reason for abandoning it.
enum class UpdateReason {
    none,
    missing,           // the control file does not exist
    readOnly,          // it may not be written
    linksRefused,      // a link to it may not be followed (detail: why)
    unreadable,        // its bytes could not be read (detail: why)
    changedMeanwhile,  // something else wrote it since it was read
    backupFailed,      // the backup could not be written (detail: why)
    writeFailed,       // the new content could not be written (detail: why)
    noAreaBlock,       // the edit found no block of area lines to add after
    nothingNew,        // the edit had nothing to add
    listingStale,      // the area lines are no longer those that were listed
    noEndMarker,       // mail.bat's maintenance region has no end
    tableUnreadable,   // the echo area table the edit needs could not be read
};

// What an edit decided, and why it abandoned the change.
struct EditResult {
    EditDecision decision = EditDecision::commit;
    UpdateReason reason = UpdateReason::none;

    EditResult(EditDecision decisionMade, UpdateReason why = UpdateReason::none)  // NOLINT
        : decision(decisionMade), reason(why) {}
};

// Builds the new lines of a control file from its current ones; it abandons the change, with its
// reason, when it finds the file unfit to rewrite. It prints nothing: what it found it keeps for
// its caller.
using LineEdit = std::function<EditResult(const LineList& current, LineWriter& out)>;

// How one turn at a control file ended.
enum class UpdateStatus {
    changed,    // backup written, control file replaced
    unchanged,  // the new content equals the old: neither the backup nor the file is written
    abandoned,  // the edit declined (reason: its own); nothing touched
    failed,     // missing, or it could not be replaced (reason, detail); byte-identical
};

struct UpdateResult {
    UpdateStatus status = UpdateStatus::failed;
    UpdateReason reason = UpdateReason::none;
    std::string detail;   // the system's words for a failure
    bool edited = false;  // the edit was run
    std::string content;  // changed: the bytes the file holds now
};

// The one way every tool changes a control file:
//   1. the control file must exist, and may be written (a read-only file fails here, and so does
//      a link to a file of another owner than the link's);
//   2. its lines are read and handed to `edit`, which writes the new lines; a Ctrl-Z ends the
//      lines, and it and whatever follows it stay at the end of the new content;
//   3. when the new content equals the old byte for byte, nothing is written: the status is
//      `unchanged`;
//   4. `backupName` receives a byte-exact copy of the old content, with the permission bits
//      (and, for root, the owner) of the control file;
//   5. the control file is replaced atomically with the new lines.
// Before step 4, and again in step 5 once the new content is on the disk and right before it is
// renamed into place, the control file must still hold the bytes read in step 2; when something
// else wrote it meanwhile, the update fails (`changedMeanwhile`). Any failure leaves the control
// file byte-identical and says why, with the system's reason.
UpdateResult updateControlFile(FileSystem& files, std::string_view controlName,
                               std::string_view backupName, const LineEdit& edit);

// One marker line of the site's message-base limiter in squish.cfg: the limiter it gives (empty
// when the line holds no "-$m"), and whether the line had a line end.
struct LimiterLine {
    std::string limiter;
    bool withEnd = false;

    bool operator==(const LimiterLine&) const = default;
};

// A row of squish.cfg left out of mail.bat's maintenance sections, since a batch file would act
// on its path: its line (counted from 0), the path and the area's tag.
struct LeftOutRow {
    std::size_t lineIndex = 0;
    std::string path;
    std::string tag;

    bool operator==(const LeftOutRow&) const = default;
};

// What one writer or removal pass did to its file: how the update ended and why, the areas the
// file gained or lost, the backup written when it changed, and what the edit found on the way.
struct FileUpdate {
    std::string_view file;
    std::string_view backup;
    UpdateResult update;
    std::vector<std::string> areas;
    // The squish.cfg writer: each marker line of the limiter, in file order.
    std::vector<LimiterLine> limiterLines;
    // The mail.bat writer: the rows left out of the sections, and why the echo area table could
    // not be read.
    std::vector<LeftOutRow> leftOutRows;
    FileResult tableFailure;
    // The removal from msged.cfg and mail.bat: the paths kept, since an area that stays in
    // squish.cfg uses them; from msged.cfg, the paths that no line named.
    std::vector<std::string> keptPaths;
    std::vector<std::string> notFound;

    bool changed() const { return update.status == UpdateStatus::changed; }
    bool failed() const { return update.status == UpdateStatus::failed; }
};

// A point directory holds Vor.Cfg or one of the control files. Only there does a run take the
// run lock, so that a run elsewhere leaves no lock file behind.
bool isPointDirectory(FileReader& files);

}  // namespace orfzelk
