// The add (-a) and removal (-x) tools through the real program.

#include <gtest/gtest.h>

#include <string>

#include "support/in_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_assertions.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;
using testing::vorCfg;

// LOCAL is the beginning of LOCAL2, so a removal that matched by prefix would take out both areas.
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

// GoogleTest makes a new fixture object for each test, so each starts in a fresh directory with
// the same three control files. No Vor.Cfg is written here: the tests that add areas bring their
// own, and removal has to work without it.
class manual_tools_test : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("squish.cfg", kSquishCfg);
        dir.write("msged.cfg", kMsgedCfg);
        dir.write("mail.bat", kMailBat);
    }
    ProgramRun orfzelk(const std::string& argument, const std::string& input) {
        // The directory serves both as the place the program runs in and as drive C: of the
        // configured paths.
        ProgramRun run =
            runOrfzelkBinary({argument}, {dir.path(), input, {{"ORFZELK_DRIVE_C", dir.path()}}});
        EXPECT_FALSE(run.timedOut);
        return run;
    }

    TempDir dir;
};

// The tools run behind the start-up and the area listing; every input below starts with the key
// that ends the listing.
#define ASSERT_THE_LISTING_SHOWS(run)                                          \
    ASSERT_TRUE(testing::holds((run).out, "\nEnd of listing .. press a key ")) \
        << (run).out << (run).err

TEST_F(manual_tools_test, remove_takes_an_area_out_of_all_three_files) {
    // The dot leaves the listing, 1 picks the first row, the empty line ends the numbers, y
    // confirms and the CR answers the closing prompt.
    const ProgramRun run = orfzelk("-x", ".1\n\ny\r");
    // The check is a macro because a fatal assertion returns just from the function it stands in;
    // in a helper function it would not stop the test.
    ASSERT_THE_LISTING_SHOWS(run);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(testing::holds(run.out, "QZELK 1.46 - Echo Area de-reference")) << run.out;
    EXPECT_TRUE(testing::holds(run.out, "* area 1 = C:\\MAIL\\Msg\\LOCAL\n")) << run.out;
    EXPECT_TRUE(
        run.out.ends_with("\n1 Area deleted out of the 1 specified..\n"
                          "Press ENTER to continue.. \n"))
        << run.out;
    EXPECT_EQ(dir.read("squish.cfg"), dos("; Squish configuration\n"
                                          "EchoArea LOCAL2 C:\\MAIL\\Msg\\LOCAL2 -$m200 9:99/99\n"
                                          "; VOR MaxMsg -$m200\n"));
    EXPECT_EQ(dir.read("msged.cfg"),
              dos("Squish Echo \"LOCAL2 Echo\" C:\\MAIL\\Msg\\LOCAL2 LOCAL2\n"));
    EXPECT_EQ(dir.read("mail.bat"), dos("@echo off\n:sqp\nSQPack  C:\\MAIL\\Msg\\LOCAL2\n:dos\n"));
    // Each backup must equal the complete text from before the removal, so that the area can be
    // brought back.
    EXPECT_EQ(dir.read("squish.bak"), kSquishCfg);
    EXPECT_EQ(dir.read("msged.bak"), kMsgedCfg);
    EXPECT_EQ(dir.read("mail.bak"), kMailBat);
}

TEST_F(manual_tools_test, remove_declined_or_ended_input_changes_nothing) {
    // N at the confirmation; the end of input at the number prompt.
    for (const char* input : {".2\n\nn\r", ""}) {
        // Both inputs run in the same directory, so the second run also finds it as the first one
        // left it.
        const ProgramRun run = orfzelk("-x", input);
        ASSERT_THE_LISTING_SHOWS(run);
        EXPECT_EQ(run.exitCode, 0) << input;
        EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
        EXPECT_EQ(dir.read("msged.cfg"), kMsgedCfg);
        EXPECT_EQ(dir.read("mail.bat"), kMailBat);
        // A backup is made on the way to replacing a file, so its absence shows that no update got
        // that far.
        for (const char* backup : {"squish.bak", "msged.bak", "mail.bak"})
            EXPECT_FALSE(dir.exists(backup)) << backup;
    }
}

TEST_F(manual_tools_test, add_puts_a_typed_area_into_all_three_files) {
    // The new lines take the root C:\MAIL of their message path and the address 9:99/99 from here.
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    // After the name, the empty line ends the input, one y accepts each of the three files and the
    // dot answers the last prompt.
    const ProgramRun run = orfzelk("-a", ".echo.test\n\nyyy.");
    ASSERT_THE_LISTING_SHOWS(run);
    EXPECT_EQ(run.exitCode, 0);
    // The second prompt shows that the first name was accepted; the empty line answers it.
    EXPECT_TRUE(testing::holds(run.out, "+ New Area #1 _ + New Area #2 _ ")) << run.out;
    EXPECT_TRUE(run.out.ends_with("\nPress a key to continue ... ")) << run.out;
    // The name typed in lower case is stored in upper case, and its base drops the dot to become
    // ECHOTEST.
    EXPECT_TRUE(
        testing::holds(dir.read("squish.cfg"),
                       "EchoArea  ECHO.TEST    C:\\MAIL\\Msg\\ECHOTEST  -$m200    9:99/99\r\n"))
        << dir.read("squish.cfg");
    EXPECT_TRUE(testing::holds(
        dir.read("msged.cfg"),
        "Squish Echo  \"ECHO.TEST        Echo\"  C:\\MAIL\\Msg\\ECHOTEST   ECHO.TEST\r\n"))
        << dir.read("msged.cfg");
    // The old region had no PAUSE line, so this also shows that the region is written anew, with
    // the added area after those already in squish.cfg.
    EXPECT_TRUE(testing::holds(dir.read("mail.bat"),
                               "SQPack  C:\\MAIL\\Msg\\LOCAL2\r\n"
                               "SQPack  C:\\MAIL\\Msg\\ECHOTEST\r\nPAUSE\r\n"))
        << dir.read("mail.bat");
}

TEST_F(manual_tools_test, add_refuses_an_unsafe_name_and_stops_on_an_empty_line) {
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    const ProgramRun run = orfzelk("-a", ".a&b\n\n.");
    ASSERT_THE_LISTING_SHOWS(run);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(testing::holds(run.out, "+ New Area #1 _ \a= a&b = can't be an area name:\n"))
        << run.out;
    // The prompt still says #1 after the refusal, since a refused name does not count. The empty
    // line then leaves no area at all, and the tool stops without asking about the files.
    EXPECT_TRUE(
        run.out.ends_with("+ New Area #1 _ \nNo Message area defined .. Input aborted .. Press a "
                          "key to continue \n\n"))
        << run.out;
    EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), kMsgedCfg);
    EXPECT_EQ(dir.read("mail.bat"), kMailBat);
}

TEST_F(manual_tools_test, a_huge_typed_line_is_cut_and_its_refusal_stays_short) {
    // A pasted 20 MB line, then a name that is taken, then the empty line that ends the names.
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    // The braces make the shift work in size_t; the result is 20,971,520 characters.
    const std::size_t huge = std::size_t{20} << 20;
    // The typed "local" is in lower case and must still be recognised as the LOCAL of squish.cfg.
    const ProgramRun run = orfzelk("-a", "." + std::string(huge, 'x') + "\r\nlocal\r\n\r\n.");
    ASSERT_THE_LISTING_SHOWS(run);
    EXPECT_EQ(run.exitCode, 0);
    // Two limits apply in turn: the line is cut to 4096 characters, and the refusal quotes 60 of
    // those and three dots. On failure only the start of the output is printed, to keep the report
    // readable.
    EXPECT_NE(run.out.find("+ New Area #1 _ "
                           "\a! The line is longer than 4096 characters: the rest of it is left "
                           "out.\n"
                           "\a= " +
                           std::string(60, 'x') + "... = can't be an area name:\n"),
              std::string::npos)
        << run.out.substr(0, 4096);
    // The next prompt must read "local", which shows that the rest of the long line was skipped
    // and not taken for further names.
    EXPECT_NE(run.out.find("+ New Area #1 _ \a= local = is an area of Squish.Cfg already!\n"
                           "+ New Area #1 _ \nNo Message area defined"),
              std::string::npos)
        << run.out.substr(0, 4096);
    // The whole session, listing included, has to fit here; an echo of even the cut line in both
    // messages would break the bound.
    EXPECT_LT(run.out.size(), std::size_t{8192});
    EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
}

TEST_F(manual_tools_test, a_colliding_area_gets_a_base_of_its_own_and_leaves_by_its_row) {
    // FIDO.EVIL.SYSOP shortens to FIDOYSOP, the base of FIDO.SYSOP. It is added with a base of
    // its own, and removing it later leaves every line of FIDO.SYSOP.
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    // Replaces the text from SetUp, so that FIDO.SYSOP is the one area and the base FIDOYSOP is
    // taken.
    const std::string squishCfg =
        dos("; VOR MaxMsg -$m200\n"
            "EchoArea FIDO.SYSOP C:\\MAIL\\Msg\\FIDOYSOP -$m200 9:99/99\n");
    dir.write("squish.cfg", squishCfg);
    dir.write("msged.cfg", dos("Squish Echo \"FIDO.SYSOP\" C:\\MAIL\\Msg\\FIDOYSOP FIDO.SYSOP\n"));
    dir.write("mail.bat", dos(":sqp\nSQPack  C:\\MAIL\\Msg\\FIDOYSOP\n:dos\n"));
    const std::string msgedCfg = dir.read("msged.cfg");

    const ProgramRun add = orfzelk("-a", ".fido.evil.sysop\n\nyyy.");
    ASSERT_THE_LISTING_SHOWS(add);
    // The base is made of the first four and last four characters here, FIDO and YSOP for both
    // tags. Since that base is in use, its last character gives way to a digit, which keeps the
    // name at eight characters: FIDOYSO1.
    EXPECT_TRUE(
        testing::holds(add.out,
                       "Area FIDO.EVIL.SYSOP gets the message base C:\\MAIL\\Msg\\FIDOYSO1: "
                       "C:\\MAIL\\Msg\\FIDOYSOP is in use.\n"))
        << add.out;
    // The expected text is the old one plus a single line, so the existing entry must not be moved
    // or reformatted.
    EXPECT_EQ(dir.read("squish.cfg"),
              squishCfg + dos("EchoArea  FIDO.EVIL.SYSOP  C:\\MAIL\\Msg\\FIDOYSO1  -$m200    "
                              "9:99/99\n"));
    EXPECT_EQ(dir.read("msged.cfg"),
              msgedCfg + dos("Squish Echo  \"FIDO.EVIL.SYSOP  Echo\"  C:\\MAIL\\Msg\\FIDOYSO1  "
                             "FIDO.EVIL.SYSOP\n"));
    const std::string mailBat = dir.read("mail.bat");
    EXPECT_TRUE(testing::holds(
        mailBat, "SQPack  C:\\MAIL\\Msg\\FIDOYSOP\r\nSQPack  C:\\MAIL\\Msg\\FIDOYSO1\r\n"))
        << mailBat;

    // Row 2 is the area just added. Its row identifies it, not the shortened name it would share
    // with FIDO.SYSOP.
    const ProgramRun remove = orfzelk("-x", ".2\n\ny\r");
    ASSERT_THE_LISTING_SHOWS(remove);
    EXPECT_EQ(remove.exitCode, 0);
    // Adding and then removing an area must bring squish.cfg and msged.cfg back to the same bytes.
    EXPECT_EQ(dir.read("squish.cfg"), squishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), msgedCfg);
    // mail.bat is searched for single lines instead of being compared whole, because its region
    // was regenerated and now has commands, such as SQInfo, that the first text lacked.
    EXPECT_TRUE(testing::lacks(dir.read("mail.bat"), "FIDOYSO1")) << dir.read("mail.bat");
    EXPECT_TRUE(testing::holds(dir.read("mail.bat"), "SQPack  C:\\MAIL\\Msg\\FIDOYSOP\r\n"));
    EXPECT_TRUE(testing::holds(dir.read("mail.bat"), "SQInfo C:\\MAIL\\Msg\\FIDOYSOP -q\r\n"));
}

}  // namespace
}  // namespace orfzelk
