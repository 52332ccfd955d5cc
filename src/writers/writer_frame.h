#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/control_file.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/point_files.h"
#include "common/run_values.h"
#include "writers/area_block.h"

namespace orfzelk {

// What sets one writer of squish.cfg, msged.cfg or mail.bat apart in the frame they share.
struct WriterFrame {
    ControlFileNames files;
    std::string_view completed;  // shown when the file was replaced
    std::string_view unchanged;  // shown when the new content equals the old
    std::string_view missing;    // shown by direct output when the file does not exist
};

// How one writer's turn at its file ended; in every case but `updated` the reason has been shown.
enum class WriteStatus {
    updated,        // backed up and replaced
    leftUnchanged,  // the edit found the file unfit, nothing to add or nothing that changes, and
                    // left it untouched
    failed,         // missing, or it could not be replaced
};

// The frame: a line feed; the control file tested; the edit made for it (only once it exists)
// and run by the one update mechanism, which backs the file up and replaces it; the report.
// The edit shows its own progress as it begins.
WriteStatus writeControlFile(Console& console, FileSystem& files, const WriterFrame& frame,
                             const std::function<LineEdit()>& makeEdit);

// What a writer of new areas adds to a file: its lines for the new areas, which go after the
// file's first block of area lines, the areas they are for, and the names whose older lines
// leave the file.
struct NewAreaLines {
    std::vector<std::string> lines;
    std::vector<std::string> areas;
    std::vector<std::string> replacedNames;
};

// A writer of the settled new areas: its frame, how it knows its area lines, and its new lines
// made from the current ones (it shows its progress there). A file it cannot add to is left as
// it is with one of its two reports, which complete the progress line as `completed` does.
struct NewAreaWriter {
    WriterFrame frame;
    AreaBlockRules blocks;
    NewAreaLines (*newLines)(Console& console, const SiteConfig& site, const NewAreas& newAreas,
                             const LineList& current);
    std::string_view noBlock;     // the file holds no block of area lines to add after
    std::string_view nothingNew;  // no new line to add: every area is left out
};

// What a writer of new areas did: its status and, when it replaced its file, the areas added.
struct WriteResult {
    WriteStatus status = WriteStatus::failed;
    std::vector<std::string> areas;
};

// The frame of the squish.cfg and msged.cfg writers: every line is copied in its place except
// those of a replaced name, and the new lines go after the first block. A file without a block
// of area lines, with nothing to add, or whose new content equals the old, is left untouched (no
// backup either) with its report; the adding goes on after that, but not after a file that is
// missing or cannot be replaced.
WriteResult addNewAreas(Console& console, FileSystem& files, const SiteConfig& site,
                        const NewAreas& newAreas, const NewAreaWriter& writer);

}  // namespace orfzelk
