#include "catalogue/defined_areas.h"

#include "catalogue/echo_area_table.h"
#include "common/control_files.h"
#include "common/text.h"

namespace orfzelk {

void DefinedAreas::add(std::string_view tag) {
    if (!tag.empty())
        upperTags_.insert(upperAscii(tag));
}

bool DefinedAreas::defines(std::string_view name) const {
    return !name.empty() && upperTags_.count(upperAscii(name)) != 0;
}

std::string_view echoAreaTag(std::string_view line) {
    return isEchoAreaLine(line) ? firstWord(skipWord(line)) : std::string_view();
}

DefinedAreas definedAreasOf(const LineList& lines) {
    DefinedAreas defined;
    for (const Line& line : lines)
        defined.add(echoAreaTag(line.text));
    return defined;
}

DefinedAreas readDefinedAreas(FileSystem& files) {
    std::string bytes;
    if (!files.exists(kSquishCfg) || !files.readFile(kSquishCfg, bytes).ok())
        return {};
    return definedAreasOf(LineList(splitDosText(bytes).text));
}

}  // namespace orfzelk
