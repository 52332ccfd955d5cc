#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "common/files.h"
#include "common/lines.h"

namespace orfzelk {

// A set of names in which ASCII letter case does not count, looked up by any view of a name
// without making a copy of it.
struct AsciiCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
};
struct AsciiCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};
using AsciiCaseSet = std::unordered_set<std::string, AsciiCaseHash, AsciiCaseEqual>;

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

// The areas of squish.cfg as it is now; empty when the file is missing or unreadable.
DefinedAreas readDefinedAreas(FileSystem& files);

}  // namespace orfzelk
