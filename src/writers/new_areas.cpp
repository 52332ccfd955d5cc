#include "writers/new_areas.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/area_lines.h"
#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/area_name.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"
#include "writers/msged_writer.h"

namespace orfzelk {
namespace {

constexpr std::string_view kVariantCharacters = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The msged.cfg keyword that has the editor read another file's lines in its place.
constexpr std::string_view kMsgedInclude = "Include";

// The text of a control file, or nothing when it is missing or unreadable.
std::string textOf(FileReader& files, std::string_view file) {
    std::string bytes;
    if (!files.readFile(file, bytes).ok())
        return {};
    return std::string(splitDosText(bytes).text);
}

// The file an msged.cfg line includes, as written (relative to the point directory when it
// names no drive), or nothing.
std::string_view includedFile(std::string_view line) {
    if (isCommentLine(line) || !equalsIgnoreCase(firstWord(line), kMsgedInclude))
        return {};
    return upToControlByte(firstWord(skipWord(line)));
}

}  // namespace

std::string basePath(const SiteConfig& site, std::string_view shortName) {
    return site.messagePath + "\\" + std::string(shortName);
}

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

MsgedCfgText readMsgedCfg(FileReader& files) {
    MsgedCfgText msgedCfg;
    std::vector<std::string> toRead = {std::string(kMsgedCfg)};
    std::unordered_set<std::string> seen = {files.canonicalPath(kMsgedCfg)};
    while (!toRead.empty()) {
        std::string text = textOf(files, toRead.back());
        toRead.pop_back();
        for (const Line& line : LineList(text)) {
            const std::string_view included = includedFile(line.text);
            if (!included.empty() && seen.insert(files.canonicalPath(included)).second)
                toRead.emplace_back(included);
        }
        msgedCfg.texts.push_back(std::move(text));
    }
    return msgedCfg;
}

Settling settleNewAreas(FileReader& files, const SiteConfig& site, const PendingAreas& pending,
                        std::string_view squishCfgLines, const MsgedCfgText& msgedCfg) {
    Settling settling;
    // Only the lines that concern the pending areas are remembered: the tags equal to one of
    // their names, and the paths equal to a base one of them could take. The cost stays with
    // the pending list, whatever the number of areas in squish.cfg.
    DefinedAreas pendingNames;
    BaseLocator locator(files);
    MessageBases candidates(locator);
    for (const std::string& name : pending.names) {
        pendingNames.add(name);
        const std::string shortName = makeShortName(name);
        candidates.add(basePath(site, shortName));
        for (const std::string& variant : shortNameVariants(shortName))
            candidates.add(basePath(site, variant));
    }
    // A base is taken when it resolves to one that squish.cfg or msged.cfg (or a file that it
    // includes) names, whatever the kind of area and however the path is written.
    DefinedAreas defined;
    MessageBases taken(locator);
    const auto take = [&](std::string_view path) {
        if (candidates.contains(path))
            taken.add(path);
    };
    for (const Line& line : LineList(squishCfgLines)) {
        if (const std::string_view tag = squishAreaTag(line.text); pendingNames.defines(tag))
            defined.add(tag);
        take(echoAreaPathText(line.text));
        take(squishAreaBase(line.text));
    }
    // The echo line of a pending area is the area's own, whether the msged.cfg writer replaces
    // it or, indented or in another file, keeps it: its base is free.
    for (const std::string& text : msgedCfg.texts) {
        for (const Line& line : LineList(text)) {
            const MsgedArea area = msgedAreaOf(line.text);
            if (!area.echoBlockLine || !pendingNames.defines(area.tag))
                take(area.base);
        }
    }

    DefinedAreas settled;
    for (const std::string& name : pending.names) {
        if (defined.defines(name)) {
            settling.notices.push_back({SettleNotice::Kind::defined, name, {}, {}});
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
                settling.notices.push_back({SettleNotice::Kind::noFreeBase, name, first, {}});
                continue;
            }
            shortName = std::move(*free);
            settling.notices.push_back(
                {SettleNotice::Kind::moved, name, first, basePath(site, shortName)});
        }
        taken.add(basePath(site, shortName));
        settled.add(name);
        settling.areas.push_back({name, std::move(shortName)});
    }
    return settling;
}

}  // namespace orfzelk
