#pragma once

// The area lines of the three control files as the drift check and the sync both read them.

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/defined_areas.h"
#include "common/ascii_case_set.h"
#include "common/lines.h"
#include "common/run_values.h"
#include "manual/drift_check.h"

namespace orfzelk {

// An area line of squish.cfg (any area keyword).
struct SquishAreaLine {
    std::size_t index = 0;  // counted from 0
    std::string_view tag;
    std::string_view base;       // empty or a flag where the line names none
    bool echo = false;           // an EchoArea line
    bool squishFormat = false;   // a "-$" flag: a Squish base, else a *.MSG directory
    bool passedThrough = false;  // a "-0" flag: no messages kept, no editor line needed
    bool again = false;          // its tag was defined by an earlier line
    bool limitAsNode = false;    // a bare "-$" followed by a number
    std::string_view limitNode;  // that number
};

// An area line of msged.cfg.
struct MsgedAreaLine {
    std::size_t index = 0;
    std::string_view tag;
    std::string_view base;
    bool squishEcho = false;  // a "Squish Echo" line, of the kind the program adds
};

// Whether a word names a message base rather than standing in for one: not empty, not a flag.
bool namesBase(std::string_view base);

struct DriftPoint {
    explicit DriftPoint(const DriftFiles& files);

    DosText squishText;
    DosText msgedText;
    DosText mailText;
    std::vector<SquishAreaLine> squishAreas;
    std::vector<MsgedAreaLine> msgedAreas;
    DefinedAreas defined;
    EchoAreaTable table;  // the rows of the EchoArea lines, as the region is written from them
    // The first msged.cfg area line of each tag, by its place in msgedAreas.
    std::unordered_map<std::string_view, std::size_t, AsciiCaseHash, AsciiCaseEqual> editorLineOf;

    // The tags of the area lines in the files that msged.cfg includes.
    AsciiCaseSet includedEditorTags;

    // The first area line of a tag in msged.cfg itself.
    const MsgedAreaLine* editorLine(std::string_view tag) const;
    // Whether a file that msged.cfg includes has an area line of the tag.
    bool includesEditorLine(std::string_view tag) const;
};

// Where the maintenance region of mail.bat stands: its start line and the line that ends it
// (counted from 0); nothing for a marker that is missing.
struct RegionPlace {
    std::optional<std::size_t> start;
    std::optional<std::size_t> end;
};
RegionPlace regionPlace(const LineList& lines);

// The region as the program writes it from the table: the sections and an empty line, each line
// with a LF end.
std::string writtenRegion(const SiteConfig& site, const EchoAreaTable& table);

}  // namespace orfzelk
