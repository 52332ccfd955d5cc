#include "catalogue/defined_areas.h"

#include "catalogue/area_lines.h"
#include "catalogue/echo_area_table.h"
#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {

std::size_t AsciiCaseHash::operator()(std::string_view text) const noexcept {
    // FNV-1a over the upper-cased bytes.
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(toUpperAscii(c));
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool AsciiCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return equalsIgnoreCase(a, b);
}

void DefinedAreas::add(std::string_view tag) {
    if (!tag.empty() && tags_.find(tag) == tags_.end())
        tags_.emplace(tag);
}

bool DefinedAreas::defines(std::string_view name) const {
    return !name.empty() && tags_.find(name) != tags_.end();
}

std::string_view echoAreaTag(std::string_view line) {
    // The tag ends at a blank or a control byte: a last line may end in a bare CR.
    return isEchoAreaLine(line) ? upToControlByte(firstWord(skipWord(line))) : std::string_view();
}

DefinedAreas definedAreasOf(const LineList& lines) {
    DefinedAreas defined;
    for (const Line& line : lines)
        defined.add(squishAreaTag(line.text));
    return defined;
}

DefinedAreas readDefinedAreas(FileSystem& files) {
    std::string bytes;
    if (!files.exists(kSquishCfg) || !files.readFile(kSquishCfg, bytes).ok())
        return {};
    return definedAreasOf(LineList(splitDosText(bytes).text));
}

}  // namespace orfzelk
