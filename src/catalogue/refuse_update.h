#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/refuse_file.h"
#include "catalogue/setting_file.h"
#include "common/control_file.h"
#include "common/date_time.h"
#include "common/files.h"

namespace orfzelk {

// The refuse file as a run reads it: missing is no failure (nothing is refused). The masks are
// views of `bytes`.
struct RefuseFileText {
    std::string name;
    std::string bytes;
    FileResult read;
};
RefuseFileText readRefuseFile(FileReader& files, const Settings& settings);

// The backup of the refuse file: its name with the extension ".rbk" (".bak" for a file whose
// own extension is that), beside it.
std::string refuseBackupName(std::string_view refuseFile);

// What a change of the refuse file did. The file is written as the control files are: under
// the run lock, atomically, with the old content in the backup, never through a link to a file
// of another owner. A missing file is made new, and has no backup.
struct RefuseChange {
    std::string file;
    std::string backup;  // written, when the file existed and changed
    UpdateResult update;
    bool created = false;
    // The removal: the tags given a line, those that had one, those no line can hold.
    std::vector<std::string> appended;
    std::vector<std::string> listed;
    std::vector<std::string> unwritable;
    // The adding by hand: for each tag, its lines taken out and the masks that still match it.
    std::vector<TagTakenOut> takenOut;

    bool changed() const { return update.status == UpdateStatus::changed; }
};

// After the removal passes: the removed tags, each a line after a comment line dated `when`,
// so that the network cannot bring them back.
RefuseChange rememberRemovedTags(FileSystem& files, const Settings& settings,
                                 const std::vector<std::string>& tags, const DateTime& when);

// After an adding by hand: the exact lines of the added tags are taken out; a mask that matches
// a tag stays, and is named.
RefuseChange forgetAddedTags(FileSystem& files, const Settings& settings,
                             const std::vector<std::string>& tags);

}  // namespace orfzelk
