#include "common/area_name.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
// The first letters of the devices, one bit each from A: a name that begins otherwise is none.
constexpr std::uint32_t kDeviceInitials = [] {
    std::uint32_t initials = 0;
    for (const std::string_view device : kDevices)
        initials |= std::uint32_t{1} << (device[0] - 'A');
    for (const std::string_view device : kNumberedDevices)
        initials |= std::uint32_t{1} << (device[0] - 'A');
    return initials;
}();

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

// The kinds of the bytes of a name of 1 to kMaxAreaNameLength bytes, or 0 when one of them is not
// allowed.
unsigned nameByteKindsPlain(std::string_view name) {
    unsigned kinds = 0;
    for (const char c : name) {
        const unsigned kind = kNameBytes[static_cast<unsigned char>(c)];
        if (kind == 0)
            return 0;
        kinds |= kind;
    }
    return kinds;
}

#ifdef __SSE2__
// The bytes that are not allowed, as set bytes: those up to the blank, from 0x7F up (negative
// as signed bytes) and the forbidden ones, by their runs.
__m128i disallowedBytes(__m128i bytes) {
    const auto in = [bytes](char first, char last) {
        return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(last + 1))));
    };
    const auto is = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    const __m128i printable = in(0x21, 0x7E);
    const __m128i forbidden = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(is('"'), in('%', '&')), _mm_or_si128(in('*', ','), is('/'))),
        _mm_or_si128(_mm_or_si128(in(':', '?'), in('[', '^')), is('|')));
    return _mm_or_si128(_mm_andnot_si128(printable, _mm_set1_epi8(-1)), forbidden);
}

// As nameByteKindsPlain, sixteen bytes a step: a name's bytes are loaded as overlapping words,
// never past its end.
unsigned nameByteKinds(std::string_view name) {
    const char* const p = name.data();
    const std::size_t n = name.size();
    if (n < 8)
        return nameByteKindsPlain(name);
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    __m128i bad = _mm_setzero_si128();
    __m128i dots = _mm_set1_epi8(-1);
    __m128i dollars = _mm_setzero_si128();
    const auto take = [&](__m128i bytes) {
        bad = _mm_or_si128(bad, disallowedBytes(bytes));
        dots = _mm_and_si128(dots, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
        dollars = _mm_or_si128(dollars, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('$')));
    };
    if (n < 16) {
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
        take(_mm_set_epi64x(static_cast<long long>(tail), static_cast<long long>(head)));
    } else {
        for (std::size_t i = 0; i + 16 < n; i += 16)
            take(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        take(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)));
    }
    if (_mm_movemask_epi8(bad) != 0)
        return 0;
    if (_mm_movemask_epi8(dots) == 0xFFFF)
        return kAllowedByte | kDotByte;
    // Whether a dot is among the others does not count.
    const unsigned kinds = kAllowedByte | kOtherByte;
    return _mm_movemask_epi8(dollars) != 0 ? kinds | kDollarByte : kinds;
}
#else
unsigned nameByteKinds(std::string_view name) {
    return nameByteKindsPlain(name);
}
#endif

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
    if (shortName.empty())
        return false;
    // Setting bit 5 makes each letter small; no other byte lands on a small letter by it.
    const unsigned initial = (static_cast<unsigned char>(shortName[0]) | 0x20u) - 'a';
    if (initial >= 26 || ((kDeviceInitials >> initial) & 1u) == 0)
        return false;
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
    const unsigned kinds = nameByteKinds(name);
    if (kinds == 0 || kinds == (kAllowedByte | kDotByte) || name.front() == '-')
        return false;
    // A flag needs a dollar sign: the rare name with one is searched for it.
    if ((kinds & kDollarByte) != 0 && name.find(kFlagStart) != std::string_view::npos)
        return false;
    if (name.size() <= kShortNameLength)
        return !isDosDeviceName(name);
    // The short name stands in the base path, where a "-$" is read as a flag as well: its halves
    // are parts of the name, so only the seam between them can make a new one.
    // The halves as one word, each dot made an underscore: one bit a byte marks the dots.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
    static_assert(kShortNameHalf == sizeof(std::uint32_t));
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, name.data(), kShortNameHalf);
    std::memcpy(&last, name.data() + name.size() - kShortNameHalf, kShortNameHalf);
    std::uint64_t word = first | (std::uint64_t{last} << 32);
    const std::uint64_t dots = word ^ (kOnes * '.');
    const std::uint64_t atDots = ~(((dots & kLows) + kLows) | dots) & ~kLows;
    word += (atDots >> 7) * ('_' - '.');
    if (((word >> 24) & 0xFFFF) == wordOf(kFlagStart))
        return false;
    char shortName[kShortNameLength];
    std::memcpy(shortName, &word, kShortNameLength);
    return !isDosDeviceName(std::string_view(shortName, kShortNameLength));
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
