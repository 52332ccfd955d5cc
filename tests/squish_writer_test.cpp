/*
 * Checks how new echo area lines get into squish.cfg, by comparing the whole file, its backup and
 * the console text with what is expected. Most tests hand a file text and the pending area names
 * to a shared runner, which applies insertSquishAreasShown; the last one calls that step itself to
 * use another site. A new line is built from the area name, its short name, the limiter found in
 * the file and the boss node. It goes behind the first block of EchoArea lines, and the bytes
 * around it stay as they were.
 */
#include "writers/squish_writer.h"

#include <gtest/gtest.h>

#include "support/in_process.h"
#include "support/shown_steps.h"
#include "support/text_assertions.h"
#include "support/writer_run.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

// Fixes the step and the file set, so that a test gives just the text and the names. The site is
// the runner's: the expected lines show its message path C:\MAIL\Msg and its boss node 9:99/99.
testing::WriterRun runWriter(const std::string& squishCfg,
                             const std::vector<std::string>& pending) {
    return testing::runWriter(testing::insertSquishAreasShown, kSquishFiles, squishCfg, pending);
}

TEST(squish_writer_test, short_name_rule) {
    // A name of up to eight characters stays as it is, dots included. A longer one becomes its
    // first four and last four characters, with dots turned into underscores: "Fido.Test.X" gives
    // "Fido" and "st.X", so "Fidost_X". "ABCD.EFGH" has nine characters and loses just its dot.
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"SYSOP.CHAT", "SYSOCHAT"},
        {"NET.SYSOP.CHAT", "NET_CHAT"},
        {"ABCDEFGHI", "ABCDFGHI"},
        {"FIDO.NET", "FIDO.NET"},
        {"fido.net", "fido.net"},
        {"A.B", "A.B"},
        {"ABCD.EFGH", "ABCDEFGH"},
        {"AB.CXXXXG.HI", "AB_CG_HI"},
        {"Fido.Test.X", "Fidost_X"},
        {"Fido.Tes.X", "Fidoes_X"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeShortName(c.name), c.shortName) << c.name;
}

TEST(squish_writer_test, adds_lines_after_first_block_with_limiter_and_boss_node) {
    const std::string before =
        dos("; Squish for point 9:99/99.1\n"
            "; VOR MaxMsg -$m200\n"
            "EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
            "EchoArea FIDO.TEST C:\\MAIL\\Msg\\FIDOTEST -$m200 9:99/99\n"
            "\n"
            "Route Hold No-Arc *\n");
    // The names are in no sorted order, and the new lines must keep the order given here.
    const testing::WriterRun run =
        runWriter(before, {"NET.SYSOP.CHAT", "TEST", "A.VERY.LONG.AREA.NAME", "SYSOP.CHAT"});
    EXPECT_EQ(run.status, UpdateStatus::changed);
    // The backup holds the file as it was before the change.
    EXPECT_EQ(run.backup, before);
    // The area name is padded to 11 characters and the short name to 8, each followed by two
    // blanks. A longer area name is not cut; it moves the rest of its line to the right, as
    // A.VERY.LONG.AREA.NAME does.
    EXPECT_EQ(run.file,
              dos("; Squish for point 9:99/99.1\n"
                  "; VOR MaxMsg -$m200\n"
                  "EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
                  "EchoArea FIDO.TEST C:\\MAIL\\Msg\\FIDOTEST -$m200 9:99/99\n"
                  "EchoArea  NET.SYSOP.CHAT  C:\\MAIL\\Msg\\NET_CHAT  -$m200    9:99/99\n"
                  "EchoArea  TEST         C:\\MAIL\\Msg\\TEST      -$m200    9:99/99\n"
                  "EchoArea  A.VERY.LONG.AREA.NAME  C:\\MAIL\\Msg\\A_VENAME  -$m200    9:99/99\n"
                  "EchoArea  SYSOP.CHAT   C:\\MAIL\\Msg\\SYSOCHAT  -$m200    9:99/99\n"
                  "\n"
                  "Route Hold No-Arc *\n"));
    EXPECT_EQ(run.out,
              "\n"
              "\nMessage Base limiter = -$m200\n\n"
              "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!");
    EXPECT_EQ(run.direct, "");
}

TEST(squish_writer_test, block_rules) {
    // These files have no marker line, so the limiter is empty and leaves a wider gap before the
    // boss node. The line end is missing here because it depends on the file: CR LF in most cases,
    // LF alone in one.
    const std::string added = "EchoArea  TEST         C:\\MAIL\\Msg\\TEST          9:99/99";
    // Each case gives its title, the text before, the pending names and the text after. Where both
    // texts are equal, the step must leave the file alone: the area is defined already, there is
    // no block to add to, or nothing is pending. An area counts as defined only if its whole name,
    // in any letter case, is the word after the keyword on a line that starts with it. Ctrl-Z ends
    // the text, so neither blocks nor definitions are looked for behind it.
    const testing::BlockRuleCase cases[] = {
        {"last line is an area line: the new line ends the file",
         "EchoArea A C:\\A\r\nEchoArea B C:\\B\r\n",
         {"TEST"},
         "EchoArea A C:\\A\r\nEchoArea B C:\\B\r\n" + added + "\r\n"},
        {"last area line without line end gets one first",
         "EchoArea A C:\\A",
         {"TEST"},
         "EchoArea A C:\\A\r\n" + added + "\r\n"},
        {"new lines take the style of an LF file",
         "EchoArea A C:\\A\n; end\n",
         {"TEST"},
         "EchoArea A C:\\A\n" + added + "\n; end\n"},
        {"a defined area keeps its line byte for byte and gets no second one",
         "EchoArea TEST C:\\OLD\\TEST -$m50 -0 1:2/3\r\nEchoArea B C:\\B\r\nx\r\n",
         {"TEST"},
         "EchoArea TEST C:\\OLD\\TEST -$m50 -0 1:2/3\r\nEchoArea B C:\\B\r\nx\r\n"},
        {"the tag defines an area ignoring case",
         "echoarea test C:\\OLD\r\nEchoArea B C:\\B\r\n",
         {"TEST"},
         "echoarea test C:\\OLD\r\nEchoArea B C:\\B\r\n"},
        {"a name is defined only as the word after the keyword",
         "ECHOAREA TESTS C:\\TEST\r\nEchoArea X C:\\TEST TEST\r\n",
         {"TEST"},
         "ECHOAREA TESTS C:\\TEST\r\nEchoArea X C:\\TEST TEST\r\n" + added + "\r\n"},
        {"a pending SYSOP leaves the lines of SYSOP.CHAT and of a path ending in SYSOPS",
         "EchoArea SYSOP.CHAT C:\\M\\SYSOCHAT\r\nEchoArea S C:\\M\\SYSOPS\r\n",
         {"SYSOP"},
         "EchoArea SYSOP.CHAT C:\\M\\SYSOCHAT\r\nEchoArea S C:\\M\\SYSOPS\r\n"
         "EchoArea  SYSOP        C:\\MAIL\\Msg\\SYSOP         9:99/99\r\n"},
        {"a pending name like the keyword names no line",
         "EchoArea A C:\\A\r\n",
         {"EchoArea"},
         "EchoArea A C:\\A\r\nEchoArea  EchoArea     C:\\MAIL\\Msg\\EchoArea      9:99/99\r\n"},
        {"an empty name names no line and still gets its line",
         "EchoArea\r\nEchoArea A C:\\A\r\n",
         {""},
         "EchoArea\r\nEchoArea A C:\\A\r\nEchoArea               C:\\MAIL\\Msg\\              "
         "9:99/99\r\n"},
        {"indented area lines belong to no block and are never left out",
         " EchoArea TEST C:\\I\r\nEchoArea A C:\\A\r\n\tEchoArea TEST C:\\T\r\n",
         {"TEST"},
         " EchoArea TEST C:\\I\r\nEchoArea A C:\\A\r\n" + added + "\r\n\tEchoArea TEST C:\\T\r\n"},
        {"a comment ends the block; later blocks get no new lines",
         "EchoArea A C:\\A\r\n; more\r\nEchoArea B C:\\B\r\n; end\r\n",
         {"TEST"},
         "EchoArea A C:\\A\r\n" + added + "\r\n; more\r\nEchoArea B C:\\B\r\n; end\r\n"},
        {"the same name twice, in any case, gives one line",
         "EchoArea A C:\\A\r\n",
         {"TEST", "test"},
         "EchoArea A C:\\A\r\n" + added + "\r\n"},
        {"no area line: left as it is",
         "; nothing\r\nAddress 9:99/99.1\r\n",
         {"TEST"},
         "; nothing\r\nAddress 9:99/99.1\r\n"},
        {"a Ctrl-Z ends the text: new lines go before it, the rest stays after it",
         "EchoArea A C:\\A\r\n\x1a",
         {"TEST"},
         "EchoArea A C:\\A\r\n" + added + "\r\n\x1a"},
        {"area lines after a Ctrl-Z are no block and stay as they are",
         "; no areas\r\n\x1a\r\nEchoArea B C:\\B\r\nEchoArea TEST C:\\T\r\n",
         {"TEST"},
         "; no areas\r\n\x1a\r\nEchoArea B C:\\B\r\nEchoArea TEST C:\\T\r\n"},
        {"a last area line glued to the Ctrl-Z",
         "EchoArea A C:\\A\x1a",
         {"TEST"},
         "EchoArea A C:\\A\r\n" + added + "\r\n\x1a"},
        {"no pending area: left as it is", "EchoArea A C:\\A\r\nx", {}, "EchoArea A C:\\A\r\nx"},
    };
    testing::expectBlockRules(testing::insertSquishAreasShown, kSquishFiles, cases);
}

TEST(squish_writer_test, limiter_rules) {
    const std::string notFound = "\nMessage Base limiter not found! Check Squish.cfg ..\n";
    // The limiter runs from the first "-$m" of a line that holds "VOR MaxMsg" to the line's end or
    // its first control byte. Both texts are matched with their letter case. Each marker line is
    // reported and replaces the value before it, even with nothing: "-$m100" followed by a marker
    // without a flag ends as no limiter, and the not-found message comes once, at the end.
    const struct {
        const char* what;
        std::string markerLines;
        std::string console;
        std::string flags;  // as it stands in the new line
    } cases[] = {
        {"no marker line", "; MaxMsg -$m100\r\n", notFound, ""},
        {"marker letter case counts", "; vor maxmsg -$m100\r\n", notFound, ""},
        {"flag letter case counts", "; VOR MaxMsg -$M100\r\n",
         "\nMessage Base limiter = \n" + notFound, ""},
        {"marker without flag", "; VOR MaxMsg\r\n", "\nMessage Base limiter = \n" + notFound, ""},
        {"the rest of the line, comment and all", "; VOR MaxMsg -$m150 keep it small\r\n",
         "\nMessage Base limiter = -$m150 keep it small\n\n", "-$m150 keep it small"},
        {"the first flag, also before the marker", "; -$m50 then VOR MaxMsg -$m60\r\n",
         "\nMessage Base limiter = -$m50 then VOR MaxMsg -$m60\n\n", "-$m50 then VOR MaxMsg -$m60"},
        {"the last marker line counts",
         "; VOR MaxMsg -$m100\r\nEchoArea A C:\\A\r\n; VOR MaxMsg -$m300 -p\r\n",
         "\nMessage Base limiter = -$m100\n\n\nMessage Base limiter = -$m300 -p\n\n", "-$m300 -p"},
        {"the limiter ends at a bare CR", "; VOR MaxMsg -$m200\r   2:2448/44\r\n",
         "\nMessage Base limiter = -$m200\n\n", "-$m200"},
        {"the limiter ends at a tab or another control byte",
         "; VOR MaxMsg -$m200\t; small\r\n; VOR MaxMsg -$m300\x1b[2J\r\n",
         "\nMessage Base limiter = -$m200\n\n\nMessage Base limiter = -$m300\n\n", "-$m300"},
        {"a later marker without flag empties it", "; VOR MaxMsg -$m100\r\n; VOR MaxMsg none\r\n",
         "\nMessage Base limiter = -$m100\n\n\nMessage Base limiter = \n" + notFound, ""},
    };
    for (const auto& c : cases) {
        // One case brings its own first block, with a second marker behind it. That later marker
        // still decides the new line above it, so the whole text has to be searched before a line
        // is built.
        const std::string before = c.markerLines + "EchoArea A C:\\A\r\n";
        const testing::WriterRun run = runWriter(before, {"TEST"});
        EXPECT_EQ(run.out, "\n" + c.console +
                               "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing "
                               "complete!")
            << c.what;
        // The boss node is set to the right in a column of ten behind one blank: 9:99/99 has seven
        // characters and gets three more blanks. With empty flags the blanks on both sides simply
        // meet.
        const std::string line =
            "EchoArea  TEST         C:\\MAIL\\Msg\\TEST      " + c.flags + " " + "   9:99/99\r\n";
        // The new line follows the first block of echo area lines.
        const std::string firstArea = "EchoArea A C:\\A\r\n";
        std::string after = before;
        // find returns the first match. This matters where markerLines already holds the same area
        // line, because the text then has it twice and the new line belongs behind the first.
        after.insert(after.find(firstArea) + firstArea.size(), line);
        EXPECT_EQ(run.file, after) << c.what;
    }
}

// In the limiter rules an empty line follows the message, and it stems from the end of the marker
// line. Here the marker has no line end, so one newline is left. The new line goes in above the
// marker, which stays last and still gets no end.
TEST(squish_writer_test, marker_as_last_line_without_end_prints_no_empty_line) {
    const testing::WriterRun run = runWriter("EchoArea A C:\\A\r\n; VOR MaxMsg -$m200", {"TEST"});
    EXPECT_EQ(run.out,
              "\n\nMessage Base limiter = -$m200\n"
              "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!");
    EXPECT_EQ(run.file,
              "EchoArea A C:\\A\r\n"
              "EchoArea  TEST         C:\\MAIL\\Msg\\TEST      -$m200    9:99/99\r\n"
              "; VOR MaxMsg -$m200");
}

// The address has 14 characters and overflows its column of ten, so no padding is added and
// nothing is cut. The ten blanks after the path are seven that fill up the short name, two behind
// it and one before the address.
TEST(squish_writer_test, long_boss_node_is_written_whole) {
    InProcess run;
    SiteConfig site;
    site.messagePath = "C:\\M";
    site.bossNodeAddress = "21:1234/5678.9";
    run.dir.write("squish.cfg", "EchoArea A C:\\A\r\n");
    EXPECT_EQ(
        testing::insertSquishAreasShown(run.console, run.files, site, {{"X", "X"}}).update.status,
        UpdateStatus::changed);
    EXPECT_EQ(run.dir.read("squish.cfg"),
              "EchoArea A C:\\A\r\nEchoArea  X            C:\\M\\X          21:1234/5678.9\r\n");
}

}  // namespace
}  // namespace orfzelk
