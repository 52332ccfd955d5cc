/*
 * Pins the tab-separated fact line and the escaping that keeps one field from breaking it.
 */
#include "main/fact_line.h"

#include <gtest/gtest.h>

namespace orfzelk {
namespace {

TEST(FactLine, JoinsTheKindAndItsFieldsByTabs) {
    EXPECT_EQ(factLine("added", {"FIDO.HAM", "squish.cfg", "C:\\FIDO\\Msg\\FIDO.HAM"}),
              "added\tFIDO.HAM\tsquish.cfg\tC:\\FIDO\\Msg\\FIDO.HAM");
    EXPECT_EQ(factLine("nothing", {}), "nothing");
    EXPECT_EQ(factLine("toss", {""}), "toss\t");
}

TEST(FactLine, NoFieldCanSplitOrEndTheLine) {
    // The explicit length 8 takes in the closing NUL, where a plain literal would stop.
    EXPECT_EQ(factField(std::string_view("A\tB\r\nC\x7F\0", 8)), "A\\x09B\\x0D\\x0AC\\x7F\\x00");
    EXPECT_EQ(factField("\xC3\xA9-$m5 x"), "\xC3\xA9-$m5 x");
}

}  // namespace
}  // namespace orfzelk
