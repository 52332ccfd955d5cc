#include "common/console.h"

#include <gtest/gtest.h>

#include "common/scripted_console.h"

namespace orfzelk {
namespace {

TEST(console_test, yes_no_asks_again_until_y_or_n_and_echoes_each_key) {
    const struct {
        const char* keys;
        bool answer;
        const char* out;
    } cases[] = {
        {"y", true, "Q? y"},          {"N", false, "Q? N"}, {"x\ry", true, "Q? xQ? \rQ? y"},
        {"", false, "Q? "},  // end of input: N, nothing echoed
        {"zz", false, "Q? zQ? zQ? "},
    };
    for (const auto& c : cases) {
        ScriptedConsole console(c.keys);
        EXPECT_EQ(askYesNo(console, "Q? "), c.answer) << c.keys;
        EXPECT_EQ(console.out, c.out) << c.keys;
    }
}

TEST(console_test, key_wait_takes_one_key_without_echo_and_goes_on_at_end_of_input) {
    ScriptedConsole console("ab");
    waitForKey(console);
    EXPECT_EQ(console.keysRead(), 1u);
    EXPECT_EQ(console.out, "");
    waitForKey(console);
    waitForKey(console);  // end of input: no wait, no loop
    EXPECT_TRUE(console.inputExhausted());
}

TEST(console_test, lines_end_at_lf_and_drop_a_cr_before_it) {
    ScriptedConsole console("one\r\ntwo\n\nlast\r");
    EXPECT_EQ(readTypedLine(console), "one");
    EXPECT_EQ(readTypedLine(console), "two");
    EXPECT_EQ(readTypedLine(console), "");
    EXPECT_EQ(readTypedLine(console), "last\r");
    EXPECT_EQ(console.readLine(), std::nullopt);
    EXPECT_EQ(readTypedLine(console), "");
}

TEST(console_test, scripted_console_keeps_streams_apart_and_in_order) {
    ScriptedConsole console;
    console.write("a");
    console.writeDirect("B");
    console.clearScreen();
    console.write("c");
    EXPECT_EQ(console.out, "ac");
    EXPECT_EQ(console.direct, "B");
    EXPECT_EQ(console.transcript, "aBc");
    EXPECT_EQ(console.clears, 1);
}

}  // namespace
}  // namespace orfzelk
