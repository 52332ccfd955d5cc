#include "common/tag_mask.h"

#include <cstddef>

#include "common/text.h"

namespace orfzelk {
namespace {

constexpr char kAnyRun = '*';
constexpr char kAnyByte = '?';
constexpr char kAnyDigit = '#';
constexpr char kClassStart = '[';
constexpr char kClassEnd = ']';
constexpr char kClassNot = '!';
constexpr char kClassRange = '-';

constexpr bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the class that starts at mask[at] (a '['), brackets included; 0 when it has no
// closing ']', so that the '[' stands for itself.
std::size_t classLength(std::string_view mask, std::size_t at) {
    std::size_t i = at + 1;
    if (i < mask.size() && mask[i] == kClassNot)
        ++i;
    if (i < mask.size() && mask[i] == kClassEnd)
        ++i;  // a ']' first is a member
    const std::size_t end = mask.find(kClassEnd, i);
    return end == std::string_view::npos ? 0 : end + 1 - at;
}

// Whether the class `bracket` (its brackets included) holds the byte `c`.
bool classHolds(std::string_view bracket, char c) {
    std::string_view members = bracket.substr(1, bracket.size() - 2);
    const bool negated = !members.empty() && members.front() == kClassNot;
    if (negated)
        members.remove_prefix(1);
    const auto byte = static_cast<unsigned char>(c);
    bool held = false;
    for (std::size_t i = 0; i < members.size() && !held; ++i) {
        const auto low = static_cast<unsigned char>(members[i]);
        if (i + 2 < members.size() && members[i + 1] == kClassRange) {
            const auto high = static_cast<unsigned char>(members[i + 2]);
            held = low <= byte && byte <= high;
            i += 2;
        } else {
            held = low == byte;
        }
    }
    return held != negated;
}

// Whether the element of the mask at mask[at], which is not a '*', matches the byte `c`; `length`
// is set to the element's length in the mask.
bool elementMatches(std::string_view mask, std::size_t at, char c, std::size_t& length) {
    length = 1;
    switch (mask[at]) {
        case kAnyByte:
            return true;
        case kAnyDigit:
            return c >= '0' && c <= '9';
        case kClassStart:
            if (const std::size_t size = classLength(mask, at); size != 0) {
                length = size;
                return classHolds(mask.substr(at, size), c);
            }
            return c == kClassStart;
        default:
            return toLowerAscii(mask[at]) == toLowerAscii(c);
    }
}

}  // namespace

bool matchesTagMask(std::string_view mask, std::string_view tag) {
    // Every element but '*' matches exactly one byte, so on a mismatch it is enough to go back to
    // the last '*' and let it take one byte more: no recursion, at most mask x tag steps.
    std::size_t m = 0;
    std::size_t t = 0;
    std::size_t starMask = std::string_view::npos;  // the element after the last '*'
    std::size_t starTag = 0;                        // where the tag stood after that '*'
    while (t < tag.size()) {
        if (m < mask.size() && mask[m] == kAnyRun) {
            starMask = ++m;
            starTag = t;
            continue;
        }
        std::size_t length = 0;
        if (m < mask.size() && elementMatches(mask, m, tag[t], length)) {
            m += length;
            ++t;
            continue;
        }
        if (starMask == std::string_view::npos)
            return false;
        m = starMask;
        t = ++starTag;
    }
    while (m < mask.size() && mask[m] == kAnyRun)
        ++m;
    return m == mask.size();
}

std::optional<std::string> literalTagOfMask(std::string_view mask) {
    std::string tag;
    tag.reserve(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == kAnyRun || c == kAnyByte || c == kAnyDigit)
            return std::nullopt;
        if (c == kClassStart) {
            if (const std::size_t size = classLength(mask, i); size != 0) {
                // Only a class of one byte that is not a letter names one tag in any case.
                const char member = mask[i + 1];
                if (size != 3 || isLetter(member))
                    return std::nullopt;
                tag += member;
                i += size - 1;
                continue;
            }
        }
        tag += c;
    }
    return tag;
}

std::string maskOfTag(std::string_view tag) {
    std::string mask;
    mask.reserve(tag.size());
    for (const char c : tag) {
        if (c == kAnyRun || c == kAnyByte || c == kAnyDigit || c == kClassStart) {
            mask += kClassStart;
            mask += c;
            mask += kClassEnd;
        } else {
            mask += c;
        }
    }
    return mask;
}

}  // namespace orfzelk
