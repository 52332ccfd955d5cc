// The three removal passes: each copies its control file through its backup and leaves out the
// lines of the chosen areas. An area is known in every file by the path of its message base, as
// the echo area table holds it.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/control_files.h"
#include "common/lines.h"
#include "common/text.h"
#include "manual/area_removal.h"
#include "writers/mail_bat.h"

namespace orfzelk {
namespace {

// The chosen areas, each row once, in the order of the (sorted) choice.
std::vector<std::string> chosenPaths(const Session& session) {
    std::vector<int> rows;
    for (const int row : session.chosenAreas.rows) {
        if (row < 0 || static_cast<std::size_t>(row) >= session.echoAreas.size())
            continue;
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    std::vector<std::string> paths;
    for (const int row : rows)
        paths.push_back(session.echoAreas.areaPaths[static_cast<std::size_t>(row)]);
    return paths;
}

// An msged.cfg area line starts with the base type of the area, Squish or Fido; the path is one
// of its words.
bool isMsgedLineOf(std::string_view line, std::string_view path) {
    const std::string_view keyword = firstWord(line);
    if (!equalsIgnoreCase(keyword, "Squish") && !equalsIgnoreCase(keyword, "Fido"))
        return false;
    return containsWord(line, path);
}

using AreaLineTest = bool (*)(std::string_view line, std::string_view path);

// The filter of the squish.cfg and msged.cfg passes: every chosen area loses the first line that
// is its own, wherever it stands; every other line is copied unchanged. `found` tells which
// areas lost a line.
void dropChosenAreaLines(const LineList& current, LineWriter& out,
                         const std::vector<std::string>& paths, AreaLineTest isLineOf,
                         std::vector<bool>& found) {
    found.assign(paths.size(), false);
    for (const Line& line : current) {
        bool dropped = false;
        if (!isCommentLine(line.text)) {
            for (std::size_t i = 0; i < paths.size() && !dropped; ++i) {
                if (!found[i] && isLineOf(line.text, paths[i])) {
                    found[i] = true;
                    dropped = true;
                }
            }
        }
        if (!dropped)
            out.copy(line);
    }
}

struct RemovalPass {
    std::string_view controlName;  // as the file is tested and named in messages
    std::string_view backupName;
    std::string_view shownName;  // in the notice of an area that was not found
};

void missingFileMessage(Console& console, std::string_view shownName) {
    console.write(std::string(shownName) + " Access failure.. Aborting.. Check config!\n");
}

void removeChosenAreaLines(Session& session, const RemovalPass& pass, AreaLineTest isLineOf) {
    const std::vector<std::string> paths = chosenPaths(session);
    std::vector<bool> found;
    const UpdateOutcome outcome =
        updateControlFile(session.files, session.console, pass.controlName, pass.backupName,
                          [&](const LineList& current, LineWriter& out) {
                              dropChosenAreaLines(current, out, paths, isLineOf, found);
                              return EditDecision::commit;
                          });
    if (outcome == UpdateOutcome::missing) {
        missingFileMessage(session.console, pass.shownName);
        return;
    }
    if (outcome != UpdateOutcome::updated)
        return;  // the update has said why
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!found[i]) {
            session.console.write("  Area " + paths[i] + " was not found in " +
                                  std::string(pass.shownName) + "\n");
        }
    }
}

}  // namespace

void removeAreasFromSquishCfg(Session& session) {
    // A squish.cfg line is an area's own line when the echo area reader would read the area's path
    // from it; a path named anywhere else in the line, such as in a trailing remark, does not
    // count.
    removeChosenAreaLines(session, {kSquishCfg, kSquishBak, "Squish.Cfg"}, isEchoAreaLineOf);
}

void removeAreasFromMsgedCfg(Session& session) {
    removeChosenAreaLines(session, {kMsgedCfg, kMsgedBak, "Msged.Cfg"}, isMsgedLineOf);
}

// In mail.bat only the part from the maintenance region's start marker on is generated: there
// every line that names a chosen area goes; the lines before the marker are the operator's own.
void removeAreasFromMailBat(Session& session) {
    const std::vector<std::string> paths = chosenPaths(session);
    const UpdateOutcome outcome = updateControlFile(
        session.files, session.console, kMailBat, kMailBak,
        [&](const LineList& current, LineWriter& out) {
            bool afterMarker = false;
            for (const Line& line : current) {
                if (!afterMarker) {
                    out.copy(line);
                    afterMarker = isMaintenanceStart(line);
                    continue;
                }
                const bool namesChosenArea = std::any_of(
                    paths.begin(), paths.end(),
                    [&](const std::string& path) { return containsWord(line.text, path); });
                if (!namesChosenArea)
                    out.copy(line);
            }
            return EditDecision::commit;
        });
    if (outcome == UpdateOutcome::missing)
        missingFileMessage(session.console, "Mail.bat");
}

}  // namespace orfzelk
