// The three removal passes: each copies its control file through its backup and leaves out the
// lines of the chosen areas. In squish.cfg an area is the line that gave its row in the listing;
// in msged.cfg and mail.bat it is known by the path of its message base, as the row holds it.
// Every pass is one walk over its file, whatever the number of areas chosen.

#include "manual/control_file_removal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/area_lines.h"
#include "catalogue/echo_area_table.h"
#include "common/ascii_case_set.h"
#include "common/control_file.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"
#include "writers/mail_bat.h"

namespace orfzelk {
namespace {

// The chosen rows, each once, in the order of the (sorted) choice.
std::vector<std::size_t> chosenRows(const EchoAreaTable& table, const ChosenAreas& chosenAreas) {
    std::vector<std::size_t> rows;
    std::unordered_set<std::size_t> seen;
    for (const ChosenArea& area : chosenAreas.areas) {
        if (area.row >= table.size())
            continue;
        if (seen.insert(area.row).second)
            rows.push_back(area.row);
    }
    return rows;
}

// The paths whose lines leave msged.cfg and mail.bat: those of the chosen rows, one entry per
// row, except a path that an area staying in squish.cfg still uses (compared as the base it
// resolves to, not as text). Such a path is kept in `kept`, and its lines stay.
std::vector<std::string> removablePaths(BaseLocator& locator, const EchoAreaTable& table,
                                        const ChosenAreas& chosenAreas,
                                        std::vector<std::string>& kept) {
    const std::vector<std::size_t> rows = chosenRows(table, chosenAreas);
    std::unordered_set<std::size_t> chosen(rows.begin(), rows.end());
    MessageBases stayingPaths(locator);
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (chosen.count(row) == 0)
            stayingPaths.add(table[row].areaPath);
    }
    std::vector<std::string> paths;
    for (const std::size_t row : rows) {
        const std::string& path = table[row].areaPath;
        if (stayingPaths.contains(path)) {
            kept.push_back(path);
            continue;
        }
        paths.push_back(path);
    }
    return paths;
}

// The removable paths by the place each names, so that a word of a line is found however it
// spells the path: for each place, the indices of the paths that name it, the first last. A
// word is located only when its last name is that of a removable path.
class RemovablePlaces {
  public:
    RemovablePlaces(BaseLocator& locator, const std::vector<std::string>& paths)
        : locator_(locator) {
        for (std::size_t i = paths.size(); i-- > 0;) {
            const BaseLocator::Parts parts = BaseLocator::split(paths[i]);
            names_.insert(parts.name);
            indices_[locator_.keyOf(parts)].push_back(i);
        }
    }
    // The indices of the paths that `word` names, or nothing.
    std::vector<std::size_t>* named(std::string_view word) {
        if (const std::optional<std::string_view> name = BaseLocator::writtenName(word);
            name && names_.find(*name) == names_.end())
            return nullptr;
        const BaseLocator::Parts parts = BaseLocator::split(word);
        if (names_.count(parts.name) == 0)
            return nullptr;
        const auto found = indices_.find(locator_.keyOf(parts));
        return found == indices_.end() ? nullptr : &found->second;
    }

  private:
    BaseLocator& locator_;
    AsciiCaseSet names_;
    std::unordered_map<std::string, std::vector<std::size_t>> indices_;
};

// Calls `visit` with each blank-separated word of a line until it returns true.
template <typename Visit>
bool anyWord(std::string_view line, Visit visit) {
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > start && visit(line.substr(start, at - start)))
            return true;
    }
    return false;
}

// An msged.cfg area line starts with the base type of the area, Squish or Fido; the path is one
// of its words.
bool isMsgedAreaLine(std::string_view line) {
    const std::string_view keyword = firstWord(line);
    return equalsIgnoreCase(keyword, "Squish") || equalsIgnoreCase(keyword, "Fido");
}

FileUpdate removalUpdate(const ControlFileNames& names, UpdateResult result) {
    FileUpdate update;
    update.file = names.control;
    update.backup = names.backup;
    update.update = std::move(result);
    return update;
}

}  // namespace

FileUpdate removeAreasFromSquishCfg(FileSystem& files, const EchoAreaTable& table,
                                    const ChosenAreas& chosen) {
    std::unordered_set<std::size_t> dropped;
    std::vector<std::string> areas;
    for (const std::size_t row : chosenRows(table, chosen)) {
        dropped.insert(table[row].lineIndex);
        areas.push_back(table[row].areaPath);
    }
    FileUpdate update = removalUpdate(
        kSquishFiles,
        updateControlFile(files, kSquishFiles.control, kSquishFiles.backup,
                          [&](const LineList& current, LineWriter& out) -> EditResult {
                              if (!listsTheLinesOf(table, current))
                                  return {EditDecision::abandon, UpdateReason::listingStale};
                              std::size_t index = 0;
                              for (const Line& line : current) {
                                  if (dropped.count(index++) == 0)
                                      out.copy(line);
                              }
                              return EditDecision::commit;
                          }));
    if (update.changed())
        update.areas = std::move(areas);
    return update;
}

// Every chosen area loses the first msged.cfg area line that names its path as a word, wherever
// it stands; comment lines and every other line are copied unchanged.
FileUpdate removeAreasFromMsgedCfg(FileSystem& files, const EchoAreaTable& table,
                                   const ChosenAreas& chosen) {
    BaseLocator locator(files);
    std::vector<std::string> kept;
    const std::vector<std::string> paths = removablePaths(locator, table, chosen, kept);
    // For each place, the chosen areas that name it still waiting for their line.
    RemovablePlaces places(locator, paths);
    std::vector<bool> found(paths.size(), false);
    FileUpdate update = removalUpdate(
        kMsgedFiles,
        updateControlFile(files, kMsgedFiles.control, kMsgedFiles.backup,
                          [&](const LineList& current, LineWriter& out) -> EditResult {
                              for (const Line& line : current) {
                                  const bool dropped =
                                      !isCommentLine(line.text) && isMsgedAreaLine(line.text) &&
                                      anyWord(line.text, [&](std::string_view word) {
                                          std::vector<std::size_t>* waiting = places.named(word);
                                          if (!waiting || waiting->empty())
                                              return false;
                                          found[waiting->back()] = true;
                                          waiting->pop_back();
                                          return true;
                                      });
                                  if (!dropped)
                                      out.copy(line);
                              }
                              return EditDecision::commit;
                          }));
    update.keptPaths = std::move(kept);
    if (update.update.status != UpdateStatus::changed &&
        update.update.status != UpdateStatus::unchanged)
        return update;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!found[i])
            update.notFound.push_back(paths[i]);
        else
            update.areas.push_back(paths[i]);
    }
    return update;
}

// In mail.bat only the part from the maintenance region's start marker on is generated: there
// every line that names a chosen area goes; the lines before the marker are the operator's own.
FileUpdate removeAreasFromMailBat(FileSystem& files, const EchoAreaTable& table,
                                  const ChosenAreas& chosen) {
    BaseLocator locator(files);
    std::vector<std::string> kept;
    const std::vector<std::string> paths = removablePaths(locator, table, chosen, kept);
    RemovablePlaces removed(locator, paths);
    FileUpdate update = removalUpdate(
        kMailFiles, updateControlFile(files, kMailFiles.control, kMailFiles.backup,
                                      [&](const LineList& current, LineWriter& out) -> EditResult {
                                          bool afterMarker = false;
                                          for (const Line& line : current) {
                                              if (!afterMarker) {
                                                  out.copy(line);
                                                  afterMarker = isMaintenanceStart(line);
                                                  continue;
                                              }
                                              const bool namesChosenArea =
                                                  anyWord(line.text, [&](std::string_view word) {
                                                      return removed.named(word) != nullptr;
                                                  });
                                              if (!namesChosenArea)
                                                  out.copy(line);
                                          }
                                          return EditDecision::commit;
                                      }));
    update.keptPaths = std::move(kept);
    if (update.changed())
        update.areas = paths;
    return update;
}

}  // namespace orfzelk
