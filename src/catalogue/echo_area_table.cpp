#include "catalogue/echo_area_table.h"

#include <string>

#include "common/lines.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kAreaKeyword = "EchoArea";
constexpr std::string_view kAccessFailure = "\n\rAccess Failure!\n\r";

// Where a word of the area text ends: at a blank (a space or a tab, as the tosser reads the
// line) or at the line end.
std::size_t wordEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && !isBlank(text[from]))
        ++from;
    return from;
}

// The area text of an area line runs from the drive letter (one before the first colon) to the
// end of the line; the limit flag upper-cases everything from its "-$" on.
void addAreaLine(EchoAreaTable& table, std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    std::string area(line.substr(colon - 1));
    std::string limit = "n/a";
    if (const std::size_t flag = area.find("-$"); flag != std::string::npos) {
        for (std::size_t i = flag; i < area.size(); ++i)
            area[i] = toUpperAscii(area[i]);
        limit = area.substr(flag, wordEnd(area, flag) - flag);
        if (limit.size() > kMaxLimitTextLength)
            limit.resize(kMaxLimitTextLength);
    }
    table.add(area.substr(0, wordEnd(area, 0)), std::move(limit));
}

}  // namespace

bool scanEchoAreas(Session& session) {
    session.echoAreas.clear();
    if (!session.files.exists(kSquishCfg)) {
        session.console.writeDirect(kAccessFailure);
        return false;
    }
    std::string bytes;
    if (const FileResult read = session.files.readFile(kSquishCfg, bytes); !read.ok()) {
        session.console.writeDirect(std::string(kAccessFailure) + "squish.cfg: " + read.reason +
                                    "\n\r");
        return false;
    }
    for (const Line& line : splitLines(bytes)) {
        if (startsWithIgnoreCase(line.text, kAreaKeyword))
            addAreaLine(session.echoAreas, line.text);
    }
    return true;
}

}  // namespace orfzelk
