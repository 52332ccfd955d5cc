#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orfzelk {

// The address of a FidoNet node: zone:net/node, each part 0-65535.
struct NodeAddress {
    std::uint16_t zone = 0;
    std::uint16_t net = 0;
    std::uint16_t node = 0;

    bool operator==(const NodeAddress&) const = default;
};

// Nodes given as zone:net/node, where `*` for a part stands for any value of it ("2:5020/*",
// "*:*/*"). A part is a decimal number or the `*` alone; nothing comes before or after the three.
struct AddressPattern {
    std::optional<std::uint16_t> zone;  // nothing: any
    std::optional<std::uint16_t> net;
    std::optional<std::uint16_t> node;

    bool matches(const NodeAddress& address) const;
    bool operator==(const AddressPattern&) const = default;
};

inline constexpr std::uint32_t kMaxAddressPart = 65535;

// One part of an address: decimal digits, not empty, at most kMaxAddressPart.
std::optional<std::uint16_t> parseAddressPart(std::string_view text);

// The pattern a word gives, or nothing for a word that is not one.
std::optional<AddressPattern> parseAddressPattern(std::string_view text);

// The pattern as it is written, parts without leading zeros.
std::string addressPatternText(const AddressPattern& pattern);

}  // namespace orfzelk
