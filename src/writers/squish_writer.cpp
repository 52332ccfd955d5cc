#include "writers/squish_writer.h"

#include "catalogue/area_lines.h"
#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/point_files.h"
#include "common/text.h"
#include "writers/area_block.h"
#include "writers/new_areas.h"
#include "writers/writer_frame.h"

namespace orfzelk {
namespace {

constexpr std::string_view kLimiterMarker = "VOR MaxMsg";
constexpr std::string_view kLimiterFlag = "-$m";

// The limiter text of a marker line: from its first "-$m" to the first control byte (a CR, a LF,
// a tab or any other), so that no new line carries one.
std::string limiterOf(std::string_view text) {
    const std::size_t flag = text.find(kLimiterFlag);
    if (flag == std::string_view::npos)
        return {};
    return std::string(upToControlByte(text.substr(flag)));
}

// The site's message-base limiter: the limiter text of the last marker line. Every marker line is
// kept with the value it gives and whether it had a line end.
std::string findLimiter(FileUpdate& update, const LineList& lines) {
    std::string limiter;
    for (const Line& line : lines) {
        if (line.text.find(kLimiterMarker) == std::string::npos)
            continue;
        limiter = limiterOf(line.text);
        update.limiterLines.push_back({limiter, !line.end.empty()});
    }
    return limiter;
}

constexpr AreaBlockRules kSquishBlocks = {isEchoAreaLine, isEchoAreaLine, echoAreaTag};

// One EchoArea line per new area that squish.cfg does not define by now; no line of squish.cfg
// is replaced.
NewAreaLines echoAreaLines(FileUpdate& update, const SiteConfig& site, const NewAreas& newAreas,
                           const LineList& current) {
    const std::string limiter = findLimiter(update, current);
    // An area that has come to be defined since the names were settled keeps its line.
    DefinedAreas defined;
    {
        std::vector<std::string> names;
        names.reserve(newAreas.size());
        for (const NewArea& area : newAreas)
            names.push_back(area.name);
        const PendingNameSet newNames(names);
        for (const Line& line : current) {
            if (const std::string_view tag = squishAreaTag(line.text); newNames.names(tag))
                defined.add(tag);
        }
    }
    NewAreaLines added;
    added.lines.reserve(newAreas.size());
    for (const NewArea& area : newAreas) {
        if (defined.defines(area.name))
            continue;
        added.lines.push_back(formatText("EchoArea  %-11s  %s\\%-8s  %s %10s", area.name.c_str(),
                                         site.messagePath.c_str(), area.shortName.c_str(),
                                         limiter.c_str(), site.bossNodeAddress.c_str()));
        added.areas.push_back(area.name);
    }
    return added;
}

}  // namespace

FileUpdate insertSquishAreas(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas) {
    return addNewAreas(files, site, newAreas, {kSquishFiles, kSquishBlocks, echoAreaLines});
}

}  // namespace orfzelk
