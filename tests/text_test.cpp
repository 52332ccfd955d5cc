/*
 * Checks the helpers that parse numbers, fold letter case and find words or comments in a line,
 * and the two functions that judge and display an area name. The longer lists are tables of an
 * input beside its expected result, and the failure message names the input.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <climits>

#include "common/area_name.h"

namespace orfzelk {
namespace {

// Leading blanks and one sign are accepted, then digits up to the first other character. " - 3"
// gives 0 because the blank after the sign leaves no digits, and values out of range stop at
// LONG_MAX or LONG_MIN.
TEST(text_test, parse_decimal_reads_like_atoi) {
    const struct {
        const char* text;
        long value;
    } cases[] = {
        {"12", 12},    {"  7", 7},
        {"-3", -3},    {"+4", 4},
        {"12abc", 12}, {"abc", 0},
        {"", 0},       {" - 3", 0},
        {"0", 0},      {"99999999999999999999", LONG_MAX},
        {"\t5", 5},    {"-99999999999999999999", LONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

TEST(text_test, only_ascii_letters_fold) {
    EXPECT_EQ(upperAscii("fido.test\xe4\xb5"), "FIDO.TEST\xe4\xb5");
    EXPECT_EQ(lowerAscii("SQP\xc4"), "sqp\xc4");
    EXPECT_TRUE(equalsIgnoreCase("EchoArea", "ECHOAREA"));
    // These bytes are one letter's two cases in Latin-1 and differ by 0x20 just as ASCII letters
    // do, so a fold that flips that bit without a range check would fail here.
    EXPECT_FALSE(equalsIgnoreCase("\xe4", "\xc4"));
    EXPECT_TRUE(startsWithIgnoreCase(":SQP extra", ":sqp"));
}

TEST(text_test, contains_word_needs_blank_or_line_edge_on_both_sides) {
    const std::string path = "C:\\MAIL\\MSG\\LOCAL";
    EXPECT_TRUE(containsWord("EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200", path));
    EXPECT_TRUE(containsWord("EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL", path));
    EXPECT_TRUE(containsWord("SQPack  C:\\MAIL\\MSG\\LOCAL\t-x", path));
    EXPECT_TRUE(containsWord("C:\\MAIL\\MSG\\LOCAL", path));
    EXPECT_FALSE(containsWord("EchoArea LOCAL2 C:\\MAIL\\MSG\\LOCAL2 -$m200", path));
    EXPECT_FALSE(containsWord("EchoArea X XC:\\MAIL\\MSG\\LOCAL", path));
    // The first hit is followed by a 2 and does not count, so the search has to go on to the
    // second.
    EXPECT_TRUE(containsWord("a C:\\MAIL\\MSG\\LOCAL2 C:\\MAIL\\MSG\\LOCAL", path));
    // An empty word would match at any position, yet must count as not found.
    EXPECT_FALSE(containsWord("anything", ""));
}

TEST(text_test, comment_lines_start_with_semicolon_after_blanks) {
    EXPECT_TRUE(isCommentLine("; EchoArea X"));
    EXPECT_TRUE(isCommentLine(" \t;x"));
    EXPECT_FALSE(isCommentLine("EchoArea X ;"));
    EXPECT_FALSE(isCommentLine(""));
}

// The longest name allowed has 39 characters, and dots alone are not a name. Device names fail in
// either case and with an extension, as Nul.Txt does, but COM0, COM10 and X.CON pass.
TEST(area_name_test, refuses_names_that_would_break_a_control_file) {
    // A name is also refused when "-$" arises only in its short name: ABC-XXXXX$DEF shortens to
    // ABC-$DEF and fails, while ABC-XXXXX$DE shortens to ABC-X$DE and passes.
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"FIDO.TEST", true},
        {"R50.SYSOP", true},
        {std::string(39, 'A'), true},
        {std::string(40, 'A'), false},
        {"", false},
        {"...", false},
        {".A.", true},
        {"HAS SPACE", false},
        {"TAB\tX", false},
        {"HIGH\xb0", false},
        {"DEL\x7f", false},
        {"A\"B", false},
        {"A*B", false},
        {"A+B", false},
        {"A,B", false},
        {"A/B", false},
        {"A:B", false},
        {"A;B", false},
        {"A<B", false},
        {"A=B", false},
        {"A>B", false},
        {"A?B", false},
        {"A[B", false},
        {"A\\B", false},
        {"A]B", false},
        {"A|B", false},
        {"A&B", false},
        {"A%B", false},
        {"A^B", false},
        {"A-B_C!#$'()@{}~`", true},
        {"X-$m9", false},
        {"A-$", false},
        {"A-B$", true},
        // The short name of a long name joins its first and last four characters.
        {"ABC-XXXXX$DEF", false},
        {"ABC-XXXXX$DE", true},
        {"-A", false},
        {"A-", true},
        {"CON", false},
        {"con", false},
        {"Nul.Txt", false},
        {"LPT1.TXT", false},
        {"AUX.X.Y", false},
        {"PRN", false},
        {"COM9", false},
        {"COM0", true},
        {"COM10", true},
        {"LPT", true},
        {"CONS", true},
        {"X.CON", true},
        // Long names are judged by the short name they get: "CON_LONG" is no device.
        {"CON.VERY.LONG", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeAreaName(c.name), c.safe) << c.name;
}

// The blank is escaped too, which keeps the shown name in one word, and the escape byte 0x1B
// cannot reach a terminal as the start of a clear-screen sequence.
TEST(area_name_test, shows_unprintable_bytes_as_hex) {
    EXPECT_EQ(showAreaName("A B\x1b[2J\xff"), "A\\x20B\\x1B[2J\\xFF");
}

}  // namespace
}  // namespace orfzelk
