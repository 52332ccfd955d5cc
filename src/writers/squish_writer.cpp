#include "writers/squish_writer.h"

#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/control_files.h"
#include "common/process_end.h"
#include "common/text.h"
#include "writers/area_block.h"
#include "writers/new_areas.h"

namespace orfzelk {
namespace {

constexpr std::string_view kLimiterMarker = "VOR MaxMsg";
constexpr std::string_view kLimiterFlag = "-$m";

constexpr AreaBlockRules kSquishBlocks = {isEchoAreaLine, isEchoAreaLine, echoAreaTag};

// The limiter text of a marker line: from its first "-$m" to the first control byte (a CR, a LF,
// a tab or any other), so that no new line carries one.
std::string limiterOf(std::string_view text) {
    const std::size_t flag = text.find(kLimiterFlag);
    if (flag == std::string_view::npos)
        return {};
    return std::string(upToControlByte(text.substr(flag)));
}

// The site's message-base limiter: the limiter text of the last marker line. Every marker line is
// reported with the value it gives, followed by the line end that the line had.
std::string findLimiter(Console& console, const LineList& lines) {
    std::string limiter;
    for (const Line& line : lines) {
        if (line.text.find(kLimiterMarker) == std::string::npos)
            continue;
        limiter = limiterOf(line.text);
        const bool withEnd = !limiter.empty() && !line.end.empty();
        console.write("\nMessage Base limiter = " + limiter + (withEnd ? "\n" : "") + "\n");
    }
    if (limiter.empty())
        console.write("\nMessage Base limiter not found! Check Squish.cfg ..\n");
    return limiter;
}

[[noreturn]] void endWithoutSquishCfg(Console& console) {
    console.writeDirect("\n\rCouldn't open Squish.Cfg!\n\r");
    endProcess(kExitDone);
}

}  // namespace

void insertSquishAreas(Session& session) {
    Console& console = session.console;
    console.write("\n");
    if (!session.files.exists(kSquishCfg))
        endWithoutSquishCfg(console);

    const std::vector<NewArea>& newAreas = newAreasOf(session);
    const auto edit = [&](const LineList& current, LineWriter& out) {
        const std::string limiter = findLimiter(console, current);
        console.write("Adding Orphan areas to your Squish.Cfg");
        // An area that has come to be defined since the names were settled keeps its line.
        DefinedAreas defined;
        {
            std::vector<std::string> names;
            for (const NewArea& area : newAreas)
                names.push_back(area.name);
            const PendingNameSet newNames(names);
            for (const Line& line : current) {
                if (const std::string_view tag = echoAreaTag(line.text); newNames.names(tag))
                    defined.add(tag);
            }
        }
        std::vector<std::string> newLines;
        newLines.reserve(newAreas.size());
        for (const NewArea& area : newAreas) {
            if (defined.defines(area.name))
                continue;
            newLines.push_back(formatText("EchoArea  %-11s  %s\\%-8s  %s %10s", area.name.c_str(),
                                          session.site.messagePath.c_str(), area.shortName.c_str(),
                                          limiter.c_str(), session.site.bossNodeAddress.c_str()));
        }
        // No line of squish.cfg is replaced: every line is copied as it stands.
        copyAddingAfterFirstBlock(current, kSquishBlocks, PendingNameSet({}), newLines, out);
        return EditDecision::commit;
    };
    switch (updateControlFile(session.files, console, kSquishCfg, kSquishBak, edit)) {
        case UpdateOutcome::updated:
            console.write(" - Squish.Cfg editing complete!");
            return;
        case UpdateOutcome::missing:
            endWithoutSquishCfg(console);
        case UpdateOutcome::abandoned:
        case UpdateOutcome::failed:
            break;
    }
    endProcess(kExitDone);
}

}  // namespace orfzelk
