/*
 * Rewrites mail.bat by copying the lines around the region from the start marker up to the end
 * marker and writing fresh sections in its place. The edit is handed to writeControlFile and
 * reports in two ways: by the decision it returns and by the FileUpdate it fills.
 */
#include "writers/mail_bat.h"

#include <algorithm>

#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/point_files.h"
#include "common/text.h"
#include "writers/maintenance_sections.h"
#include "writers/writer_frame.h"

namespace orfzelk {
namespace {

constexpr std::string_view kEndMarker = ":dos";

// Head, then the generated sections in place of the old region from the start marker on,
// then an empty line, the end marker line as it stands and the tail.
EditResult regenerateMaintenanceRegion(FileUpdate& update, const SiteConfig& site,
                                       const EchoAreaRead& areas, const LineList& current,
                                       LineWriter& out) {
    const auto start = std::find_if(current.begin(), current.end(), isMaintenanceStart);
    const auto end = start == current.end()
                         ? current.end()
                         : std::find_if(std::next(start), current.end(), isMaintenanceEnd);
    // Checked before any line is written: without an end marker nothing tells where the tail
    // begins.
    if (start != current.end() && end == current.end())
        return {EditDecision::abandon, UpdateReason::noEndMarker};
    for (auto line = current.begin(); line != start; ++line)
        out.copy(*line);
    if (start == current.end())
        return EditDecision::commit;

    // Tested only here, so that a file without a region is committed even when the areas could not
    // be read.
    if (!areas.table) {
        update.tableFailure = areas.failure;
        return {EditDecision::abandon, UpdateReason::tableUnreadable};
    }
    update.leftOutRows = writeMaintenanceSections(site, *areas.table, out);
    // The old region is dropped up to the end marker, its empty line included, so repeated runs do
    // not pile up empty lines.
    out.add("");
    for (auto line = end; line != current.end(); ++line)
        out.copy(*line);
    return EditDecision::commit;
}

}  // namespace

bool isMaintenanceStart(const Line& line) {
    return startsWithIgnoreCase(line.text, ":sqp");
}

// Only the prefix counts: a line ":dosbox" ends the region too.
bool isMaintenanceEnd(const Line& line) {
    return startsWithIgnoreCase(line.text, kEndMarker);
}

FileUpdate rewriteMailBat(FileSystem& files, const SiteConfig& site, const EchoAreaRead& areas) {
    // The edit keeps references to `update`, `site` and `areas`, so it must not outlive them.
    const auto makeEdit = [&](FileUpdate& update) -> LineEdit {
        return [&](const LineList& current, LineWriter& out) {
            return regenerateMaintenanceRegion(update, site, areas, current, out);
        };
    };
    return writeControlFile(files, kMailFiles, makeEdit);
}

}  // namespace orfzelk
