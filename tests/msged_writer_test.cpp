/*
 * Runs the writer of Msged.Cfg on configurations given as strings and compares the whole resulting
 * file, line ends included. The area block starts at the first Squish Echo line and goes on
 * through the Squish Echo and Fido lines that follow. New lines go to its end, and the old lines
 * of pending areas are dropped. One test follows a full configuration through file, backup, status
 * and console text, and the other puts one rule to the proof per table row. Both hand the same
 * insert function and file set to the shared test helpers.
 */
#include "writers/msged_writer.h"

#include <gtest/gtest.h>

#include "support/in_process.h"
#include "support/shown_steps.h"
#include "support/writer_run.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

testing::WriterRun runWriter(const std::string& msgedCfg, const std::vector<std::string>& pending) {
    return testing::runWriter(testing::insertMsgedAreasShown, kMsgedFiles, msgedCfg, pending);
}

// The line expected for the pending area TEST. The name is padded to 16 characters before " Echo".
// It has no line end, because each row adds the one its file uses.
const std::string kTestLine =
    "Squish Echo  \"TEST             Echo\"  C:\\MAIL\\Msg\\TEST        TEST";

// The old NET.SYSOP.CHAT line is replaced by a new one, and the new lines stand in the order of
// the pending list, before the blank line that ends the block. SYSOP.CHAT does not match
// NET.SYSOP.CHAT, as a tag counts only whole. A long name gives a directory of its first four and
// last four characters, with a dot turned into an underscore: SYSOP.CHAT gives SYSOCHAT and
// A.VERY.LONG.AREA.NAME gives A_VENAME. In the quoted name it is not cut.
TEST(msged_writer_test, adds_lines_after_first_block) {
    const std::string before =
        dos("Name \"Point Sysop\"\n"
            "Fido Netmail \"Netmail\" C:\\MAIL\\Netmail\n"
            "Squish Echo \"Fido test\" C:\\MAIL\\Msg\\FIDOTEST FIDO.TEST\n"
            "Fido Echo \"Old local\" C:\\MAIL\\Local LOCAL.OLD\n"
            "Squish Echo \"Net chat\" C:\\MAIL\\Msg\\NET_CHAT NET.SYSOP.CHAT\n"
            "\n"
            "Editor C:\\BIN\\EDIT.EXE\n");
    const testing::WriterRun run =
        runWriter(before, {"SYSOP.CHAT", "TEST", "NET.SYSOP.CHAT", "A.VERY.LONG.AREA.NAME"});
    EXPECT_EQ(run.status, UpdateStatus::changed);
    // The backup must hold the file as it was before the run, with the line that was replaced.
    EXPECT_EQ(run.backup, before);
    EXPECT_EQ(
        run.file,
        dos("Name \"Point Sysop\"\n"
            "Fido Netmail \"Netmail\" C:\\MAIL\\Netmail\n"
            "Squish Echo \"Fido test\" C:\\MAIL\\Msg\\FIDOTEST FIDO.TEST\n"
            "Fido Echo \"Old local\" C:\\MAIL\\Local LOCAL.OLD\n"
            "Squish Echo  \"SYSOP.CHAT       Echo\"  C:\\MAIL\\Msg\\SYSOCHAT  SYSOP.CHAT\n"
            "Squish Echo  \"TEST             Echo\"  C:\\MAIL\\Msg\\TEST        TEST\n"
            "Squish Echo  \"NET.SYSOP.CHAT   Echo\"  C:\\MAIL\\Msg\\NET_CHAT  NET.SYSOP.CHAT\n"
            "Squish Echo  \"A.VERY.LONG.AREA.NAME Echo\"  C:\\MAIL\\Msg\\A_VENAME  "
            "A.VERY.LONG.AREA.NAME\n"
            "\n"
            "Editor C:\\BIN\\EDIT.EXE\n"));
    EXPECT_EQ(run.out, "\nAdding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n");
    EXPECT_EQ(run.direct, "");
}

TEST(msged_writer_test, block_rules) {
    // Each row has the rule, the file before, the pending areas and the file after. Line ends are
    // spelled out because some rows are about them: the first file ends without one, so its last
    // line must get \r\n before the new line follows. An old line is dropped outside the first
    // block as well, but a new line is written only once, in the first block. Where a line has no
    // tag, the first word of its name decides: "Test area" goes and "Area test" stays. With no
    // Squish Echo line or no pending area, before and after are equal.
    const testing::BlockRuleCase cases[] = {
        {"last line in the block: the new line ends the file",
         "Squish Echo A C:\\A A\r\nFido Echo B C:\\B B",
         {"TEST"},
         "Squish Echo A C:\\A A\r\nFido Echo B C:\\B B\r\n" + kTestLine + "\r\n"},
        {"a Fido line before the first Squish echo line is an ordinary line",
         "fido echo \"Test\" C:\\T TEST\r\nSQUISH ECHO A C:\\A A\r\nx\r\n",
         {"TEST"},
         "fido echo \"Test\" C:\\T TEST\r\nSQUISH ECHO A C:\\A A\r\n" + kTestLine + "\r\nx\r\n"},
        {"another Squish area kind ends the block",
         "Squish Echo A C:\\A A\r\nSquish Local L C:\\L\r\nSquish Echo T C:\\T TEST\r\n",
         {"TEST"},
         "Squish Echo A C:\\A A\r\n" + kTestLine + "\r\nSquish Local L C:\\L\r\n"},
        {"Fido followed by a letter ends the block",
         "Squish Echo A C:\\A A\r\nFidonet Echo T C:\\T TEST\r\n",
         {"TEST"},
         "Squish Echo A C:\\A A\r\n" + kTestLine + "\r\nFidonet Echo T C:\\T TEST\r\n"},
        {"an indented area line ends the block and is never left out",
         "Squish Echo A C:\\A A\r\n Squish Echo T C:\\T TEST\r\n",
         {"TEST"},
         "Squish Echo A C:\\A A\r\n" + kTestLine + "\r\n Squish Echo T C:\\T TEST\r\n"},
        {"the old line of a pending area leaves every block, tag case ignored",
         "Squish Echo \"Test\" C:\\T test\r\nSquish Echo A C:\\A A\r\n;\r\n"
         "Squish Echo T C:\\T2 Test\r\nSquish Echo B C:\\B B\r\nEditor X\r\n",
         {"TEST"},
         "Squish Echo A C:\\A A\r\n" + kTestLine +
             "\r\n;\r\nSquish Echo B C:\\B B\r\nEditor X\r\n"},
        {"the tag is the word after the path, never a word of the name or the path",
         "Squish Echo \"TEST of it\" C:\\M\\TEST TESTS\r\nSquish Echo \"X TEST\" C:\\X X\r\n"
         "Squish Echo TEST.X C:\\TEST TEST.X\r\n",
         {"TEST"},
         "Squish Echo \"TEST of it\" C:\\M\\TEST TESTS\r\nSquish Echo \"X TEST\" C:\\X X\r\n"
         "Squish Echo TEST.X C:\\TEST TEST.X\r\n" +
             kTestLine + "\r\n"},
        {"a quote after an unquoted name opens no name",
         "Squish Echo LOCAL C:\\L LOCAL ; was \"TEST\"\r\nSquish Echo A C:\\A A \"TEST\"\r\n",
         {"TEST"},
         "Squish Echo LOCAL C:\\L LOCAL ; was \"TEST\"\r\nSquish Echo A C:\\A A \"TEST\"\r\n" +
             kTestLine + "\r\n"},
        {"without a tag the first word of the name counts",
         "Squish Echo \"Test area\" C:\\T\r\nSquish Echo \"Area test\" C:\\A\r\n"
         "Squish Echo test C:\\T2\r\n",
         {"TEST"},
         "Squish Echo \"Area test\" C:\\A\r\n" + kTestLine + "\r\n"},
        {"pending areas named like the keyword leave the other lines alone",
         "Squish Echo \"Squish Echo\" C:\\S SQ.ECHO\r\n",
         {"SQUISH", "ECHO"},
         "Squish Echo \"Squish Echo\" C:\\S SQ.ECHO\r\n"
         "Squish Echo  \"SQUISH           Echo\"  C:\\MAIL\\Msg\\SQUISH      SQUISH\r\n"
         "Squish Echo  \"ECHO             Echo\"  C:\\MAIL\\Msg\\ECHO        ECHO\r\n"},
        {"the lines this writer makes are found again",
         kTestLine + "\r\nSquish Echo A C:\\A A\r\n",
         {"TEST"},
         "Squish Echo A C:\\A A\r\n" + kTestLine + "\r\n"},
        {"new lines take the style of an LF file",
         "Squish Echo A C:\\A A\n",
         {"TEST"},
         "Squish Echo A C:\\A A\n" + kTestLine + "\n"},
        {"the same name twice gives one line",
         "Squish Echo A C:\\A A\r\n",
         {"TEST", "TEST"},
         "Squish Echo A C:\\A A\r\n" + kTestLine + "\r\n"},
        {"only Fido areas: left as it is",
         "Fido Echo A C:\\A A\r\n",
         {"TEST"},
         "Fido Echo A C:\\A A\r\n"},
        {"no pending area: left as it is",
         "Squish Echo A C:\\A A\r\n",
         {},
         "Squish Echo A C:\\A A\r\n"},
    };
    // Takes the whole array, so a further rule needs only a further row.
    testing::expectBlockRules(testing::insertMsgedAreasShown, kMsgedFiles, cases);
}

}  // namespace
}  // namespace orfzelk
