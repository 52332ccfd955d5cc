/*
 * Checks that splitting text into lines loses no byte, that the style for new lines comes from the
 * first line, and that LineWriter puts a missing line end in only when another line follows.
 */
#include "common/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orfzelk {
namespace {

TEST(lines_test, split_and_join_keep_every_byte) {
    // Empty input, bare CRs, mixed styles and last lines without an end; text and end joined again
    // must give the same bytes.
    const char* samples[] = {"",    "a",    "a\r\nb\r\n",         "a\nb", "a\r\n\r\nb", "a\r\rb\n",
                             "x\r", "\n\n", "mixed\r\nunix\nlast"};
    for (const char* sample : samples) {
        std::string joined;
        for (const Line& line : splitLines(sample)) {
            joined += line.text;
            joined += line.end;
        }
        EXPECT_EQ(joined, sample);
    }
    const LineList list("one\r\ntwo\nthree");
    const std::vector<Line> lines(list.begin(), list.end());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[0].end, "\r\n");
    EXPECT_EQ(lines[1].end, "\n");
    EXPECT_EQ(lines[2].text, "three");
    EXPECT_EQ(lines[2].end, "");
}

TEST(lines_test, new_lines_take_the_style_of_the_first_line) {
    EXPECT_EQ(lineEndStyle(splitLines("a\nb\r\n")), "\n");
    EXPECT_EQ(lineEndStyle(splitLines("a\r\nb\n")), "\r\n");
    // With no line end to copy, CRLF is the default.
    EXPECT_EQ(lineEndStyle(splitLines("no end")), "\r\n");
    EXPECT_EQ(lineEndStyle(splitLines("")), "\r\n");
}

TEST(lines_test, a_last_line_without_end_gets_one_before_anything_follows) {
    const auto lines = splitLines("a\nlast");
    LineWriter out(lineEndStyle(lines));
    for (const Line& line : lines)
        out.copy(line);
    EXPECT_EQ(out.bytes(), "a\nlast");
    out.add("new");
    EXPECT_EQ(out.bytes(), "a\nlast\nnew\n");

    // The end that is put in comes from the writer's style, CRLF, not from the LF of the line
    // copied next.
    LineWriter moved("\r\n");
    moved.copy({"was last", ""});
    moved.copy({"copied after it", "\n"});
    EXPECT_EQ(moved.bytes(), "was last\r\ncopied after it\n");
}

}  // namespace
}  // namespace orfzelk
