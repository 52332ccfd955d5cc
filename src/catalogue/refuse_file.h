#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/ascii_case_set.h"
#include "common/date_time.h"

namespace orfzelk {

// The refuse file: the masks of the tags that never become areas (see common/tag_mask.h), one a
// line. A line whose first byte other than a blank is ';' is a comment, a blank line is left
// out, and the mask is the line's first word: what follows it on the line is not read. Lines end
// in CR LF or LF, and the text at the first Ctrl-Z, as in the other control files.

// The mask of one line of the file; nothing for a comment or a blank line.
std::optional<std::string_view> refuseMaskOfLine(std::string_view line);

// The line that refuses `tag` alone: its mask (see maskOfTag), a ';' first written as "[;]" so
// that the line is no comment. Nothing for a tag that no line can hold: an empty one, or one with
// a blank or a control byte.
std::optional<std::string> refuseLineOfTag(std::string_view tag);

// One mask of the file and the line it stands on.
struct RefuseMask {
    std::size_t lineIndex = 0;  // from 0, among the lines before the first Ctrl-Z
    std::string_view mask;      // a view of the file's bytes
};

// The masks of a refuse file's bytes, which must outlive the list. A tag is looked up by a hash
// among the masks without wildcards, however many the file holds, and compared with each mask
// that has one.
class RefuseList {
  public:
    explicit RefuseList(std::string_view bytes);

    const std::vector<RefuseMask>& masks() const { return masks_; }
    // The first mask in file order that matches `tag`; nullptr when none does.
    const RefuseMask* firstMatch(std::string_view tag) const;
    // The line that refuses `tag` alone, when the file has one (the first): a mask without
    // wildcards that names the tag in any letter case.
    const RefuseMask* exactLine(std::string_view tag) const;

  private:
    std::vector<RefuseMask> masks_;
    // The tag that each mask without wildcards names, and the first of those masks.
    std::unordered_map<std::string, std::size_t, AsciiCaseHash, AsciiCaseEqual> named_;
    std::vector<std::size_t> wildcards_;  // the masks with wildcards, in file order
};

inline constexpr std::string_view kRemovedComment = "; removed ";

// The new content of a refuse file when the areas of `tags` were removed: after its lines, the
// comment "; removed 01 Jan 27 03:12:44" and one line for each tag (refuseLineOfTag), in the
// file's own line ends; a Ctrl-Z and what follows it stay last. Every old line keeps its bytes;
// a last line without line end gets one.
struct RefuseAppend {
    std::string bytes;                    // the old bytes when no tag was appended
    std::vector<std::string> appended;    // the tags given a line, in the order given
    std::vector<std::string> listed;      // the tags that had their line already, or twice given
    std::vector<std::string> unwritable;  // the tags that no line can hold
    bool changed() const { return !appended.empty(); }
};
RefuseAppend appendRemovedTags(std::string_view bytes, const std::vector<std::string>& tags,
                               const DateTime& when);

// The new content of a refuse file when the areas of `tags` were added by hand: each tag's own
// lines (those that exactLine finds, any letter case, every one of them) taken out. Every other
// line keeps its bytes and line end. A mask with wildcards that matches a tag stays, and is named.
struct TagTakenOut {
    std::string tag;
    std::size_t linesTakenOut = 0;
    std::vector<std::string> matchingMasks;  // masks left that still refuse the tag, in file order
};
struct RefuseTakeOut {
    std::string bytes;              // the old bytes when no line was taken out
    std::vector<TagTakenOut> tags;  // one for each tag given, in that order
    bool changed() const;
};
RefuseTakeOut takeOutTags(std::string_view bytes, const std::vector<std::string>& tags);

}  // namespace orfzelk
