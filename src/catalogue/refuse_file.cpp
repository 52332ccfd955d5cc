/*
 * Turns the bytes of a refuse file into masks that can be looked up, and builds the file's new
 * bytes with lines appended or taken out. It works on text in memory only; the caller does the
 * reading and writing. The look-up and both edits take a line's mask from the same function, so
 * they agree on what is a comment. The appending searches the old bytes for lines that already
 * stand there, while the taking out searches its own new bytes for masks that still match.
 */
#include "catalogue/refuse_file.h"

#include <algorithm>
#include <utility>

#include "common/lines.h"
#include "common/tag_mask.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr char kCommentStart = ';';
constexpr std::string_view kEscapedCommentStart = "[;]";

}  // namespace

std::optional<std::string_view> refuseMaskOfLine(std::string_view line) {
    // A last line may end in a bare CR, which belongs to the line end.
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (isCommentLine(line))
        return std::nullopt;
    const std::string_view mask = firstWord(line);
    if (mask.empty())
        return std::nullopt;
    return mask;
}

// A blank would end the mask early, since only a line's first word is read back, so such a tag is
// turned down rather than cut short.
std::optional<std::string> refuseLineOfTag(std::string_view tag) {
    if (tag.empty() ||
        std::any_of(tag.begin(), tag.end(), [](char c) { return isBlank(c) || isControlByte(c); }))
        return std::nullopt;
    std::string mask = maskOfTag(tag);
    // A mask ";X" becomes "[;]X". Left as it was, refuseMaskOfLine would take the line for a
    // comment and the tag would not be refused.
    if (mask.front() == kCommentStart)
        mask.replace(0, 1, kEscapedCommentStart);
    return mask;
}

RefuseList::RefuseList(std::string_view bytes) {
    std::size_t index = 0;
    for (const Line& line : splitLines(splitDosText(bytes).text)) {
        if (const std::optional<std::string_view> mask = refuseMaskOfLine(line.text)) {
            const std::size_t at = masks_.size();
            // The index counts comment and blank lines too, so it gives the line's place in the
            // file and not the place in masks_.
            masks_.push_back({index, *mask});
            if (std::optional<std::string> tag = literalTagOfMask(*mask)) {
                // try_emplace keeps the entry that is there, so a tag named on two lines leads to
                // the first of them.
                named_.try_emplace(std::move(*tag), at);
            } else {
                wildcards_.push_back(at);
            }
        }
        ++index;
    }
}

const RefuseMask* RefuseList::exactLine(std::string_view tag) const {
    const auto found = named_.find(tag);
    return found == named_.end() ? nullptr : &masks_[found->second];
}

// The exact line's place bounds the search, as only a wildcard before it can be the first match.
// With wildcards at places 0 and 5 and the exact mask at 3, only the one at 0 is compared; if it
// does not match, the exact mask is the answer. This relies on wildcards_ being in ascending
// order.
const RefuseMask* RefuseList::firstMatch(std::string_view tag) const {
    const RefuseMask* exact = exactLine(tag);
    const std::size_t before =
        exact ? static_cast<std::size_t>(exact - masks_.data()) : masks_.size();
    for (const std::size_t at : wildcards_) {
        if (at >= before)
            break;
        if (matchesTagMask(masks_[at].mask, tag))
            return &masks_[at];
    }
    return exact;
}

RefuseAppend appendRemovedTags(std::string_view bytes, const std::vector<std::string>& tags,
                               const DateTime& when) {
    RefuseAppend result;
    const RefuseList list(bytes);
    AsciiCaseSet given;
    std::vector<std::string> lines;
    for (const std::string& tag : tags) {
        std::optional<std::string> line = refuseLineOfTag(tag);
        if (!line) {
            // The order of the tests matters: a tag enters `given` only when it can be written and
            // has no line in the file. For "ABC" and then "abc", neither in the file, the first is
            // appended and the second is listed.
            result.unwritable.push_back(tag);
        } else if (list.exactLine(tag) != nullptr || !given.insert(tag).second) {
            result.listed.push_back(tag);
        } else {
            result.appended.push_back(tag);
            lines.push_back(std::move(*line));
        }
    }
    // Returns before the comment line is written, so a run that adds no tag leaves no dated
    // comment behind.
    if (lines.empty()) {
        result.bytes = std::string(bytes);
        return result;
    }
    // The tail is split off first and added last: lines written after a Ctrl-Z would not be read
    // as masks.
    const DosText text = splitDosText(bytes);
    const LineList old = splitLines(text.text);
    LineWriter out(lineEndStyle(old));
    out.reserve(bytes.size() + 64 * (lines.size() + 1));
    for (const Line& line : old)
        out.copy(line);
    out.add(std::string(kRemovedComment) + dateTimeText(when));
    for (const std::string& line : lines)
        out.add(line);
    out.appendTail(text.tail);
    result.bytes = out.bytes();
    return result;
}

bool RefuseTakeOut::changed() const {
    return std::any_of(tags.begin(), tags.end(),
                       [](const TagTakenOut& tag) { return tag.linesTakenOut != 0; });
}

RefuseTakeOut takeOutTags(std::string_view bytes, const std::vector<std::string>& tags) {
    RefuseTakeOut result;
    std::unordered_map<std::string, std::size_t, AsciiCaseHash, AsciiCaseEqual> wanted;
    for (const std::string& tag : tags) {
        // The entry's number is the size of result.tags before the push, so the two lines must
        // stay in this order. A later spelling of the same tag gets an entry of its own, whose
        // count of lines stays 0.
        wanted.try_emplace(tag, result.tags.size());
        result.tags.push_back({tag, 0, {}});
    }
    const DosText text = splitDosText(bytes);
    LineWriter out(lineEndStyle(splitLines(text.text)));
    out.reserve(bytes.size());
    bool takenOut = false;
    for (const Line& line : splitLines(text.text)) {
        if (const std::optional<std::string_view> mask = refuseMaskOfLine(line.text)) {
            if (const std::optional<std::string> named = literalTagOfMask(*mask)) {
                if (const auto found = wanted.find(*named); found != wanted.end()) {
                    // The same tag given twice in another case is one tag: the first counts.
                    ++result.tags[found->second].linesTakenOut;
                    takenOut = true;
                    continue;
                }
            }
        }
        out.copy(line);
    }
    out.appendTail(text.tail);
    result.bytes = takenOut ? out.bytes() : std::string(bytes);
    // The list holds views of result.bytes, which must not change from here on. The matching masks
    // are copied into strings, so they do not depend on those views once the result is handed
    // back.
    const RefuseList left(result.bytes);
    for (TagTakenOut& tag : result.tags) {
        for (const RefuseMask& mask : left.masks()) {
            if (matchesTagMask(mask.mask, tag.tag))
                tag.matchingMasks.emplace_back(mask.mask);
        }
    }
    return result;
}

}  // namespace orfzelk
