#include "common/console.h"

#include <gtest/gtest.h>

#include "common/console_input.h"
#include "support/scripted_console.h"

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

TEST(console_test, a_line_past_the_limit_is_cut_with_a_notice_and_the_input_goes_on_after_it) {
    const std::string notice =
        "\a! The line is longer than 4096 characters: the rest of it is left out.\n";
    const std::string full(kMaxTypedLine, 'a');
    const std::string blocks(3 * ConsoleInput::kBlock + 5, 'b');
    const struct {
        std::string typed;
        bool cut;
    } cases[] = {
        {full + "\r\n", false},  // the CR before the LF is not part of the line
        {full + "\n", false},           {full + "b\n", true},
        {full + "\rb\n", true},  // that CR is not before the LF: it goes with the rest
        {full + blocks + "\r\n", true},
    };
    for (const auto& c : cases) {
        // What follows the line in the same block waits for the next key and line.
        ScriptedConsole console(c.typed + "Ynext\r\nZ");
        EXPECT_EQ(readTypedLine(console), full) << c.typed.size();
        EXPECT_EQ(console.out, c.cut ? notice : "") << c.typed.size();
        EXPECT_EQ(console.keysRead(), c.typed.size());
        EXPECT_EQ(readKeyWithEcho(console), 'Y');
        EXPECT_EQ(readTypedLine(console), "next");
        EXPECT_EQ(console.readKey(), 'Z');
        EXPECT_TRUE(console.inputExhausted());
    }
    // The end of input ends a long last line as well.
    ScriptedConsole console(full + blocks);
    EXPECT_EQ(readTypedLine(console), full);
    EXPECT_EQ(console.out, notice);
    EXPECT_EQ(console.readLine(), std::nullopt);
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
