#include "common/area_name.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|&%^";
constexpr std::string_view kFlagStart = "-$";
constexpr std::string_view kBatchMetacharacters = "&|<>^%,;=\"";
constexpr std::size_t kShortNameHalf = kShortNameLength / 2;

constexpr std::array<std::string_view, 11> kDevices = {"CON",      "PRN",    "AUX",     "NUL",
                                                       "CLOCK$",   "KBD$",   "SCREEN$", "MOUSE$",
                                                       "POINTER$", "CONIN$", "CONOUT$"};
// Each followed by one digit, 0 to 9.
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};

// A name of up to eight bytes as one word, its first byte lowest.
constexpr std::uint64_t wordOf(std::string_view name) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return word;
}
constexpr auto kDeviceWords = [] {
    std::array<std::uint64_t, kDevices.size()> words{};
    for (std::size_t i = 0; i < kDevices.size(); ++i)
        words[i] = wordOf(kDevices[i]);
    return words;
}();
constexpr std::array<std::uint64_t, 2> kNumberedDeviceWords = {wordOf(kNumberedDevices[0]),
                                                               wordOf(kNumberedDevices[1])};

bool isPrintable(char c) {
    return c >= 0x21 && c <= 0x7E;
}

// What each byte is in an area name, one look-up a byte: 0 for a byte that it may not hold, and
// kAllowedByte with one of the others for each byte that it may.
constexpr unsigned char kOtherByte = 1;
constexpr unsigned char kDotByte = 2;
constexpr unsigned char kDollarByte = 4;
constexpr unsigned char kAllowedByte = 0x80;
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    std::array<unsigned char, 256> kinds{};
    for (int c = 0x21; c <= 0x7E; ++c) {
        if (kForbidden.find(static_cast<char>(c)) == std::string_view::npos)
            kinds[static_cast<std::size_t>(c)] = kAllowedByte | (c == '.'   ? kDotByte
                                                                 : c == '$' ? kDollarByte
                                                                            : kOtherByte);
    }
    return kinds;
}();

}  // namespace

std::string makeShortName(std::string_view name) {
    if (name.size() <= kShortNameLength)
        return std::string(name);
    std::string shortName(name.substr(0, kShortNameHalf));
    shortName += name.substr(name.size() - kShortNameHalf);
    for (char& c : shortName) {
        if (c == '.')
            c = '_';
    }
    return shortName;
}

bool isDosDeviceName(std::string_view shortName) {
    // Every device name has three to eight characters, and none of them a dot: the base, folded,
    // fits one word, compared with each device's word at once.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    std::uint64_t word = 0;
    std::memcpy(&word, shortName.data(), std::min(shortName.size(), kShortNameLength));
    // The bytes before the first dot: a byte of the word XOR dots is zero at a dot.
    const std::uint64_t dots = word ^ (kOnes * '.');
    const std::uint64_t atDot = (dots - kOnes) & ~dots & kHighs;
    std::size_t size = std::min(shortName.size(), kShortNameLength);
    if (atDot != 0)
        size = std::min(size, static_cast<std::size_t>(std::countr_zero(atDot) / 8));
    else if (shortName.size() > kShortNameLength && shortName[kShortNameLength] != '.')
        return false;
    if (size < 3)
        return false;
    if (size < kShortNameLength)
        word &= (std::uint64_t{1} << (8 * size)) - 1;
    // Each byte from 'a' to 'z' loses bit 5; bytes from 0x80 up stay as they are.
    const std::uint64_t low = word & ~kHighs;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~word & kHighs;
    const std::uint64_t base = word - (lower >> 2);
    for (const std::uint64_t device : kDeviceWords) {
        if (base == device)
            return true;
    }
    const std::uint64_t digit = base >> 24;
    if (size != 4 || digit < '0' || digit > '9')
        return false;
    const std::uint64_t prefix = base & 0xFFFFFF;
    return prefix == kNumberedDeviceWords[0] || prefix == kNumberedDeviceWords[1];
}

bool isSafeAreaName(std::string_view name) {
    if (name.empty() || name.size() > kMaxAreaNameLength)
        return false;
    // One pass over the bytes, without a branch a byte: the kinds met, and in those that every
    // byte shares, whether each was allowed.
    unsigned kinds = 0;
    unsigned shared = kAllowedByte;
    for (const char c : name) {
        const unsigned kind = kNameBytes[static_cast<unsigned char>(c)];
        kinds |= kind;
        shared &= kind;
    }
    if (shared == 0 || kinds == (kAllowedByte | kDotByte) || name.front() == '-')
        return false;
    // A flag needs a dollar sign: the rare name with one is searched for it.
    if ((kinds & kDollarByte) != 0 && name.find(kFlagStart) != std::string_view::npos)
        return false;
    if (name.size() <= kShortNameLength)
        return !isDosDeviceName(name);
    // The short name stands in the base path, where a "-$" is read as a flag as well: its halves
    // are parts of the name, so only the seam between them can make a new one.
    char shortName[kShortNameLength];
    for (std::size_t i = 0; i < kShortNameHalf; ++i) {
        const char first = name[i];
        const char last = name[name.size() - kShortNameHalf + i];
        shortName[i] = first == '.' ? '_' : first;
        shortName[kShortNameHalf + i] = last == '.' ? '_' : last;
    }
    if (shortName[kShortNameHalf - 1] == kFlagStart[0] &&
        shortName[kShortNameHalf] == kFlagStart[1])
        return false;
    return !isDosDeviceName(std::string_view(shortName, kShortNameLength));
}

std::string areaNameRule() {
    return formatText(
        "  1-%zu ASCII characters, no blanks, none of \"*+,/:;<=>?[\\]|&%%^, not only dots,\n"
        "  no \"-\" first, no \"-$\", no DOS device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,\n"
        "  CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$).\n",
        kMaxAreaNameLength);
}

bool isBatchSafeText(std::string_view text) {
    for (const char c : text) {
        if (c == ' ' || isControlByte(c) || kBatchMetacharacters.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string showAreaName(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        if (isPrintable(c)) {
            shown += c;
        } else {
            shown += formatText("\\x%02X", static_cast<unsigned char>(c));
        }
    }
    return shown;
}

}  // namespace orfzelk
