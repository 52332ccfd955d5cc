#pragma once

#include <string>
#include <string_view>

#include "common/files.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "writers/area_block.h"
#include "writers/writer_frame.h"

namespace orfzelk {

// Adds one "Squish Echo" line per settled new area to msged.cfg, after its first block of area
// lines. A file without "Squish Echo" lines, or nothing to add, is left untouched with its reason.
FileUpdate insertMsgedAreas(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas);

// An area line of msged.cfg (a Squish or a Fido area of any kind, indented or not): its tag, the
// message base it names (the word after its name), and whether it is of the kind that the blocks
// of echo area lines hold, indented or not: the line of a new area's tag that this writer
// replaces, or, indented and so outside the blocks, keeps beside the new one. Empty for any
// other line and for a comment.
struct MsgedArea {
    std::string_view tag;
    std::string_view base;
    bool echoBlockLine = false;
};
MsgedArea msgedAreaOf(std::string_view line);

// Whether a line of msged.cfg starts with "Squish Echo" (any case, not indented): a line of the
// kind this writer adds, and the start of a block of echo area lines.
bool isSquishEchoLine(std::string_view text);

// How this writer knows the blocks of echo area lines of msged.cfg.
AreaBlockRules msgedBlockRules();

// The "Squish Echo" line this writer adds for an area of this tag and message base.
std::string squishEchoLine(std::string_view tag, std::string_view base);

}  // namespace orfzelk
