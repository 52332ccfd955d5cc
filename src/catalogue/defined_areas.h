#pragma once

#include <string>
#include <string_view>

#include "catalogue/echo_area_table.h"
#include "common/ascii_case_set.h"
#include "common/files.h"
#include "common/lines.h"

namespace orfzelk {

// The area tags that squish.cfg defines (its echo areas and its netmail, local, bad-message and
// dupe areas), ASCII letter case ignored. A name found here is no new area: its line is the
// operator's and is never replaced.
class DefinedAreas {
  public:
    void add(std::string_view tag);
    bool defines(std::string_view name) const;
    std::size_t size() const { return tags_.size(); }

  private:
    AsciiCaseSet tags_;
};

// The tag of an EchoArea line: the word after the keyword. Empty for any other line.
std::string_view echoAreaTag(std::string_view line);

DefinedAreas definedAreasOf(const LineList& lines);
// The areas of squish.cfg as the run read it.
DefinedAreas definedAreasOf(const SquishCfgText& squishCfg);

}  // namespace orfzelk
