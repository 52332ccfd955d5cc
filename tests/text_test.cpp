#include "common/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace orfzelk {
namespace {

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
    EXPECT_TRUE(containsWord("a C:\\MAIL\\MSG\\LOCAL2 C:\\MAIL\\MSG\\LOCAL", path));
    EXPECT_FALSE(containsWord("anything", ""));
}

TEST(text_test, comment_lines_start_with_semicolon_after_blanks) {
    EXPECT_TRUE(isCommentLine("; EchoArea X"));
    EXPECT_TRUE(isCommentLine(" \t;x"));
    EXPECT_FALSE(isCommentLine("EchoArea X ;"));
    EXPECT_FALSE(isCommentLine(""));
}

}  // namespace
}  // namespace orfzelk
