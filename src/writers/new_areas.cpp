#include "writers/new_areas.h"

#include <optional>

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

// The text of a control file, or nothing when it is missing or unreadable.
std::string textOf(FileSystem& files, std::string_view file) {
    std::string bytes;
    if (!files.exists(file) || !files.readFile(file, bytes).ok())
        return {};
    return std::string(splitDosText(bytes).text);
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

NewAreas settleNewAreas(Console& console, FileSystem& files, const SiteConfig& site,
                        const PendingAreas& pending) {
    NewAreas newAreas;
    // Only the lines that concern the pending areas are remembered: the tags equal to one of
    // their names, and the paths equal to a base one of them could take. The cost stays with
    // the pending list, whatever the number of areas in squish.cfg.
    DefinedAreas pendingNames;
    MessageBases candidates;
    for (const std::string& name : pending.names) {
        pendingNames.add(name);
        const std::string shortName = makeShortName(name);
        candidates.add(basePath(site, shortName));
        for (const std::string& variant : shortNameVariants(shortName))
            candidates.add(basePath(site, variant));
    }
    // A base is taken when it resolves to one that squish.cfg or msged.cfg names, whatever the
    // kind of area and however the path is written.
    DefinedAreas defined;
    MessageBases taken;
    const auto take = [&](std::string_view path) {
        if (candidates.contains(path))
            taken.add(path);
    };
    const std::string squishCfg = textOf(files, kSquishCfg);
    for (const Line& line : LineList(squishCfg)) {
        if (const std::string_view tag = squishAreaTag(line.text); pendingNames.defines(tag))
            defined.add(tag);
        take(echoAreaPathText(line.text));
        take(squishAreaBase(line.text));
    }
    const std::string msgedCfg = textOf(files, kMsgedCfg);
    // The echo line of a pending area is one the msged.cfg writer replaces: its base is free.
    for (const Line& line : LineList(msgedCfg)) {
        const MsgedArea area = msgedAreaOf(line.text);
        if (!area.echoBlockLine || !pendingNames.defines(area.tag))
            take(area.base);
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
