/*
 * Runs the built program as a child process with redirected streams and checks how its scanner,
 * adding tool, removal tool and help screen start. Each run gets a fresh TempDir, filled before
 * the start, and in() turns it into the run's options. Exit code, standard output and standard
 * error are then compared with fixed texts; messages that hold a temporary host path are matched
 * by their start and end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/help_screen.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/vor_cfg.h"

namespace orfzelk::testing {
namespace {

using namespace std::chrono_literals;

const std::string kScannerBanner =
    "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n";
const std::string kAddBanner = "            PUTZELK v1.46 - adds echo areas by name\n";
// Must agree with the defaults of vorCfg(), since the program prints these values from that file.
const std::string kSiteLine =
    "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:240/5853 - DOS\n";
// Directories are listed as well as files. The set makes the comparison independent of the
// iterator's unspecified order; contents are not compared.
std::set<std::string> filesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        names.insert(entry.path().string());
    return names;
}

// The directory serves as working directory and as drive C:, so C:\FIDO\Msg leads to FIDO/Msg
// inside it.
ProgramOptions in(const TempDir& dir, std::string input = {}) {
    return {dir.path(), std::move(input), {{"ORFZELK_DRIVE_C", dir.path()}}, 5000ms};
}

TEST(startup_e2e_test, help_screen_on_a_pipe_waits_for_a_key_and_ends) {
    // The empty input ends without a key, which must finish the wait just as "k" does.
    for (const std::string input : {"k", ""}) {
        TempDir dir;
        const ProgramRun run = runOrfzelkBinary({"-?"}, in(dir, input));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        // No clear screen on a pipe: the help text and the newline after the key.
        EXPECT_EQ(run.out, kHelpScreen + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(startup_e2e_test, missing_vor_cfg_is_reported_on_standard_output) {
    // The first element names its type because the braced lists after it give none to deduce. With
    // -q in front, -a still leads to the scanner's banner, whereas /A alone below leads to the
    // adding tool's.
    for (const auto& arguments : {std::vector<std::string>{}, {"-q", "-a"}, {"abc"}}) {
        TempDir dir;
        const ProgramRun run = runOrfzelkBinary(arguments, in(dir));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.starts_with(kScannerBanner + "\aOpen Vor.Cfg (")) << run.out;
        EXPECT_TRUE(run.out.ends_with("Vor.Cfg) failed: No such file or directory\n\r")) << run.out;
        EXPECT_EQ(run.err, "");
    }
    TempDir dir;
    const ProgramRun run = runOrfzelkBinary({"/A"}, in(dir));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with(kAddBanner + "\aOpen Vor.Cfg (")) << run.out;
}

TEST(startup_e2e_test, removal_tool_starts_without_vor_cfg) {
    TempDir dir;
    const ProgramRun run = runOrfzelkBinary({"-x"}, in(dir));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    // No word of Vor.Cfg and no site line: the title, the empty listing and the empty choice;
    // the missing squish.cfg is named on standard error.
    EXPECT_EQ(run.out,
              "\nQZELK 1.46 - Echo Area de-reference - takes areas out of your control files\n"
              "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 0\n\n"
              "    #  EchoName  *  actual name may exceed 8 characters\n"
              "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n"
              "\nEnd of listing .. press a key \n"
              "\nType the number of each area you wish to remove.\n"
              "Press Enter on a blank line when you are finshed.\n\n"
              "\nEnd of input - Total areas defined for deletion = 0\n");
    EXPECT_EQ(run.err, "\n\rAccess Failure!\n\r");
}

TEST(startup_e2e_test, default_tool_scans_bad_sqd_and_changes_no_file) {
    TempDir dir;
    dir.write("VOR.CFG", vorCfg());
    // The length 4 keeps the two NULs, at which a plain literal would end. \x01 stands in a
    // literal of its own because the A of AREA would be read as another hex digit.
    const std::string bad = std::string("\x01\x01\0\0", 4) +
                            "\x01"
                            "AREA:FIDO.TEST" +
                            std::string(1, '\0') +
                            "\x01"
                            "area:SU.GENERAL\r" +
                            "\x01"
                            "AREA:BAD NAME\r";
    // The lower-case path must still be found as FIDO\Msg\Bad.Sqd.
    dir.write("fido/msg/bad.sqd", bad);
    auto before = filesIn(dir.path());
    before.insert(dir.file("orfzelk.lck"));  // the run lock, which stays
    const ProgramRun run = runOrfzelkBinary({}, in(dir));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string start = kScannerBanner + kSiteLine +
                              "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n"
                              "Refused area name \"BAD\\x20NAME\": not usable in the control "
                              "files.\n";
    // Output shorter than start makes substr return what there is, so the comparison fails without
    // throwing.
    EXPECT_EQ(run.out.substr(0, start.size()), start);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.read("fido/msg/bad.sqd"), bad);
    EXPECT_EQ(filesIn(dir.path()), before);
}

TEST(startup_e2e_test, missing_bad_sqd_is_reported_by_direct_output) {
    TempDir dir;
    dir.write("Vor.Cfg", vorCfg());
    // With the directory present, the file alone is missing.
    dir.makeDirectory("FIDO/Msg");
    const ProgramRun run = runOrfzelkBinary({"-"}, in(dir));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kScannerBanner + kSiteLine);
    // Unlike a missing Vor.Cfg, this failure goes to standard error.
    EXPECT_TRUE(run.err.starts_with("\n\r\aOpen C:\\FIDO\\Msg\\Bad.Sqd (")) << run.err;
    EXPECT_TRUE(run.err.ends_with(") failed: No such file or directory\n\r")) << run.err;
}

}  // namespace
}  // namespace orfzelk::testing
