#include "catalogue/address_pattern.h"

#include <cstddef>

namespace orfzelk {
namespace {

constexpr std::string_view kAnyPart = "*";

// One part: a decimal number up to kMaxAddressPart, or `*`. Whether it was one goes to `ok`.
std::optional<std::uint16_t> parsePart(std::string_view text, bool& ok) {
    // The returned nothing means both `*` and a failed part, so only `ok` tells them apart.
    ok = false;
    if (text == kAnyPart) {
        ok = true;
        return std::nullopt;
    }
    std::optional<std::uint16_t> value = parseAddressPart(text);
    ok = value.has_value();
    return value;
}

bool partMatches(const std::optional<std::uint16_t>& part, std::uint16_t value) {
    return !part || *part == value;
}

std::string partText(const std::optional<std::uint16_t>& part) {
    return part ? std::to_string(*part) : std::string(kAnyPart);
}

}  // namespace

std::optional<std::uint16_t> parseAddressPart(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Tested after each digit, so `value` never passes 655359 and cannot overflow, however
        // long the text: "65536" fails at its last digit, "00007" gives 7.
        if (value > kMaxAddressPart)
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

bool AddressPattern::matches(const NodeAddress& address) const {
    return partMatches(zone, address.zone) && partMatches(net, address.net) &&
           partMatches(node, address.node);
}

std::optional<AddressPattern> parseAddressPattern(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    // Searching from behind the colon keeps the length slash - colon - 1 from wrapping below zero;
    // "5020/2:1" finds no slash and is refused.
    const std::size_t slash = text.find('/', colon + 1);
    if (slash == std::string_view::npos)
        return std::nullopt;
    AddressPattern pattern;
    bool zoneOk = false;
    bool netOk = false;
    bool nodeOk = false;
    pattern.zone = parsePart(text.substr(0, colon), zoneOk);
    pattern.net = parsePart(text.substr(colon + 1, slash - colon - 1), netOk);
    pattern.node = parsePart(text.substr(slash + 1), nodeOk);
    if (!zoneOk || !netOk || !nodeOk)
        return std::nullopt;
    return pattern;
}

std::string addressPatternText(const AddressPattern& pattern) {
    return partText(pattern.zone) + ":" + partText(pattern.net) + "/" + partText(pattern.node);
}

}  // namespace orfzelk
