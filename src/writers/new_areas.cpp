#include "writers/new_areas.h"

#include <optional>

#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/area_name.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kVariantCharacters = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The other areas of squish.cfg, with their message base as the word after the tag: the
// netmail, local, bad-message and dupe areas.
constexpr std::string_view kOtherAreaKeywords[] = {"NetArea", "LocalArea", "BadArea", "DupeArea"};

std::string_view otherAreaPath(std::string_view line) {
    const std::string_view keyword = firstWord(line);
    if (line.empty() || isBlank(line.front()))
        return {};
    for (const std::string_view known : kOtherAreaKeywords) {
        if (equalsIgnoreCase(keyword, known))
            return firstWord(skipWord(skipWord(line)));
    }
    return {};
}

// The message bases in use, by path, ASCII case ignored as the file system ignores it.
class TakenBases {
  public:
    bool contains(std::string_view path) const { return paths_.find(path) != paths_.end(); }
    void add(std::string_view path) {
        if (!contains(path))
            paths_.emplace(path);
    }

  private:
    AsciiCaseSet paths_;
};

std::string basePath(const SiteConfig& site, std::string_view shortName) {
    return site.messagePath + "\\" + std::string(shortName);
}

}  // namespace

std::vector<std::string> shortNameVariants(std::string_view shortName) {
    std::vector<std::string> variants;
    for (const char c : kVariantCharacters) {
        std::string variant(shortName);
        if (variant.empty())
            variant += c;
        else
            variant.back() = c;
        if (variant != shortName && !isDosDeviceName(variant))
            variants.push_back(std::move(variant));
    }
    return variants;
}

NewAreas settleNewAreas(Console& console, FileSystem& files, const SiteConfig& site,
                        const PendingAreas& pending) {
    NewAreas newAreas;
    // Only the lines that concern the pending areas are remembered: the tags equal to one of
    // their names, and the paths equal to a base one of them could take. The cost stays with
    // the pending list, whatever the number of areas in squish.cfg.
    DefinedAreas pendingNames;
    TakenBases candidates;
    for (const std::string& name : pending.names) {
        pendingNames.add(name);
        const std::string shortName = makeShortName(name);
        candidates.add(basePath(site, shortName));
        for (const std::string& variant : shortNameVariants(shortName))
            candidates.add(basePath(site, variant));
    }
    DefinedAreas defined;
    TakenBases taken;
    std::string bytes;
    if (files.exists(kSquishCfg) && files.readFile(kSquishCfg, bytes).ok()) {
        for (const Line& line : LineList(splitDosText(bytes).text)) {
            if (const std::string_view tag = echoAreaTag(line.text); pendingNames.defines(tag))
                defined.add(tag);
            std::string_view path = echoAreaPathText(line.text);
            if (path.empty())
                path = otherAreaPath(line.text);
            if (candidates.contains(path))
                taken.add(path);
        }
    }

    DefinedAreas settled;
    for (const std::string& name : pending.names) {
        if (defined.defines(name)) {
            console.write("Area " + showAreaName(name) +
                          " is defined in Squish.Cfg already: its lines stay as they are.\n");
            continue;
        }
        if (settled.defines(name))
            continue;
        std::string shortName = makeShortName(name);
        if (const std::string first = basePath(site, shortName); taken.contains(first)) {
            std::optional<std::string> free;
            for (std::string& variant : shortNameVariants(shortName)) {
                if (!taken.contains(basePath(site, variant))) {
                    free = std::move(variant);
                    break;
                }
            }
            if (!free) {
                console.write("Area " + showAreaName(name) + " is not added: " + first +
                              " and every other message base it could take are in use.\n");
                continue;
            }
            shortName = std::move(*free);
            console.write("Area " + showAreaName(name) + " gets the message base " +
                          basePath(site, shortName) + ": " + first + " is in use.\n");
        }
        taken.add(basePath(site, shortName));
        settled.add(name);
        newAreas.push_back({name, std::move(shortName)});
    }
    return newAreas;
}

}  // namespace orfzelk
