#include "common/area_name.h"

#include <array>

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

bool isPrintable(char c) {
    return c >= 0x21 && c <= 0x7E;
}

// The bytes that an area name may hold, one flag for each: one look-up a byte.
constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> allowed{};
    for (int c = 0x21; c <= 0x7E; ++c)
        allowed[static_cast<std::size_t>(c)] =
            kForbidden.find(static_cast<char>(c)) == std::string_view::npos;
    return allowed;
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
    const std::string base = upperAscii(shortName.substr(0, shortName.find('.')));
    for (const std::string_view device : kDevices) {
        if (base == device)
            return true;
    }
    for (const std::string_view device : kNumberedDevices) {
        if (base.size() == device.size() + 1 && base.starts_with(device) && base.back() >= '0' &&
            base.back() <= '9')
            return true;
    }
    return false;
}

bool isSafeAreaName(std::string_view name) {
    if (name.empty() || name.size() > kMaxAreaNameLength)
        return false;
    bool onlyDots = true;
    for (const char c : name) {
        if (!kNameBytes[static_cast<unsigned char>(c)])
            return false;
        if (c != '.')
            onlyDots = false;
    }
    if (onlyDots || name.front() == '-' || name.find(kFlagStart) != std::string_view::npos)
        return false;
    // The short name stands in the base path, where a "-$" is read as a flag as well.
    const std::string shortName = makeShortName(name);
    return shortName.find(kFlagStart) == std::string::npos && !isDosDeviceName(shortName);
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
