#include "common/tag_mask.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orfzelk {
namespace {

TEST(tag_mask_test, matches_the_whole_tag_by_every_wildcard) {
    const struct {
        const char* mask;
        const char* tag;
        bool matches;
    } cases[] = {
        // Plain bytes: the whole tag, letters in any case.
        {"FIDO.JUNK", "FIDO.JUNK", true},
        {"FIDO.JUNK", "fido.junk", true},
        {"fido.Junk", "FIDO.jUNK", true},
        {"FIDO.JUNK", "FIDO.JUNK2", false},
        {"FIDO.JUNK", "XFIDO.JUNK", false},
        {"FIDO.JUNK", "FIDO.JUN", false},
        {"", "", true},
        {"", "A", false},
        {"A", "", false},
        // Only ASCII letters fold: 0x80 and above, and the bytes near the letters, do not.
        {"\x8e", "\x84", false},
        {"\xc4", "\xe4", false},
        {"@", "`", false},
        {"[", "{", false},
        // *: any run, the empty one too, anywhere.
        {"*", "", true},
        {"*", "ANY.TAG", true},
        {"FIDO.*", "FIDO.", true},
        {"FIDO.*", "fido.ham.radio", true},
        {"FIDO.*", "FIDONET.X", false},
        {"*.JUNK", "R50.JUNK", true},
        {"*.JUNK", "R50.JUNKS", false},
        {"*JUNK*", "JUNK", true},
        {"*JUNK*", "MY.JUNK.AREA", true},
        {"A*B*C", "AXXBYYC", true},
        {"A*B*C", "AXXBYY", false},
        {"A*B*C", "ABCBC", true},
        {"*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
        {"**", "X", true},
        {"A**B", "AB", true},
        // ?: exactly one byte.
        {"?", "X", true},
        {"?", "", false},
        {"?", "XY", false},
        {"R5?.SYSOP", "R50.SYSOP", true},
        {"R5?.SYSOP", "R5.SYSOP", false},
        {"???", "A.B", true},
        {"*?", "", false},
        {"*?", "Z", true},
        // #: one digit.
        {"R##.*", "R50.LOCAL", true},
        {"R##.*", "R5X.LOCAL", false},
        {"R##.*", "R5.LOCAL", false},
        {"#", "0", true},
        {"#", "9", true},
        {"#", "/", false},
        {"#", ":", false},
        {"#", "#", false},
        // A tag that holds the wildcard bytes themselves.
        {"A#1", "A#1", false},
        {"A[#]1", "A#1", true},
        {"[*]", "*", true},
        {"[*]", "X", false},
        {"[?]X", "?X", true},
        {"[?]X", "AX", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesTagMask(c.mask, c.tag), c.matches) << c.mask << " / " << c.tag;
}

TEST(tag_mask_test, classes_hold_ranges_and_their_negation) {
    const struct {
        const char* mask;
        const char* tag;
        bool matches;
    } cases[] = {
        {"[ABC]", "B", true},
        {"[ABC]", "D", false},
        {"[ABC]", "AB", false},
        {"[A-F]X", "DX", true},
        {"[A-F]X", "GX", false},
        {"[0-9A-F][0-9A-F]", "7E", true},
        {"[0-9A-F][0-9A-F]", "7G", false},
        {"[!A-F]", "G", true},
        {"[!A-F]", "C", false},
        {"[!A-F]", "", false},
        {"R50.[!L]*", "R50.SYSOP", true},
        {"R50.[!L]*", "R50.LOCAL", false},
        // Inside a class letters count as written.
        {"[a-z]", "q", true},
        {"[a-z]", "Q", false},
        {"[A-Z]", "q", false},
        {"[!a-z]", "Q", true},
        {"[x]", "X", false},
        // A ']' right after '[' or '[!' is a member; a '-' first or last is a member.
        {"[]]", "]", true},
        {"[]A]", "A", true},
        {"[!]]", "]", false},
        {"[!]]", "A", true},
        {"[-A]", "-", true},
        {"[A-]", "-", true},
        {"[A-]", "B", false},
        {"[]-a]", "_", true},
        // A reversed range holds nothing.
        {"[Z-A]", "M", false},
        {"[Z-A]", "Z", false},
        {"[!Z-A]", "M", true},
        // Bytes compare unsigned.
        {"[\x80-\xff]", "\xb0", true},
        {"[\x80-\xff]", "A", false},
        {"[!\x80-\xff]", "A", true},
        // Wildcards inside a class are members.
        {"[*?#]", "#", true},
        {"[*?#]", "5", false},
        {"[[]", "[", true},
        // A '[' without a closing ']' is a plain '['; what follows it is read as usual.
        {"[ABC", "[ABC", true},
        {"[ABC", "[abc", true},
        {"[ABC", "A", false},
        {"A[", "A[", true},
        {"[", "[", true},
        {"[!", "[!", true},
        {"[!]", "[!]", true},
        {"[A*", "[AXYZ", true},
        {"[A?", "[AB", true},
        {"[*]]", "*]", true},
        {"[[*", "[[X", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesTagMask(c.mask, c.tag), c.matches) << c.mask << " / " << c.tag;
}

TEST(tag_mask_test, a_long_tag_against_many_stars_ends) {
    // The back-tracking goes to the last '*' only: this takes mask x tag steps, not more.
    std::string mask;
    for (int i = 0; i < 2000; ++i)
        mask += "*A";
    mask += "B";
    const std::string tag(5000, 'A');
    EXPECT_FALSE(matchesTagMask(mask, tag));
    EXPECT_TRUE(matchesTagMask(mask, tag + "B"));
}

TEST(tag_mask_test, a_mask_without_wildcards_names_one_tag) {
    const struct {
        const char* mask;
        std::optional<std::string> tag;
    } cases[] = {
        {"FIDO.JUNK", "FIDO.JUNK"},
        {"fido.junk", "fido.junk"},
        {"", ""},
        {"A[#]1", "A#1"},
        {"[*][?][[]", "*?["},
        {"[]]", "]"},
        {"[-]", "-"},
        {"[ABC", "[ABC"},
        {"[!]", "[!]"},
        {"A]", "A]"},
        {"A!", "A!"},
        {"FIDO.*", std::nullopt},
        {"R5?", std::nullopt},
        {"R#", std::nullopt},
        {"[AB]", std::nullopt},
        {"[A-B]", std::nullopt},
        {"[!A]", std::nullopt},
        // A letter in a class keeps its case, so it names no tag of any case.
        {"[a]", std::nullopt},
        {"[!]]", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(literalTagOfMask(c.mask), c.tag) << c.mask;
        if (c.tag) {
            EXPECT_TRUE(matchesTagMask(c.mask, *c.tag)) << c.mask;
        }
    }
}

TEST(tag_mask_test, the_mask_of_a_tag_matches_that_tag_alone) {
    const struct {
        const char* tag;
        const char* mask;
        const char* other;  // a tag it must not match
    } cases[] = {
        {"FIDO.JUNK", "FIDO.JUNK", "FIDO.JUNKS"},
        {"R50#1", "R50[#]1", "R5001"},
        {"A*B", "A[*]B", "AXB"},
        {"A?", "A[?]", "AB"},
        {"[X]", "[[]X]", "X"},
        {"!#", "![#]", "!1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskOfTag(c.tag), c.mask);
        EXPECT_TRUE(matchesTagMask(c.mask, c.tag)) << c.mask;
        EXPECT_FALSE(matchesTagMask(c.mask, c.other)) << c.mask;
        EXPECT_EQ(literalTagOfMask(c.mask), std::string(c.tag)) << c.mask;
    }
}

}  // namespace
}  // namespace orfzelk
