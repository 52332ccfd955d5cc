// The refuse file and the tag masks. The input holds tags, one a line, up to an empty line
// twice, then the refuse file. Whatever both hold:
// - each mask is the first word of its own line (less the CRs that end it), in file order,
//   and every other line is blank or a comment;
// - a mask matches a tag exactly when a matcher built here from the masks' description, by
//   dynamic programming, says so; the first match found through the list's hash is the first
//   mask in file order that matches; a mask without wildcards matches exactly its own tag, in
//   any letter case;
// - appending removed tags keeps every old byte before the text's end and the tail after it,
//   keeps the old masks where they were and adds only the new lines, and leaves each appended
//   tag refused;
// - taking tags out removes exactly their own lines, every other line keeps its bytes, a tag
//   taken out has no line of its own left, and the masks that still refuse it are named.
#include <algorithm>
#include <array>

#include "catalogue/refuse_file.h"
#include "common/tag_mask.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kMaxTags = 32;

using ByteSet = std::array<bool, 256>;

// The mask as one set of bytes for each element; a nullopt set is a '*'.
std::vector<std::optional<ByteSet>> elementsOf(std::string_view mask) {
    std::vector<std::optional<ByteSet>> elements;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        ByteSet set{};
        if (c == '*') {
            elements.emplace_back();
            continue;
        }
        if (c == '?') {
            set.fill(true);
        } else if (c == '#') {
            for (char d = '0'; d <= '9'; ++d)
                set[static_cast<unsigned char>(d)] = true;
        } else if (c == '[') {
            std::size_t j = i + 1;
            const bool negated = j < mask.size() && mask[j] == '!';
            if (negated)
                ++j;
            const std::size_t first = j;
            std::size_t end = j < mask.size() && mask[j] == ']' ? j + 1 : j;
            end = mask.find(']', end);
            if (end == std::string_view::npos) {
                set['['] = true;
            } else {
                for (std::size_t k = first; k < end; ++k) {
                    const auto low = static_cast<unsigned char>(mask[k]);
                    if (k + 2 < end && mask[k + 1] == '-') {
                        const auto high = static_cast<unsigned char>(mask[k + 2]);
                        for (unsigned b = low; b <= high; ++b)
                            set[b] = true;
                        k += 2;
                    } else {
                        set[low] = true;
                    }
                }
                if (negated) {
                    for (bool& held : set)
                        held = !held;
                }
                i = end;
            }
        } else {
            set[static_cast<unsigned char>(orfzelk::toUpperAscii(c))] = true;
            set[static_cast<unsigned char>(orfzelk::toLowerAscii(c))] = true;
        }
        elements.emplace_back(set);
    }
    return elements;
}

// Whether the tag matches, by the table of which element suffixes match which tag suffixes.
bool referenceMatch(std::string_view mask, std::string_view tag) {
    const std::vector<std::optional<ByteSet>> elements = elementsOf(mask);
    const std::size_t columns = tag.size() + 1;
    std::vector<unsigned char> matches((elements.size() + 1) * columns, 0);
    const auto at = [&](std::size_t e, std::size_t t) -> unsigned char& {
        return matches[e * columns + t];
    };
    at(elements.size(), tag.size()) = 1;
    for (std::size_t e = elements.size(); e-- > 0;) {
        for (std::size_t t = columns; t-- > 0;) {
            if (!elements[e]) {
                at(e, t) = at(e + 1, t) || (t < tag.size() && at(e, t + 1));
            } else {
                at(e, t) = t < tag.size() && (*elements[e])[static_cast<unsigned char>(tag[t])] &&
                           at(e + 1, t + 1);
            }
        }
    }
    return at(0, 0) != 0;
}

// A line's bytes as they stand in the file: its text and its line end.
std::vector<std::string> wholeLinesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const orfzelk::Line& line : orfzelk::splitLines(bytes))
        lines.push_back(std::string(line.text) + std::string(line.end));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::optional<InputParts> parts = partsOf(data, size, "\n\n\n");
    if (!parts)
        return 0;
    // Every tag is compared with every mask: a few tags keep a run short.
    std::vector<std::string> tags = linesOf(parts->before);
    if (tags.size() > kMaxTags)
        tags.resize(kMaxTags);
    const std::string& bytes = parts->after;
    const DosText text = splitDosText(bytes);

    // Each mask is its own line's first word; the lines without a mask are blank or comments.
    const RefuseList list(bytes);
    const std::vector<std::string> lines = textLinesOf(bytes);
    std::size_t next = 0;
    for (const RefuseMask& mask : list.masks()) {
        FUZZ_CHECK(mask.lineIndex >= next && mask.lineIndex < lines.size());
        for (; next < mask.lineIndex; ++next)
            FUZZ_CHECK(!refuseMaskOfLine(lines[next]));
        FUZZ_CHECK(refuseMaskOfLine(lines[mask.lineIndex]) == mask.mask);
        std::string_view line = lines[mask.lineIndex];
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        FUZZ_CHECK(!mask.mask.empty() && firstWord(line) == mask.mask);
        ++next;
    }
    for (; next < lines.size(); ++next)
        FUZZ_CHECK(!refuseMaskOfLine(lines[next]));

    for (const std::string& tag : tags) {
        const RefuseMask* first = nullptr;
        const RefuseMask* own = nullptr;
        for (const RefuseMask& mask : list.masks()) {
            const bool matches = matchesTagMask(mask.mask, tag);
            if (mask.mask.size() * (tag.size() + 1) <= (std::size_t{1} << 16))
                FUZZ_CHECK(matches == referenceMatch(mask.mask, tag));
            if (const std::optional<std::string> named = literalTagOfMask(mask.mask)) {
                FUZZ_CHECK(matches == equalsIgnoreCase(*named, tag));
                if (matches && own == nullptr)
                    own = &mask;
            }
            if (matches && first == nullptr)
                first = &mask;
        }
        FUZZ_CHECK(list.firstMatch(tag) == first);
        FUZZ_CHECK(list.exactLine(tag) == own);
        // The mask of a tag names that tag alone.
        FUZZ_CHECK(matchesTagMask(maskOfTag(tag), tag));
        FUZZ_CHECK(literalTagOfMask(maskOfTag(tag)) == tag);
    }

    // Appending: the old text, a line end where its last line had none, the new lines, the tail.
    const RefuseAppend append = appendRemovedTags(bytes, tags, DateTime{2027, 1, 1, 3, 12, 44});
    FUZZ_CHECK(append.appended.size() + append.listed.size() + append.unwritable.size() ==
               tags.size());
    if (!append.changed()) {
        FUZZ_CHECK(append.bytes == bytes);
    } else {
        FUZZ_CHECK(append.bytes.starts_with(text.text) && append.bytes.ends_with(text.tail));
        const RefuseList appended(append.bytes);
        FUZZ_CHECK(appended.masks().size() == list.masks().size() + append.appended.size());
        for (std::size_t i = 0; i < list.masks().size(); ++i) {
            FUZZ_CHECK(appended.masks()[i].mask == list.masks()[i].mask);
            FUZZ_CHECK(appended.masks()[i].lineIndex == list.masks()[i].lineIndex);
        }
        const std::vector<std::string> newLines = textLinesOf(append.bytes);
        FUZZ_CHECK(newLines[lines.size()].starts_with(kRemovedComment));
        for (std::size_t i = 0; i < append.appended.size(); ++i) {
            const RefuseMask& mask = appended.masks()[list.masks().size() + i];
            FUZZ_CHECK(mask.lineIndex == lines.size() + 1 + i);
            FUZZ_CHECK(matchesTagMask(mask.mask, append.appended[i]));
        }
    }
    for (const std::string& tag : append.unwritable)
        FUZZ_CHECK(!refuseLineOfTag(tag));
    for (const std::string& tag : append.appended)
        FUZZ_CHECK(RefuseList(append.bytes).exactLine(tag) != nullptr);
    for (const std::string& tag : append.listed)
        FUZZ_CHECK(RefuseList(append.bytes).exactLine(tag) != nullptr);

    // Taking out: exactly the tags' own lines go, every other line keeps its bytes.
    const RefuseTakeOut out = takeOutTags(bytes, tags);
    FUZZ_CHECK(out.tags.size() == tags.size());
    std::string kept;
    std::size_t takenOut = 0;
    for (const std::string& line : wholeLinesOf(text.text)) {
        const std::optional<std::string_view> mask =
            refuseMaskOfLine(splitLines(line).begin()->text);
        const std::optional<std::string> named = mask ? literalTagOfMask(*mask) : std::nullopt;
        const bool own =
            named && std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
                return equalsIgnoreCase(tag, *named);
            });
        if (own) {
            ++takenOut;
        } else {
            kept += line;
        }
    }
    FUZZ_CHECK(out.bytes == kept + std::string(text.tail));
    FUZZ_CHECK(out.changed() == (takenOut != 0));
    std::size_t counted = 0;
    const RefuseList left(out.bytes);
    for (const TagTakenOut& tag : out.tags) {
        counted += tag.linesTakenOut;
        FUZZ_CHECK(left.exactLine(tag.tag) == nullptr);
        const RefuseMask* still = left.firstMatch(tag.tag);
        FUZZ_CHECK((still == nullptr) == tag.matchingMasks.empty());
        FUZZ_CHECK(still == nullptr || tag.matchingMasks.front() == still->mask);
        for (const std::string& mask : tag.matchingMasks)
            FUZZ_CHECK(!literalTagOfMask(mask) && matchesTagMask(mask, tag.tag));
    }
    FUZZ_CHECK(counted == takenOut);
    return 0;
}
