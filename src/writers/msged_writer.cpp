#include "writers/msged_writer.h"

#include "common/control_file.h"
#include "common/point_files.h"
#include "common/text.h"
#include "writers/area_block.h"
#include "writers/new_areas.h"
#include "writers/writer_frame.h"

namespace orfzelk {
namespace {

constexpr std::string_view kSquishEchoKeyword = "Squish echo";
constexpr std::string_view kFidoKeyword = "Fido ";

// One "Squish Echo" line per new area; an older line of a new area leaves the file, so that the
// editor knows one base for it.
NewAreaLines squishEchoLines(FileUpdate&, const SiteConfig& site, const NewAreas& newAreas,
                             const LineList&) {
    NewAreaLines added;
    added.lines.reserve(newAreas.size());
    added.replacedNames.reserve(newAreas.size());
    for (const NewArea& area : newAreas) {
        added.lines.push_back(squishEchoLine(area.name, site.messagePath + "\\" + area.shortName));
        added.replacedNames.push_back(area.name);
    }
    added.areas = added.replacedNames;
    return added;
}

bool continuesMsgedBlock(std::string_view text) {
    return isSquishEchoLine(text) || startsWithIgnoreCase(text, kFidoKeyword);
}

// The words of an msged.cfg area line: format, area kind, name (quoted when it holds blanks),
// path, tag. A word ends at a control byte too: a last line may end in a bare CR.
struct MsgedAreaWords {
    std::string_view name;
    std::string_view path;
    std::string_view tag;
};

MsgedAreaWords msgedAreaWords(std::string_view text) {
    std::string_view rest = skipWord(skipWord(text));
    MsgedAreaWords words;
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        words.name = rest.substr(1, close == std::string_view::npos ? close : close - 1);
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    } else {
        words.name = firstWord(rest);
        rest = skipWord(rest);
    }
    words.path = firstWord(rest);
    words.tag = upToControlByte(firstWord(skipWord(rest)));
    return words;
}

// The tag is the word after the path; a line without one is tagged by the first word of its
// name. The words of the keyword and of the name never count.
std::string_view msgedAreaTag(std::string_view text) {
    const MsgedAreaWords words = msgedAreaWords(text);
    if (!words.path.empty() && !words.tag.empty())
        return words.tag;
    return upToControlByte(firstWord(words.name));
}

}  // namespace

bool isSquishEchoLine(std::string_view text) {
    return startsWithIgnoreCase(text, kSquishEchoKeyword);
}

AreaBlockRules msgedBlockRules() {
    return {isSquishEchoLine, continuesMsgedBlock, msgedAreaTag};
}

std::string squishEchoLine(std::string_view tag, std::string_view base) {
    const std::string name(tag);
    const std::string path(base);
    return formatText("Squish Echo  \"%-16s Echo\"  %s  %10s", name.c_str(), path.c_str(),
                      name.c_str());
}

MsgedArea msgedAreaOf(std::string_view line) {
    if (isCommentLine(line))
        return {};
    const std::string_view keyword = firstWord(line);
    if (!equalsIgnoreCase(keyword, "Squish") && !equalsIgnoreCase(keyword, "Fido"))
        return {};
    std::string_view unindented = line;
    while (!unindented.empty() && isBlank(unindented.front()))
        unindented.remove_prefix(1);
    return {msgedAreaTag(line), upToControlByte(msgedAreaWords(line).path),
            continuesMsgedBlock(unindented)};
}

FileUpdate insertMsgedAreas(FileSystem& files, const SiteConfig& site, const NewAreas& newAreas) {
    return addNewAreas(files, site, newAreas, {kMsgedFiles, msgedBlockRules(), squishEchoLines});
}

}  // namespace orfzelk
