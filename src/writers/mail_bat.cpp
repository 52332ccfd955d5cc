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
constexpr std::string_view kAccessFailure = "\n\rAccess failure!\n\r";

// Head, then the generated sections in place of the old region from the start marker on,
// then an empty line, the end marker line as it stands and the tail.
EditDecision regenerateMaintenanceRegion(Console& console, const SiteConfig& site,
                                         const EchoAreaRead& areas, const LineList& current,
                                         LineWriter& out) {
    console.write("Adding Orphan areas to your Mail.Bat");
    const auto start = std::find_if(current.begin(), current.end(), isMaintenanceStart);
    const auto end = start == current.end()
                         ? current.end()
                         : std::find_if(std::next(start), current.end(), isMaintenanceEnd);
    if (start != current.end() && end == current.end()) {
        console.writeDirect(
            "\n\rMail.Bat left unchanged: the \":dos\" line that ends its maintenance region "
            "is missing after \":sqp\".\n\r");
        return EditDecision::abandon;
    }
    for (auto line = current.begin(); line != start; ++line)
        out.copy(*line);
    if (start == current.end())
        return EditDecision::commit;

    if (!areas.table) {
        console.writeDirect(areas.failure);
        console.writeDirect(
            "Mail.Bat left unchanged: its maintenance sections list the echo areas of "
            "Squish.Cfg, which could not be read.\n\r");
        return EditDecision::abandon;
    }
    writeMaintenanceSections(console, site, *areas.table, out);
    out.add("");
    for (auto line = end; line != current.end(); ++line)
        out.copy(*line);
    return EditDecision::commit;
}

constexpr WriterFrame kMailFrame = {kMailFiles, " - Mail.Bat editing complete!\n",
                                    " - Mail.Bat left unchanged: nothing in it changes!\n",
                                    kAccessFailure};

}  // namespace

bool isMaintenanceStart(const Line& line) {
    return startsWithIgnoreCase(line.text, ":sqp");
}

bool isMaintenanceEnd(const Line& line) {
    return startsWithIgnoreCase(line.text, kEndMarker);
}

WriteStatus rewriteMailBat(Console& console, FileSystem& files, const SiteConfig& site,
                           const EchoAreaRead& areas) {
    const auto makeEdit = [&]() -> LineEdit {
        return [&](const LineList& current, LineWriter& out) {
            return regenerateMaintenanceRegion(console, site, areas, current, out);
        };
    };
    return writeControlFile(console, files, kMailFrame, makeEdit);
}

}  // namespace orfzelk
