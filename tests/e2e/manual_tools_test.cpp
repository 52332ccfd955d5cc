// The add (-a) and removal (-x) tools through the real program.

#include <gtest/gtest.h>

#include <string>

#include "support/in_process.h"
#include "support/maintenance_region.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;
using testing::vorCfg;

// LOCAL is a prefix of LOCAL2 in both tag and path. A removal that matched by prefix would take
// both lines, and the removal test, which expects LOCAL2 to stay, would fail.
const std::string kSquishCfg =
    dos("; Squish configuration\n"
        "EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
        "EchoArea LOCAL2 C:\\MAIL\\Msg\\LOCAL2 -$m200 9:99/99\n"
        "; VOR MaxMsg -$m200\n");
const std::string kMsgedCfg =
    dos("Squish Echo \"LOCAL Echo\" C:\\MAIL\\Msg\\LOCAL LOCAL\n"
        "Squish Echo \"LOCAL2 Echo\" C:\\MAIL\\Msg\\LOCAL2 LOCAL2\n");
const std::string kMailBat =
    dos("@echo off\n"
        ":sqp\n"
        "SQPack  C:\\MAIL\\Msg\\LOCAL\n"
        "SQPack  C:\\MAIL\\Msg\\LOCAL2\n"
        ":dos\n");

// googletest builds a new fixture object for every test, so each test starts with its own
// directory and the three files above. Runs inside one test share that directory, so a second run
// sees what the first one left.
class manual_tools_test : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("squish.cfg", kSquishCfg);
        dir.write("msged.cfg", kMsgedCfg);
        dir.write("mail.bat", kMailBat);
    }
    // Runs the program with one argument and the given keystrokes. The temporary directory also
    // stands in for drive C through the environment. A timeout is only an EXPECT, so the run is
    // still returned and the caller's comparison shows how far the output got.
    ProgramRun orfzelk(const std::string& argument, const std::string& input) {
        ProgramRun run =
            runOrfzelkBinary({argument}, {dir.path(), input, {{"ORFZELK_DRIVE_C", dir.path()}}});
        EXPECT_FALSE(run.timedOut);
        return run;
    }

    TempDir dir;
};

// The tools run behind the start-up and the area listing; every input below starts with the key
// that ends the listing.
std::string listing(int count, const std::string& rows) {
    // The count and the rows are passed separately and not checked against each other, so a caller
    // must keep them in step. Rows show the last part of the message path, not the tag: FIDO.SYSOP
    // with base FIDOYSOP is listed as FIDOYSOP.
    return "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = " + std::to_string(count) +
           "\n\n    #  EchoName  *  actual name may exceed 8 characters\n" +
           std::string(15, '\xC4') + "      Static limit\n" + rows +
           "\nEnd of listing .. press a key \n";
}
const std::string kTwoAreas = listing(2,
                                      "\x04   1  LOCAL            -$M200\n"
                                      "\x04   2  LOCAL2           -$M200\n");
const std::string kRemovalStart =
    "\nQZELK 1.46 - Echo Area de-reference - takes areas out of your control files\n";
const std::string kRemovalPrompt =
    "\nType the number of each area you wish to remove.\n"
    "Press Enter on a blank line when you are finshed.\n\n";
// Printed once for each line the tool tries to read, also when the input has already ended. The
// leading carriage return puts each new prompt over the old one.
const std::string kNumber = "\r# Area number to remove    - ";
// Expects two number prompts: one takes the number, the next takes the blank line that ends the
// list. The "area 1" is the position among the chosen areas, not the row in the listing, so
// choosing row 2 alone still prints "area 1".
std::string removalOf(const std::string& base, const std::string& answer) {
    return kNumber + kNumber +
           "\nEnd of input - Total areas defined for deletion = 1\n"
           "\nQZELK will attempt to remove the specified area from VOR control files\n"
           "\n* area 1 = " +
           base + "\n\nOk to proceed? y/n " + answer;
}
// The removal of one area, which the refuse file then refuses.
std::string removed(const std::string& tag) {
    // Takes the tag, while removalOf takes the path of the message base. The two can differ, as
    // with FIDO.EVIL.SYSOP and FIDOYSO1 below.
    return "\nAccessing Squish.Cfg .. Standby..\n"
           "Accessing Msged.Cfg  .. Standby..\n"
           "Accessing Mail.Bat   .. Standby..\n"
           "orfzelk.ref refuses " +
           tag +
           " from now on: the network cannot bring it back.\n"
           "\nNo areafix request was written: an AreafixPassword line in orfzelk.cfg would send "
           "one to the boss's areafix robot.\n"
           "\n1 Area deleted out of the 1 specified..\n"
           "Press ENTER to continue.. \n";
}
// Holds only for tests that write a Vor.Cfg with message root C:\MAIL and boss node 9:99/99; the
// tool shows the root with \Msg added.
const std::string kAddStart =
    "            PUTZELK v1.46 - adds echo areas by name\n"
    "\nMESSAGE PATH = C:\\MAIL\\Msg - BOSSNODE ADDRESS = 9:99/99 - DOS\n";
const std::string kAddPrompt =
    "\nCarefully enter the exact area name you wish to istall into your setup.\n"
    "Press ENTER on an empty line when you are finished:\n\n";
// The dialogue when all three questions get a "y". The files are asked about in a fixed order, and
// the closing prompt takes one more key, which is why the inputs end in "yyy.".
const std::string kAllUpdated =
    "\nUpdate SQUISH.CFG? y/n y\n"
    "\nMessage Base limiter = -$m200\n"
    "\nAdding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!\n"
    "\nUpdate MSGED.CFG? y/n y\n"
    "Adding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n"
    "\nUpdate MAIL.BAT? y/n y\n"
    "Adding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n"
    "\nPress a key to continue ... ";
// Begins in the middle of a line: the caller puts the bell, "= " and the refused name in front of
// it.
const std::string kNotAName =
    " = can't be an area name:\n"
    "  1-39 ASCII characters, no blanks, none of \"*+,/:;<=>?[\\]|&%^, not only dots,\n"
    "  no \"-\" first, no \"-$\", no DOS device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,\n"
    "  CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$).\n";
// The prompt still says #1 because a refused name does not advance the counter. An empty line here
// ends the tool before any question about updating a file.
const std::string kNoArea =
    "+ New Area #1 _ \nNo Message area defined .. Input aborted .. Press a key to continue \n\n";

TEST_F(manual_tools_test, remove_takes_an_area_out_of_all_three_files) {
    // The input in order: "." ends the listing, "1" picks LOCAL, the blank line ends the list, "y"
    // confirms and the carriage return answers the last prompt.
    const ProgramRun run = orfzelk("-x", ".1\n\ny\r");
    ASSERT_EQ(run.out, kRemovalStart + kTwoAreas + kRemovalPrompt +
                           removalOf("C:\\MAIL\\Msg\\LOCAL", "y") + removed("LOCAL"))
        << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(dir.read("squish.cfg"), dos("; Squish configuration\n"
                                          "EchoArea LOCAL2 C:\\MAIL\\Msg\\LOCAL2 -$m200 9:99/99\n"
                                          "; VOR MaxMsg -$m200\n"));
    EXPECT_EQ(dir.read("msged.cfg"),
              dos("Squish Echo \"LOCAL2 Echo\" C:\\MAIL\\Msg\\LOCAL2 LOCAL2\n"));
    // Removal only drops the SQPack line here; the :sqp block keeps its plain form, whereas adding
    // an area replaces it with a maintenance region.
    EXPECT_EQ(dir.read("mail.bat"), dos("@echo off\n:sqp\nSQPack  C:\\MAIL\\Msg\\LOCAL2\n:dos\n"));
    EXPECT_EQ(dir.read("squish.bak"), kSquishCfg);
    EXPECT_EQ(dir.read("msged.bak"), kMsgedCfg);
    EXPECT_EQ(dir.read("mail.bak"), kMailBat);
}

TEST_F(manual_tools_test, remove_declined_or_ended_input_changes_nothing) {
    // N at the confirmation; the end of input at the number prompt.
    const struct {
        const char* input;
        std::string afterPrompt;
    } cases[] = {
        {".2\n\nn\r",
         removalOf("C:\\MAIL\\Msg\\LOCAL2", "n") + "\nAborting.. press a key to continue "},
        {"", kNumber + "\nEnd of input - Total areas defined for deletion = 0\n"},
    };
    // Both cases run in the same directory. That works only because each must leave the files as
    // it found them.
    for (const auto& [input, afterPrompt] : cases) {
        const ProgramRun run = orfzelk("-x", input);
        ASSERT_EQ(run.out, kRemovalStart + kTwoAreas + kRemovalPrompt + afterPrompt)
            << input << run.err;
        EXPECT_EQ(run.err, "") << input;
        EXPECT_EQ(run.exitCode, 0) << input;
        EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
        EXPECT_EQ(dir.read("msged.cfg"), kMsgedCfg);
        EXPECT_EQ(dir.read("mail.bat"), kMailBat);
        // A backup would show that the tool had begun to replace files before it had a confirmed
        // area.
        for (const char* backup : {"squish.bak", "msged.bak", "mail.bak"})
            EXPECT_FALSE(dir.exists(backup)) << backup;
    }
}

TEST_F(manual_tools_test, add_puts_a_typed_area_into_all_three_files) {
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    // The name is typed in lower case and written in upper case. After the empty line the three
    // "y" answers need no line ends, and the last "." is the closing key press.
    const ProgramRun run = orfzelk("-a", ".echo.test\n\nyyy.");
    ASSERT_EQ(run.out,
              kAddStart + kTwoAreas + kAddPrompt + "+ New Area #1 _ + New Area #2 _ " + kAllUpdated)
        << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    // The new line goes after the last EchoArea line and before the trailing comment. The base is
    // the tag without its dot: ECHO.TEST gives ECHOTEST, exactly 8 characters.
    EXPECT_EQ(dir.read("squish.cfg"),
              dos("; Squish configuration\n"
                  "EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
                  "EchoArea LOCAL2 C:\\MAIL\\Msg\\LOCAL2 -$m200 9:99/99\n"
                  "EchoArea  ECHO.TEST    C:\\MAIL\\Msg\\ECHOTEST  -$m200    9:99/99\n"
                  "; VOR MaxMsg -$m200\n"));
    EXPECT_EQ(dir.read("msged.cfg"),
              kMsgedCfg + dos("Squish Echo  \"ECHO.TEST        Echo\"  C:\\MAIL\\Msg\\ECHOTEST   "
                              "ECHO.TEST\n"));
    // The region replaces everything from :sqp up to :dos and covers the two old bases as well as
    // the new one; the lines around it stay.
    EXPECT_EQ(dir.read("mail.bat"), "@echo off\r\n" +
                                        testing::maintenanceRegion("mail_local_local2_echotest") +
                                        "\r\n:dos\r\n");
}

TEST_F(manual_tools_test, add_refuses_an_unsafe_name_and_stops_on_an_empty_line) {
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    const ProgramRun run = orfzelk("-a", ".a&b\n\n.");
    ASSERT_EQ(run.out,
              kAddStart + kTwoAreas + kAddPrompt + "+ New Area #1 _ \a= a&b" + kNotAName + kNoArea)
        << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), kMsgedCfg);
    EXPECT_EQ(dir.read("mail.bat"), kMailBat);
}

TEST_F(manual_tools_test, a_huge_typed_line_is_cut_and_its_refusal_stays_short) {
    // A pasted 20 MB line, then a name that is taken, then the empty line that ends the names.
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    const std::size_t huge = std::size_t{20} << 20;
    const ProgramRun run = orfzelk("-a", "." + std::string(huge, 'x') + "\r\nlocal\r\n\r\n.");
    // Comparing only the first 8192 characters keeps a failure message readable if the program
    // echoes the 20 MB line. The size check below proves that nothing was cut from the comparison.
    // The rest of the long line must not be read as another name, and "local" must match LOCAL
    // despite its case.
    ASSERT_EQ(run.out.substr(0, 8192),
              kAddStart + kTwoAreas + kAddPrompt +
                  "+ New Area #1 _ "
                  "\a! The line is longer than 4096 characters: the rest of it is left out.\n"
                  "\a= " +
                  std::string(60, 'x') + "..." + kNotAName +
                  "+ New Area #1 _ \a= local = is an area of Squish.Cfg already!\n" + kNoArea)
        << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.out.size(), std::size_t{8192});
    EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
}

TEST_F(manual_tools_test, a_colliding_area_gets_a_base_of_its_own_and_leaves_by_its_row) {
    // FIDO.EVIL.SYSOP shortens to FIDOYSOP, the base of FIDO.SYSOP. It is added with a base of
    // its own, and removing it later leaves every line of FIDO.SYSOP.
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    const std::string squishCfg =
        dos("; VOR MaxMsg -$m200\n"
            "EchoArea FIDO.SYSOP C:\\MAIL\\Msg\\FIDOYSOP -$m200 9:99/99\n");
    // Replaces the fixture's files with a point that has one area. FIDO.SYSOP without its dot has
    // 9 characters, so its base keeps the first four and the last four: FIDO and YSOP.
    dir.write("squish.cfg", squishCfg);
    dir.write("msged.cfg", dos("Squish Echo \"FIDO.SYSOP\" C:\\MAIL\\Msg\\FIDOYSOP FIDO.SYSOP\n"));
    dir.write("mail.bat", dos(":sqp\nSQPack  C:\\MAIL\\Msg\\FIDOYSOP\n:dos\n"));
    const std::string msgedCfg = dir.read("msged.cfg");

    const ProgramRun add = orfzelk("-a", ".fido.evil.sysop\n\nyyy.");
    // The taken base gets a digit in place of its last character, FIDOYSOP to FIDOYSO1, which
    // keeps it at 8 characters.
    ASSERT_EQ(add.out, kAddStart + listing(1, "\x04   1  FIDOYSOP         -$M200\n") + kAddPrompt +
                           "+ New Area #1 _ + New Area #2 _ "
                           "Area FIDO.EVIL.SYSOP gets the message base C:\\MAIL\\Msg\\FIDOYSO1: "
                           "C:\\MAIL\\Msg\\FIDOYSOP is in use.\n" +
                           kAllUpdated)
        << add.err;
    EXPECT_EQ(add.err, "");
    EXPECT_EQ(add.exitCode, 0);
    EXPECT_EQ(dir.read("squish.cfg"),
              squishCfg + dos("EchoArea  FIDO.EVIL.SYSOP  C:\\MAIL\\Msg\\FIDOYSO1  -$m200    "
                              "9:99/99\n"));
    EXPECT_EQ(dir.read("msged.cfg"),
              msgedCfg + dos("Squish Echo  \"FIDO.EVIL.SYSOP  Echo\"  C:\\MAIL\\Msg\\FIDOYSO1  "
                             "FIDO.EVIL.SYSOP\n"));
    EXPECT_EQ(dir.read("mail.bat"),
              testing::maintenanceRegion("mail_fidoysop_fidoyso1") + "\r\n:dos\r\n");

    // Works on the files the add run left, so it must come second. Row 2 is the area just added.
    const ProgramRun remove = orfzelk("-x", ".2\n\ny\r");
    ASSERT_EQ(remove.out, kRemovalStart +
                              listing(2,
                                      "\x04   1  FIDOYSOP         -$M200\n"
                                      "\x04   2  FIDOYSO1         -$M200\n") +
                              kRemovalPrompt + removalOf("C:\\MAIL\\Msg\\FIDOYSO1", "y") +
                              removed("FIDO.EVIL.SYSOP"))
        << remove.err;
    EXPECT_EQ(remove.err, "");
    EXPECT_EQ(remove.exitCode, 0);
    EXPECT_EQ(dir.read("squish.cfg"), squishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), msgedCfg);
    // The first two files return to their contents before the add, but mail.bat does not: it keeps
    // the region form, now for the remaining base only.
    EXPECT_EQ(dir.read("mail.bat"), testing::maintenanceRegion("mail_fidoysop") + "\r\n:dos\r\n");
}

}  // namespace
}  // namespace orfzelk
