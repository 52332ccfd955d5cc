/*
 * Checks unifiedDiff in three ways. A table compares its output byte for byte for small texts,
 * where the hunk headers, context lines and open last lines matter. Random texts then go through
 * applied(), a small patch routine that rebuilds the new text from the old one and the diff, which
 * proves the diff correct without fixing its exact form. Last, files of 20,000 lines and more test
 * what happens when the search for the shortest change would cost too much.
 */
#include "common/unified_diff.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/lines.h"

namespace orfzelk {
namespace {

// Every expected text is what `diff -u --label squish.cfg --label squish.cfg` printed for the
// two texts.

// "line 1" to "line 12", with some of them replaced.
std::string numbered(std::string_view end, const std::map<int, std::string>& replaced = {}) {
    std::string out;
    for (int n = 1; n <= 12; ++n) {
        const auto found = replaced.find(n);
        out += found != replaced.end() ? found->second : "line " + std::to_string(n);
        out += end;
    }
    return out;
}

const std::string kLocal = "EchoArea  LOCAL        C:\\FIDO\\Msg\\LOCAL     -$m200    2:240/5853";
// Differs from kSysop50 only in the limit, so swapping the two in squishCfg() changes exactly one
// line.
const std::string kSysop = "EchoArea  NET.SYSOP    C:\\FIDO\\Msg\\NET.SYSO  -$m200    2:240/5853";
const std::string kSysop50 = "EchoArea  NET.SYSOP    C:\\FIDO\\Msg\\NET.SYSO  -$m50    2:240/5853";
const std::string kTest = "EchoArea  FIDO.TEST    C:\\FIDO\\Msg\\FIDO.TES  -$m200    2:240/5853";
const std::string kNew = "EchoArea  NEW.AREA     C:\\FIDO\\Msg\\NEW.AREA  -$m200    2:240/5853";

// Called without arguments it gives the old text; a list with an area more, fewer or altered gives
// the new one.
std::string squishCfg(const std::vector<std::string>& areas = {kLocal, kSysop, kTest}) {
    std::string out =
        "; Squish configuration\r\nAddress 2:240/5853.1\r\nOrigin A point\r\nTossBadMsgs\r\n";
    for (const std::string& area : areas)
        out += area + "\r\n";
    return out +
           "\r\n; VOR MaxMsg -$m200\r\nNetArea NETMAIL C:\\FIDO\\Msg\\NETMAIL\r\n"
           "BadArea BAD_MSGS C:\\FIDO\\Msg\\Bad\r\n";
}

TEST(unified_diff_test, shows_the_change_as_diff_does) {
    const struct {
        const char* name;
        // Lines are compared with their line ends, so LF against CRLF is a change although the
        // words are equal. In the same way, a last line that gains its line end is shown as
        // removed and added.
        std::string before;
        std::string after;
        // A count of 1 is left out of the header, as in "@@ -1 +1,2 @@", and an empty side is
        // written 0,0. A last line without a line end still gets an LF in the diff, followed by
        // the marker line that says so.
        std::string diff;
    } cases[] = {
        {"equal_texts_give_nothing", numbered(kCrLf), numbered(kCrLf), ""},
        {"empty_to_empty_gives_nothing", "", "", ""},
        {"empty_file_gains_lines", "", "one\r\ntwo\r\n",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -0,0 +1,2 @@\n"
         "+one\r\n"
         "+two\r\n"},
        {"file_loses_every_line", "one\r\ntwo\r\n", "",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,2 +0,0 @@\n"
         "-one\r\n"
         "-two\r\n"},
        {"one_line_file_gains_one", "one\n", "one\ntwo\n",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1 +1,2 @@\n"
         " one\n"
         "+two\n"},
        {"insertion_after_the_area_block", squishCfg(), squishCfg({kLocal, kSysop, kTest, kNew}),
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -5,6 +5,7 @@\n"
         " EchoArea  LOCAL        C:\\FIDO\\Msg\\LOCAL     -$m200    2:240/5853\r\n"
         " EchoArea  NET.SYSOP    C:\\FIDO\\Msg\\NET.SYSO  -$m200    2:240/5853\r\n"
         " EchoArea  FIDO.TEST    C:\\FIDO\\Msg\\FIDO.TES  -$m200    2:240/5853\r\n"
         "+EchoArea  NEW.AREA     C:\\FIDO\\Msg\\NEW.AREA  -$m200    2:240/5853\r\n"
         " \r\n"
         " ; VOR MaxMsg -$m200\r\n"
         " NetArea NETMAIL C:\\FIDO\\Msg\\NETMAIL\r\n"},
        {"deletion_in_the_middle", squishCfg(), squishCfg({kLocal, kTest}),
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -3,7 +3,6 @@\n"
         " Origin A point\r\n"
         " TossBadMsgs\r\n"
         " EchoArea  LOCAL        C:\\FIDO\\Msg\\LOCAL     -$m200    2:240/5853\r\n"
         "-EchoArea  NET.SYSOP    C:\\FIDO\\Msg\\NET.SYSO  -$m200    2:240/5853\r\n"
         " EchoArea  FIDO.TEST    C:\\FIDO\\Msg\\FIDO.TES  -$m200    2:240/5853\r\n"
         " \r\n"
         " ; VOR MaxMsg -$m200\r\n"},
        {"change_of_one_line", squishCfg(), squishCfg({kLocal, kSysop50, kTest}),
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -3,7 +3,7 @@\n"
         " Origin A point\r\n"
         " TossBadMsgs\r\n"
         " EchoArea  LOCAL        C:\\FIDO\\Msg\\LOCAL     -$m200    2:240/5853\r\n"
         "-EchoArea  NET.SYSOP    C:\\FIDO\\Msg\\NET.SYSO  -$m200    2:240/5853\r\n"
         "+EchoArea  NET.SYSOP    C:\\FIDO\\Msg\\NET.SYSO  -$m50    2:240/5853\r\n"
         " EchoArea  FIDO.TEST    C:\\FIDO\\Msg\\FIDO.TES  -$m200    2:240/5853\r\n"
         " \r\n"
         " ; VOR MaxMsg -$m200\r\n"},
        {"changes_at_both_ends_are_two_hunks", numbered(kCrLf),
         numbered(kCrLf, {{1, "first"}, {12, "last"}}),
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,4 +1,4 @@\n"
         "-line 1\r\n"
         "+first\r\n"
         " line 2\r\n"
         " line 3\r\n"
         " line 4\r\n"
         "@@ -9,4 +9,4 @@\n"
         " line 9\r\n"
         " line 10\r\n"
         " line 11\r\n"
         "-line 12\r\n"
         "+last\r\n"},
        {"changes_six_apart_share_a_hunk", numbered("\n"), numbered("\n", {{3, "x"}, {10, "y"}}),
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,12 +1,12 @@\n"
         " line 1\n"
         " line 2\n"
         "-line 3\n"
         "+x\n"
         " line 4\n"
         " line 5\n"
         " line 6\n"
         " line 7\n"
         " line 8\n"
         " line 9\n"
         "-line 10\n"
         "+y\n"
         " line 11\n"
         " line 12\n"},
        {"changes_seven_apart_are_two_hunks", numbered("\n"), numbered("\n", {{2, "x"}, {10, "y"}}),
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,5 +1,5 @@\n"
         " line 1\n"
         "-line 2\n"
         "+x\n"
         " line 3\n"
         " line 4\n"
         " line 5\n"
         "@@ -7,6 +7,6 @@\n"
         " line 7\n"
         " line 8\n"
         " line 9\n"
         "-line 10\n"
         "+y\n"
         " line 11\n"
         " line 12\n"},
        {"last_line_without_line_end_changed", "a\r\nb\r\nc", "a\r\nb\r\nC",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,3 +1,3 @@\n"
         " a\r\n"
         " b\r\n"
         "-c\n"
         "\\ No newline at end of file\n"
         "+C\n"
         "\\ No newline at end of file\n"},
        {"last_line_gets_a_line_end", "a\r\nb\r\nc", "a\r\nb\r\nc\r\n",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,3 +1,3 @@\n"
         " a\r\n"
         " b\r\n"
         "-c\n"
         "\\ No newline at end of file\n"
         "+c\r\n"},
        {"line_added_after_an_open_last_line", "a\nb\nc", "a\nb\nc\nd\n",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,3 +1,4 @@\n"
         " a\n"
         " b\n"
         "-c\n"
         "\\ No newline at end of file\n"
         "+c\n"
         "+d\n"},
        {"open_last_line_as_context", "a\nb\nc\nd", "a\nx\nc\nd",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,4 +1,4 @@\n"
         " a\n"
         "-b\n"
         "+x\n"
         " c\n"
         " d\n"
         "\\ No newline at end of file\n"},
        {"only_the_line_end_differs", "a\nb\nc\n", "a\nb\r\nc\n",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,3 +1,3 @@\n"
         " a\n"
         "-b\n"
         "+b\r\n"
         " c\n"},
        {"blank_line_inserted_among_blank_lines", "a\n\n\nb\n", "a\n\n\n\nb\n",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,4 +1,5 @@\n"
         " a\n"
         " \n"
         " \n"
         "+\n"
         " b\n"},
        {"ctrl_z_tail_stays_a_line", "a\r\nb\r\n\x1a", "a\r\nb\r\nc\r\n\x1a",
         "--- squish.cfg\n"
         "+++ squish.cfg\n"
         "@@ -1,3 +1,4 @@\n"
         " a\r\n"
         " b\r\n"
         "+c\r\n"
         " \x1a"
         "\n"
         "\\ No newline at end of file\n"},
    };
    // The case name goes with each failure, as the diffs alone do not tell which rule broke.
    for (const auto& c : cases)
        EXPECT_EQ(unifiedDiff("squish.cfg", c.before, c.after), c.diff) << c.name;
}

// The new text made from the old one and its diff, as patch makes it; fails the test where the
// diff does not fit the old text.
std::string applied(std::string_view before, std::string_view diff) {
    std::vector<std::string> lines;  // the diff's lines without their LF
    // Cuts at LF only, so a CR stays part of its line. It relies on the diff ending in LF, which
    // the marker line keeps true even when the text itself ends without one.
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t feed = diff.find('\n', at);
        lines.emplace_back(diff.substr(at, feed - at));
        at = feed + 1;
    }
    // Views of the old lines with their line ends included. Each spans text and end in one piece,
    // which relies on the end following the text directly in the buffer of before.
    std::vector<std::string_view> old;
    for (const Line& line : LineList(before))
        old.emplace_back(line.text.data(), line.text.size() + line.end.size());
    std::string out;
    std::size_t next = 0;  // the first old line not yet used
    // Starts at 2 to pass over the "---" and "+++" lines, which are not content.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // No content line can be mistaken for a header, since those begin with a blank, a plus or
        // a minus.
        if (line.starts_with("@@ -")) {
            // Takes the old side of the header: "@@ -5,6 +5,7 @@" gives "5,6". stoul stops at the
            // comma and returns 5, so start is index 4, the four lines before the hunk being
            // copied first. For "0,0" nothing is subtracted and start stays 0.
            const std::string range = line.substr(4, line.find(' ', 4) - 4);
            // An empty range names the line before it.
            const std::size_t start = std::stoul(range) - (range.ends_with(",0") ? 0 : 1);
            // Hunks must come in rising order without overlap; otherwise old lines would be used
            // twice.
            EXPECT_LE(next, start);
            for (; next < start; ++next)
                out += old.at(next);
            continue;
        }
        // The marker belongs to the line before it, so the next line has to be looked at first:
        // without a marker the LF cut off above is put back, with one the line stays open.
        const bool open = i + 1 < lines.size() && lines[i + 1].starts_with("\\ ");
        const std::string text = line.substr(1) + (open ? "" : "\n");
        // Context and removed lines both use up an old line and must equal it, line end included.
        // This is where a diff that does not fit the old text is caught.
        if (line[0] != '+') {
            EXPECT_EQ(old.at(next), text) << "old line " << next + 1;
            ++next;
        }
        // Context and added lines make up the new text; removed lines are used up above but not
        // copied.
        if (line[0] != '-')
            out += text;
        // Steps over the marker, which would otherwise be taken for a content line.
        if (open)
            ++i;
    }
    // What follows the last hunk is unchanged and is copied as it stands.
    for (; next < old.size(); ++next)
        out += old[next];
    return out;
}

// Texts of a few repeated lines, so that many equally short changes compete.
TEST(unified_diff_test, the_diff_turns_the_old_text_into_the_new) {
    // A fixed seed makes a failing round come back on the next run. The generator is a simple
    // linear one on unsigned numbers, whose overflow is defined to wrap.
    unsigned seed = 17;
    auto random = [&](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        // Uses the upper bits, as the low bits of such a generator repeat after short periods.
        return (seed >> 16) % below;
    };
    auto text = [&] {
        std::string out;
        // Up to 39 lines from five letters, about a quarter of them with CRLF. A length of 0 is
        // possible, so empty texts are covered too.
        for (unsigned n = random(40); n > 0; --n)
            out += std::string(1, char('a' + random(5))) + (random(4) == 0 ? "\r\n" : "\n");
        // About one text in five ends in a line without a line end, which brings the marker lines
        // into play.
        if (random(5) == 0)
            out += "z";
        return out;
    };
    for (int round = 0; round < 500; ++round) {
        const std::string before = text();
        const std::string after = text();
        const std::string diff = unifiedDiff("f", before, after);
        // Holds in both directions: equal texts give no diff, and differing ones must give some.
        EXPECT_EQ(diff.empty(), before == after);
        if (!diff.empty()) {
            EXPECT_EQ(applied(before, diff), after) << before << "\n--\n" << diff;
        }
    }
}

std::size_t hunks(std::string_view diff) {
    std::size_t count = 0;
    // The LF in the pattern ties it to the start of a line. The first header is found as well,
    // because the two file name lines stand before it.
    for (std::size_t at = diff.find("\n@@ -"); at != std::string_view::npos;
         at = diff.find("\n@@ -", at + 1))
        ++count;
    return count;
}

// A region that grows a lot costs the search more than its bound: the stretch between the first
// and the last change becomes one hunk, still a diff that turns the old text into the new. A
// small change in a text as large is still found exactly.
TEST(unified_diff_test, a_change_too_costly_to_search_is_shown_as_one_whole_hunk) {
    constexpr int kLines = 20000;
    // Two lines before the entries and one after them make 20003 lines in the old text and 40003
    // in the grown one, the counts its hunk header must show.
    std::string before = "@echo off\r\n:sqp\r\n";
    std::string after = before;
    std::string oneChanged = before;
    // The one hunk: the stretch from the first change (after E0) to the last taken out whole,
    // the new one put in.
    std::string removed, added;
    for (int n = 0; n < kLines; ++n) {
        const std::string line = "SQPack  C:\\FIDO\\Msg\\E" + std::to_string(n) + "\r\n";
        const std::string newLine = "SQPack  C:\\FIDO\\Msg\\N" + std::to_string(n) + "\r\n";
        before += line;
        after += line + newLine;
        oneChanged += n == kLines / 2 ? "SQPack  C:\\FIDO\\Msg\\CHANGED\r\n" : line;
        // E0 stands unchanged before the first insertion and serves as context, so it is left out
        // of both lists; only N0 is added in its round.
        if (n > 0)
            removed += "-" + line;
        added += (n > 0 ? "+" + line : std::string()) + "+" + newLine;
    }
    before += ":dos\r\n";
    after += ":dos\r\n";
    oneChanged += ":dos\r\n";

    const std::string grown = unifiedDiff("mail.bat", before, after);
    // The full text is then compared inside EXPECT_TRUE, with the first 200 characters shown, so
    // that a failure does not print megabytes of both texts.
    EXPECT_EQ(hunks(grown), 1u);
    // The shortest change only adds lines; the whole stretch removes the old ones too.
    EXPECT_TRUE(grown ==
                "--- mail.bat\n+++ mail.bat\n@@ -1,20003 +1,40003 @@\n"
                " @echo off\r\n :sqp\r\n SQPack  C:\\FIDO\\Msg\\E0\r\n" +
                    removed + added + " :dos\r\n")
        << grown.substr(0, 200);
    // A coarse hunk must still be a correct one: applied to the old text it has to give the new
    // text exactly.
    EXPECT_EQ(applied(before, grown), after);

    // Nearly as long as the text before, but with a single line altered, so the search stays
    // within its bound and the hunk is the usual seven lines.
    const std::string changed = unifiedDiff("mail.bat", before, oneChanged);
    EXPECT_EQ(changed,
              "--- mail.bat\n+++ mail.bat\n@@ -10000,7 +10000,7 @@\n"
              " SQPack  C:\\FIDO\\Msg\\E9997\r\n SQPack  C:\\FIDO\\Msg\\E9998\r\n"
              " SQPack  C:\\FIDO\\Msg\\E9999\r\n-SQPack  C:\\FIDO\\Msg\\E10000\r\n"
              "+SQPack  C:\\FIDO\\Msg\\CHANGED\r\n SQPack  C:\\FIDO\\Msg\\E10001\r\n"
              " SQPack  C:\\FIDO\\Msg\\E10002\r\n SQPack  C:\\FIDO\\Msg\\E10003\r\n");
}

}  // namespace
}  // namespace orfzelk
