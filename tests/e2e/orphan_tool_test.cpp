#include <gtest/gtest.h>

#include "orphan_point.h"
#include "support/run_program.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

namespace point = testing::point;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;

// Every run of the default tool starts with its banner, the site and the scan's progress.
const std::string kHead =
    "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n\n"
    "MESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:2448/41 - DOS\n"
    "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n";
const std::string kNothingToDo = "\n\nNOTHING TO DO! Press a key to continue .. ";
// The dialogue after the list of areas, answered N, N, N.
const std::string kAllDeclined = point::kSquishQuestion + "N" + point::kSquishDeclined +
                                 point::kMsgedQuestion + "N" + point::kMsgedDeclined +
                                 point::kMailQuestion + "N\n" + point::kClosingNotices;

// Only the content of Bad.Sqd can vary between tests; the other four files start from fixed
// constants, so a test can tell an untouched file by comparing it with the same constant
// afterwards.
void setUpPoint(const TempDir& dir, const std::string& badSqd = point::badSqd()) {
    dir.write("Vor.Cfg", point::vorCfg());
    dir.write("FIDO/Msg/Bad.Sqd", badSqd);
    dir.write("squish.cfg", point::kSquishCfg);
    dir.write("msged.cfg", point::kMsgedCfg);
    dir.write("mail.bat", point::kMailBat);
}

ProgramRun runDefaultTool(const TempDir& dir, const std::string& keys) {
    return runOrfzelkBinary({}, {dir.path(), keys, {{"ORFZELK_DRIVE_C", dir.path()}}});
}

TEST(orphan_tool_test, answer_paths_from_banner_to_exit_code) {
    for (const point::AnswerPath& path : point::answerPaths()) {
        TempDir dir;
        setUpPoint(dir);
        const ProgramRun run = runDefaultTool(dir, path.keys);
        ASSERT_FALSE(run.timedOut) << path.name;
        EXPECT_EQ(run.exitCode, path.exitCode) << path.name;
        EXPECT_EQ(run.out, kHead + path.console) << path.name;
        EXPECT_EQ(run.err, "") << path.name;
        EXPECT_EQ(dir.read("squish.cfg"), path.squishCfg) << path.name;
        EXPECT_EQ(dir.read("squish.bak"), path.squishBak) << path.name;
        EXPECT_EQ(dir.read("msged.cfg"), path.msgedCfg) << path.name;
        EXPECT_EQ(dir.read("msged.bak"), path.msgedBak) << path.name;
        EXPECT_EQ(dir.read("mail.bat"), path.mailBat) << path.name;
        EXPECT_EQ(dir.read("mail.bak"), path.mailBak) << path.name;
        EXPECT_EQ(dir.read("FIDO/Msg/Bad.Sqd"), point::badSqd()) << path.name;
    }
}

TEST(orphan_tool_test, second_run_after_the_toss_finds_the_areas_defined) {
    TempDir dir;
    setUpPoint(dir);
    const ProgramRun first = runDefaultTool(dir, "YYYY");
    EXPECT_EQ(first.exitCode, 1) << first.out << first.err;
    // The same homeless messages again: squish.cfg defines their areas now, so they are counted,
    // named in one notice and not offered; the backup tells that the last run added them, so
    // their messages wait for the next toss. There is nothing to do, and no file or backup
    // changes: mail.bak still holds the mail.bat from before the first run.
    const ProgramRun second = runDefaultTool(dir, "YYYN");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, kHead +
                              "Not offered, squish.cfg defines them already: NET.SYSOP.CHAT, "
                              "TEST.\n"
                              "The last run added them: the messages stay in Bad.Sqd until "
                              "the next toss.\n" +
                              kNothingToDo);
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfgUpdated);
    EXPECT_EQ(dir.read("squish.bak"), point::kSquishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), point::kMsgedCfgUpdated);
    EXPECT_EQ(dir.read("msged.bak"), point::kMsgedCfg);
    EXPECT_EQ(dir.read("mail.bat"), point::kMailBatWithNewAreas);
    EXPECT_EQ(dir.read("mail.bak"), point::kMailBat);
}

TEST(orphan_tool_test, no_homeless_messages_means_nothing_to_do) {
    TempDir dir;
    setUpPoint(dir, "SD no kludge here");
    const ProgramRun run = runDefaultTool(dir, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kHead + kNothingToDo);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfg);
    EXPECT_FALSE(dir.exists("squish.bak"));
    EXPECT_FALSE(dir.exists("mail.bak"));
}

TEST(orphan_tool_test, read_only_directory_leaves_every_file_byte_identical) {
    if (!testing::host::readOnlyDirectoriesExist())
        GTEST_SKIP() << "a Windows directory cannot be made read-only";
    TempDir dir;
    setUpPoint(dir);
    // The lock file of an earlier run: without it an ordinary user's run is refused at the lock.
    dir.write("orfzelk.lck", "");
    dir.setMode(".", 0555);
    const ProgramRun run = runDefaultTool(dir, "NNY ");
    dir.setMode(".", 0755);
    EXPECT_EQ(run.exitCode, 0);
    // The step names the file and leaves its progress line open; the closing notices follow.
    EXPECT_EQ(run.out, kHead + point::kSummary + point::kSquishQuestion + "N" +
                           point::kSquishDeclined + point::kMsgedQuestion + "N" +
                           point::kMsgedDeclined + point::kMailQuestion +
                           "Y\nAdding Orphan areas to your Mail.Bat" + point::kClosingNotices);
    EXPECT_EQ(run.err,
              "\n\r! Can't update mail.bat: the backup mail.bak could not be written (the "
              "directory is read-only); mail.bat is unchanged.\n\r");
    EXPECT_EQ(dir.read("mail.bat"), point::kMailBat);
    EXPECT_FALSE(dir.exists("mail.bak"));
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), point::kMsgedCfg);
}

TEST(orphan_tool_test, a_squish_base_is_read_by_its_frames_and_a_broken_one_byte_by_byte) {
    // A deleted message between two live ones, a text longer than the program's reads, and a
    // tag that ends its control information without a terminator.
    using testing::SquishBase;
    SquishBase base = testing::makeSquishBase({
        {"\x01MSGID: 2:5020/1 1\x01"
         "AREA:SU.GENERAL",
         "FROM: 2:5020/5000\r" + std::string(300000, 't') + "\r"},
        {"\x01"
         "AREA:GONE.AREA",
         "\rdeleted\r", true},
        {"\x01"
         "AREA:NET.SYSOP.CHAT\x01PID: X",
         "\rtext\r"},
    });
    const std::string sound =
        "\n2 homeless messages found in BAD.SQD\n\n"
        "* OrfZelk 1 = SU.GENERAL\n"
        "* OrfZelk 2 = NET.SYSOP.CHAT\n";
    const std::string brokenNotice = "C:\\FIDO\\Msg\\Bad.Sqd is no sound Squish base: at offset " +
                                     std::to_string(base.frames[2]) +
                                     " the frame id is 00000000, not AFAE4453. It was scanned "
                                     "byte by byte.\n"
                                     "Refused area name \"SU.GENERALFROM:\\x202:5020/5000\": not "
                                     "usable in the control files.\n";
    for (const bool broken : {false, true}) {
        if (broken)
            base.setFrameField(2, SquishBase::kId, 0);
        TempDir dir;
        setUpPoint(dir, base.bytes);
        const ProgramRun run = runDefaultTool(dir, "NNN");
        EXPECT_EQ(run.out, broken ? kHead + brokenNotice +
                                        "\n3 homeless messages found in BAD.SQD\n\n"
                                        "* OrfZelk 1 = GONE.AREA\n"
                                        "* OrfZelk 2 = NET.SYSOP.CHAT\n" +
                                        kAllDeclined
                                  : kHead + sound + kAllDeclined)
            << broken;
        EXPECT_EQ(run.err, "") << broken;
    }
}

}  // namespace
}  // namespace orfzelk
