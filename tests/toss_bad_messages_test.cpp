/*
 * Checks when a line counts as the TossBadMsgs keyword, first on single lines and then over a
 * whole LineList.
 */
#include "catalogue/toss_bad_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace orfzelk {
namespace {

// The keyword has to be the first word, so a line that names it later does not count. A blank, a
// tab, a carriage return or the line's end closes it, which is why TossBadMsgsX fails.
TEST(toss_bad_messages_test, a_keyword_line_in_any_case_and_indent_counts) {
    const struct {
        const char* line;
        bool counts;
    } cases[] = {
        {"TossBadMsgs", true},
        {"tossbadmsgs", true},
        {"TOSSBADMSGS", true},
        {"  \tTossBadMsgs", true},
        {"TossBadMsgs ; the tosser places them", true},
        {"TossBadMsgs\tYes", true},
        {"TossBadMsgs\r", true},
        {";TossBadMsgs", false},
        {"  ; TossBadMsgs", false},
        {"TossBadMsgsX", false},
        {"TossBad", false},
        {"NoTossBadMsgs", false},
        {"KillDupes TossBadMsgs", false},
        {"EchoArea TossBadMsgs C:\\FIDO\\Msg\\TOSSBADM", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isKeywordLine(c.line, kTossBadMsgsKeyword), c.counts) << c.line;
}

TEST(toss_bad_messages_test, found_on_any_line_of_the_file) {
    // Holds the keyword only behind a semicolon, so the first check fails if comments are searched
    // too.
    const std::string without = "; TossBadMsgs\r\nAddress 2:240/5853.1\r\nEchoArea LOCAL C:\\L\r\n";
    EXPECT_FALSE(holdsTossBadMsgs(LineList(without)));
    EXPECT_TRUE(holdsTossBadMsgs(LineList(without + "  tossbadmsgs\r\nBadArea BAD C:\\B\r\n")));
    // The last line counts even without a line end.
    EXPECT_TRUE(holdsTossBadMsgs(LineList(without + "TossBadMsgs")));
    EXPECT_FALSE(holdsTossBadMsgs(LineList("")));
}

}  // namespace
}  // namespace orfzelk
