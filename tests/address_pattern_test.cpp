/*
 * Checks the parsing of address patterns and their matching against node addresses through tables
 * of cases. The first test parses each text and writes it back, which shows both what is accepted
 * and its normal form. The second matches parsed patterns against one fixed address, then tries
 * both ends of the number range.
 */
#include "catalogue/address_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orfzelk {
namespace {

// Each part is a whole star or a decimal number up to 65535. Leading zeros are dropped, so
// 02:05020/001042 is written back as 2:5020/1042, while 65536, a sign, a blank, a point number or
// a star mixed with digits refuses the whole text.
TEST(address_pattern_test, reads_zone_net_node_with_any_part_starred) {
    const struct {
        const char* text;
        const char* written;  // nullptr: not a pattern
    } cases[] = {
        {"2:5020/1042", "2:5020/1042"},
        {"2:5020/*", "2:5020/*"},
        {"2:*/1042", "2:*/1042"},
        {"*:5020/1042", "*:5020/1042"},
        {"*:*/*", "*:*/*"},
        {"0:0/0", "0:0/0"},
        {"65535:65535/65535", "65535:65535/65535"},
        {"02:05020/001042", "2:5020/1042"},
        {"65536:1/1", nullptr},
        {"1:65536/1", nullptr},
        {"1:1/65536", nullptr},
        {"99999999999999999999999:1/1", nullptr},
        {"", nullptr},
        {"*", nullptr},
        {"2:5020", nullptr},
        {"5020/1042", nullptr},
        {"2:5020/", nullptr},
        {":5020/1042", nullptr},
        {"2:/1042", nullptr},
        {"2::5020/1042", nullptr},
        {"2:5020/1042.1", nullptr},
        {"2:5020/1042@fidonet", nullptr},
        {"2:5020/1042/1", nullptr},
        {"2:50*/1042", nullptr},
        {"**:5020/1042", nullptr},
        {"+2:5020/1042", nullptr},
        {"-2:5020/1042", nullptr},
        {" 2:5020/1042", nullptr},
        {"2:5020/1042 ", nullptr},
        {"2:5020/1042\r", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<AddressPattern> pattern = parseAddressPattern(c.text);
        // Compares acceptance in both directions, so a bad text that parses fails just as a good
        // one that does not.
        ASSERT_EQ(pattern.has_value(), c.written != nullptr) << c.text;
        if (pattern) {
            EXPECT_EQ(addressPatternText(*pattern), c.written);
        }
    }
}

TEST(address_pattern_test, a_starred_part_matches_any_value_of_it) {
    const NodeAddress link{2, 5020, 1042};
    const struct {
        const char* pattern;
        bool matches;
    } cases[] = {
        {"2:5020/1042", true},  {"2:5020/1043", false}, {"2:5021/1042", false},
        {"1:5020/1042", false}, {"2:5020/*", true},     {"2:5021/*", false},
        {"2:*/1042", true},     {"2:*/1", false},       {"*:5020/1042", true},
        {"*:5020/1", false},    {"*:*/*", true},        {"3:*/*", false},
    };
    for (const auto& c : cases) {
        const std::optional<AddressPattern> pattern = parseAddressPattern(c.pattern);
        // Must stop the test on failure, because the next line dereferences the pattern.
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern->matches(link), c.matches) << c.pattern;
    }
    // The lowest and highest values match as plain numbers; a NodeAddress made with empty braces
    // has to equal 0:0/0.
    EXPECT_TRUE(parseAddressPattern("0:0/0")->matches(NodeAddress{}));
    EXPECT_TRUE(parseAddressPattern("65535:65535/65535")->matches({65535, 65535, 65535}));
}

}  // namespace
}  // namespace orfzelk
