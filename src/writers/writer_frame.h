#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_file.h"
#include "common/files.h"
#include "common/pending_areas.h"
#include "common/point_files.h"
#include "common/run_values.h"
#include "writers/area_block.h"

namespace orfzelk {

// The frame: the control file tested; the edit made for it (only once it exists) and run by the
// one update mechanism, which backs the file up and replaces it. The edit keeps what it finds in
// the file update it is handed.
FileUpdate writeControlFile(FileSystem& files, const ControlFileNames& names,
                            const std::function<LineEdit(FileUpdate&)>& makeEdit);

// What a writer of new areas adds to a file: its lines for the new areas, which go after the
// file's first block of area lines, the areas they are for, and the names whose older lines
// leave the file.
struct NewAreaLines {
    std::vector<std::string> lines;
    std::vector<std::string> areas;
    std::vector<std::string> replacedNames;
};

// A writer of the settled new areas: its files, how it knows its area lines, and its new lines
// made from the current ones (it keeps what it finds in the file update).
struct NewAreaWriter {
    ControlFileNames files;
    AreaBlockRules blocks;
    NewAreaLines (*newLines)(FileUpdate& update, const SiteConfig& site, const NewAreas& newAreas,
                             const LineList& current);
};

// The frame of the squish.cfg and msged.cfg writers: every line is copied in its place except
// those of a replaced name, and the new lines go after the first block. A file without a block
// of area lines (`noAreaBlock`), with nothing to add (`nothingNew`), or whose new content equals
// the old, is left untouched (no backup either); the adding goes on after that, but not after a
// file that is missing or cannot be replaced. The areas are those added when the file changed.
FileUpdate addNewAreas(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas,
                       const NewAreaWriter& writer);

}  // namespace orfzelk
