#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orfzelk {

// Masks of area tags, as the refuse files of the tossers write them. A mask matches a tag as a
// whole, byte by byte:
//   *        any run of bytes, the empty one too
//   ?        any one byte
//   #        one digit, 0-9
//   [...]    one byte of the class: single bytes and ranges such as a-z, compared as unsigned
//            bytes; [!...] one byte outside it. A ] right after [ or [! is a member, so is a -
//            first or last; a range whose ends are reversed holds nothing. A [ without a closing
//            ] is a plain [.
//   else     that byte; a letter A-Z or a-z matches in either case.
// Inside a class letters count as written: [a-z] holds the lower-case letters only. There is no
// escape character: [*], [?], [#] and [[] stand for those bytes themselves.
bool matchesTagMask(std::string_view mask, std::string_view tag);

// The tag that a mask names when it holds no wildcard: every byte stands for itself, or is a
// class of one byte that is not a letter ("[#]"). Such a mask matches that tag in any letter case
// and nothing else. Nothing for a mask with a wildcard or a wider class.
std::optional<std::string> literalTagOfMask(std::string_view mask);

// A mask that matches `tag` in any letter case and nothing else: the bytes * ? # [ are written
// as classes of one byte.
std::string maskOfTag(std::string_view tag);

}  // namespace orfzelk
