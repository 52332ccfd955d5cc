// orfzelk.exe as a batch file or an operator starts it on Windows, through pipes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "orphan_point.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

namespace point = testing::point;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;

// The point on drive C:, which lives in `drive` below the test's directory.
void setUpPoint(const TempDir& dir, const std::string& drive = "cdrive") {
    dir.write("Vor.Cfg", point::vorCfg());
    // Only the message base goes below the drive directory. The four control files lie in the
    // directory the run is given, so a wrong drive mapping loses Bad.Sqd and nothing else.
    dir.write(drive + "/FIDO/Msg/Bad.Sqd", point::badSqd());
    dir.write("squish.cfg", point::kSquishCfg);
    dir.write("msged.cfg", point::kMsgedCfg);
    dir.write("mail.bat", point::kMailBat);
}

// The banner and the site line of the default tool; the scan's progress once Bad.Sqd is open.
const std::string kBanner =
    "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n\n"
    "MESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:2448/41 - DOS\n";
const std::string kAccessing = "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n";

// `drive` has to name the directory that setUpPoint filled, or the run finds no Bad.Sqd; the first
// test makes the two differ on purpose.
ProgramRun run(const TempDir& dir, const std::vector<std::string>& arguments,
               const std::string& keys, const std::string& drive = "cdrive") {
    return runOrfzelkBinary(arguments, {dir.path(), keys, {{"ORFZELK_DRIVE_C", dir.file(drive)}}});
}

TEST(windows_host_win32_test, drive_c_is_found_where_orfzelk_drive_c_says) {
    TempDir dir;
    setUpPoint(dir, "moved");
    const ProgramRun moved = run(dir, {}, "NNN", "moved");
    EXPECT_EQ(moved.out, kBanner + kAccessing + point::kSummary + point::kSquishQuestion + "N" +
                             point::kSquishDeclined + point::kMsgedQuestion + "N" +
                             point::kMsgedDeclined + point::kMailQuestion + "N\n" +
                             point::kClosingNotices);
    EXPECT_EQ(moved.err, "");
    const ProgramRun elsewhere = run(dir, {}, "NNN", "cdrive");
    EXPECT_EQ(elsewhere.out, kBanner);
    // The host path tried and the drive's mapping, between the words of the failure.
    EXPECT_TRUE(elsewhere.err.starts_with("\n\r\aOpen C:\\FIDO\\Msg\\Bad.Sqd (")) << elsewhere.err;
    EXPECT_TRUE(elsewhere.err.ends_with(") failed: No such file or directory\n\r"))
        << elsewhere.err;
}

TEST(windows_host_win32_test, toss_answer_gives_errorlevel_1_and_the_files_keep_their_names) {
    TempDir dir;
    dir.write("VOR.CFG", point::vorCfg());
    dir.write("cdrive/fido/msg/BAD.SQD", point::badSqd());
    dir.write("Squish.Cfg", point::kSquishCfg);
    dir.write("MSGED.CFG", point::kMsgedCfg);
    dir.write("Mail.Bat", point::kMailBat);
    // Both runs answer Y three times and differ only in the last key: Y ends with exit code 1, N
    // with 0. The second run starts from the files the first has updated.
    const ProgramRun toss = run(dir, {}, "YYYY");
    EXPECT_FALSE(toss.timedOut);
    EXPECT_EQ(toss.exitCode, 1) << toss.out << toss.err;
    EXPECT_EQ(dir.read("Squish.Cfg"), point::kSquishCfgUpdated);
    EXPECT_EQ(dir.read("MSGED.CFG"), point::kMsgedCfgUpdated);
    EXPECT_EQ(dir.read("Mail.Bat"), point::kMailBatWithNewAreas);
    // Windows opens a file under any spelling, so the reads above can't show that the old one
    // survived the replace; the directory entries are checked for that.
    EXPECT_TRUE(dir.holdsSpelling("Squish.Cfg"));
    EXPECT_TRUE(dir.holdsSpelling("MSGED.CFG"));
    EXPECT_TRUE(dir.holdsSpelling("Mail.Bat"));
    EXPECT_EQ(run(dir, {}, "YYYN").exitCode, 0);
}

TEST(windows_host_win32_test, line_ends_pass_the_pipes_byte_for_byte) {
    TempDir dir;
    setUpPoint(dir);
    // Typed lines end in CR LF as a Windows program sends them; what the program prints keeps
    // its bare LF and its LF CR.
    const ProgramRun add = run(dir, {"-a"}, ".echo.test\r\n\r\nyyy.");
    EXPECT_EQ(add.exitCode, 0);
    // The whole dialogue and squish.cfg, as this test's table under tests/golden/tables has
    // them; whatever the table says, the pipe adds no CR before a LF.
    testing::GoldenTable stored;
    EXPECT_TRUE(stored.matches("-a .echo.test stdout", add.out));
    EXPECT_TRUE(stored.matches("-a .echo.test squish.cfg", dir.read("squish.cfg")));
    EXPECT_EQ(add.out.find("\r\n"), std::string::npos) << "no CR added before a LF";
    TempDir empty;
    const ProgramRun noSite = run(empty, {"-l"}, "");
    EXPECT_TRUE(
        noSite.out.starts_with("           SHOWZELK v1.46 - lists the echo areas of Squish.Cfg\n"
                               "\aOpen Vor.Cfg ("))
        << noSite.out;
    EXPECT_TRUE(noSite.out.ends_with("Vor.Cfg) failed: No such file or directory\n\r"))
        << noSite.out;
}

TEST(windows_host_win32_test, read_only_or_held_files_are_refused_and_stay_as_they_were) {
    TempDir dir;
    setUpPoint(dir);
    dir.setMode("squish.cfg", 0444);  // the read-only attribute
    const ProgramRun readOnly = run(dir, {"-x"}, ".1\n\ny\r");
    dir.setMode("squish.cfg", 0644);
    EXPECT_EQ(readOnly.exitCode, 0);
    EXPECT_EQ(readOnly.err,
              "\n\r! Can't update squish.cfg: the file is read-only; squish.cfg is unchanged.\n\r");
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfg);
    EXPECT_FALSE(dir.exists("squish.bak"));

    // An editor that holds mail.bat open without sharing (the removal above took the area out
    // of mail.bat, which was writable).
    dir.write("mail.bat", point::kMailBat);
    const HANDLE editor = CreateFileA(dir.file("mail.bat").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(editor, INVALID_HANDLE_VALUE);
    dir.write("mail.bak", "older backup");
    const ProgramRun held = run(dir, {}, "NNY ");
    CloseHandle(editor);
    EXPECT_EQ(held.exitCode, 0);
    EXPECT_EQ(held.err,
              "\n\r! Can't update mail.bat: it could not be read (another program has the file "
              "open); mail.bat is unchanged.\n\r");
    EXPECT_EQ(dir.read("mail.bat"), point::kMailBat);
    EXPECT_EQ(dir.read("mail.bak"), "older backup");
}

// The sample's own toss loop runs the program from inside mail.bat: the batch interpreter holds
// the file open, letting others read and write it but not rename it. The run that adds areas
// cannot replace mail.bat, says so and what mends it; --check finds the region, and --sync
// brings it back once the interpreter has let go.
TEST(windows_host_win32_test, mail_bat_held_by_the_batch_interpreter_is_mended_by_sync) {
    TempDir dir;
    setUpPoint(dir);
    const HANDLE interpreter =
        CreateFileA(dir.file("mail.bat").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(interpreter, INVALID_HANDLE_VALUE);
    const ProgramRun yes = run(dir, {"--yes"}, "");
    const ProgramRun check = run(dir, {"--check"}, "");
    CloseHandle(interpreter);
    EXPECT_EQ(yes.exitCode, 1) << yes.out << yes.err;
    EXPECT_NE(yes.err.find("): the new content could not be written: rename failed: access is "
                           "denied; it is unchanged\r\n"),
              std::string::npos)
        << yes.err;
    EXPECT_NE(yes.err.find("orfzelk: the control files are out of step: squish.cfg and msged.cfg "
                           "were updated, mail.bat was left behind; orfzelk --sync mends them "
                           "from squish.cfg\r\n"),
              std::string::npos)
        << yes.err;
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfgUpdated);
    EXPECT_EQ(dir.read("mail.bat"), point::kMailBat);

    EXPECT_EQ(check.exitCode, 2) << check.out << check.err;
    EXPECT_EQ(check.out.rfind("region-differs\tmail.bat\t", 0), 0u) << check.out;
    EXPECT_EQ(check.out.find('\n'), check.out.size() - 1) << "one finding only: " << check.out;
    EXPECT_EQ(check.err, "orfzelk: 1 region-differs found\r\n");

    const ProgramRun sync = run(dir, {"--sync"}, "");
    EXPECT_EQ(sync.exitCode, 0) << sync.out << sync.err;
    EXPECT_EQ(sync.out,
              "region\tmail.bat\twritten anew from squish.cfg\r\nbackup\tmail.bat\tmail.bak\r\n");
    EXPECT_EQ(sync.err, "");
    EXPECT_EQ(dir.read("mail.bat"), point::kMailBatWithNewAreas);
    const ProgramRun after = run(dir, {"--check", "--quiet"}, "");
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_EQ(after.out + after.err, "");
}

}  // namespace
}  // namespace orfzelk
