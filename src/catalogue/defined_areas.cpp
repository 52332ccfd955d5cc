#include "catalogue/defined_areas.h"

#include "catalogue/area_lines.h"
#include "catalogue/echo_area_table.h"
#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {

void DefinedAreas::add(std::string_view tag) {
    if (!tag.empty() && tags_.find(tag) == tags_.end())
        tags_.emplace(tag);
}

bool DefinedAreas::defines(std::string_view name) const {
    return !name.empty() && !tags_.empty() && tags_.find(name) != tags_.end();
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

DefinedAreas definedAreasOf(const SquishCfgText& squishCfg) {
    return definedAreasOf(LineList(squishCfgLines(squishCfg)));
}

}  // namespace orfzelk
