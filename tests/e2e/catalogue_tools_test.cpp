/*
 * Runs the built program with -l and -s on a small point and compares everything it prints, byte
 * for byte, with screens put together from shared constants. A test writes Vor.Cfg and, where
 * wanted, squish.cfg, feeds all the keys at once as standard input, and then checks the files left
 * behind. A changed banner, notice or listing therefore shows up in several tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/in_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::ProgramOptions;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;
using testing::vorCfg;

// One area has a static limit and the other has none, so the listing shows both a value and "n/a".
const std::string kSquishCfg =
    dos("; Squish areas\n"
        "EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200    -0\n"
        "EchoArea FIDO.TEST C:\\MAIL\\MSG\\FIDOTEST\n");

// FIDO.TEST is listed as FIDOTEST, which is the last part of its path, and the limit -$m200
// appears in capitals.
const std::string kListing =
    "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 2\n\n"
    "    #  EchoName  *  actual name may exceed 8 characters\n"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n"
    "\x04   1  LOCAL            -$M200\n"
    "\x04   2  FIDOTEST         n/a\n"
    "\nEnd of listing .. press a key \n";

const std::string kSizeNotice =
    "\nCAREFULLY! record the area number of the area(s) you wish to set a static\n"
    "message limit for. You will be asked to supply the number of the area and\n"
    "a maximum number of messages for that area.\n\nPress a key to continue .. ";

// Start-up shows the tool's banner and the site before it dispatches to the tool.
const std::string kSite = "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:250/1 - DOS\n";
// Has to stay below kSite: these strings are built at start-up in the order of their definitions.
// kSite shows 2:250/1, so each test writes that boss node into Vor.Cfg.
const std::string kShowBanner =
    "           SHOWZELK v1.46 - lists the echo areas of Squish.Cfg\n" + kSite;
const std::string kTrimBanner =
    "           TRIMZELK v1.46 - sets the message limits of echo areas\n" + kSite;

// Output comes back unaltered, CRs included, and the time limit is the default of ProgramOptions.
ProgramRun runIn(const TempDir& dir, const std::string& sw, const std::string& input) {
    ProgramOptions options;
    options.directory = dir.path();
    options.input = input;
    options.env = {{"ORFZELK_DRIVE_C", dir.path()}};
    return runOrfzelkBinary({sw}, options);
}

TEST(catalogue_tools_test, list_switch_lists_the_areas_and_ends_with_zero) {
    TempDir dir;
    dir.write("Vor.Cfg", vorCfg({.bossNode = "2:250/1"}));
    dir.write("squish.cfg", kSquishCfg);
    const ProgramRun run = runIn(dir, "-l", "k");
    EXPECT_EQ(run.out, kShowBanner + kListing);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
}

TEST(catalogue_tools_test, size_switch_sets_the_limit_of_the_chosen_area) {
    TempDir dir;
    dir.write("Vor.Cfg", vorCfg({.bossNode = "2:250/1"}));
    dir.write("squish.cfg", kSquishCfg);
    // The keys follow the screens: k leaves the notice, k leaves the listing, 1 picks LOCAL, 1000
    // is its new limit, the empty line ends the entries, y agrees to the update and the last k
    // answers the closing prompt.
    const ProgramRun run = runIn(dir, "-s", "kk1\n1000\n\nyk");
    // Starts with a CR and no line feed, so on a screen the second copy is drawn over the first;
    // the captured output holds both.
    const std::string searching = "\r\xB2 Searching C:\\MAIL\\MSG\\LOCAL            ";
    EXPECT_EQ(run.out, kTrimBanner + kSizeNotice + kListing +
                           "\rArea number to change maximum message limit for    - "
                           "Maximum allowable number of messages for this area - \n"
                           "\rArea number to change maximum message limit for    - "
                           "\nEnd of input - Total areas defined for change = 1\n"
                           "\nUpdate your SQUISH.CFG? y/n y" +
                           searching + searching +
                           "Matched!\n"
                           "\xB0 EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200    -0\n"
                           "\xB2 EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m1000   -0\n"
                           "\n3 lines scanned .. 1 match found .. 1 Area searched out of 1.."
                           "\nPress any key to continue ");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    // The longer limit uses up one of the blanks after it: six characters and four blanks become
    // seven and three, so -0 keeps its column. The other lines are unchanged.
    EXPECT_EQ(dir.read("squish.cfg"), dos("; Squish areas\n"
                                          "EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m1000   -0\n"
                                          "EchoArea FIDO.TEST C:\\MAIL\\MSG\\FIDOTEST\n"));
    // The bytes from before the update are kept in squish.wrk.
    EXPECT_EQ(dir.read("squish.wrk"), kSquishCfg);
}

// Two keys are enough here, for the notice and the empty listing: with no areas there is no prompt
// for a number. The failure goes to stderr, yet the exit code stays 0 and neither squish.cfg nor
// squish.wrk is created.
TEST(catalogue_tools_test, size_switch_without_squish_cfg_says_so_after_its_notice) {
    TempDir dir;
    dir.write("Vor.Cfg", vorCfg({.bossNode = "2:250/1"}));
    const ProgramRun run = runIn(dir, "-s", "kk");
    EXPECT_EQ(run.out,
              kTrimBanner + kSizeNotice +
                  "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 0\n\n"
                  "    #  EchoName  *  actual name may exceed 8 characters\n"
                  "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n"
                  "\nEnd of listing .. press a key \n"
                  "\nEnd of input - Total areas defined for change = 0\n");
    EXPECT_EQ(run.err, "\n\rAccess Failure!\n\r");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(dir.exists("squish.cfg"));
    EXPECT_FALSE(dir.exists("squish.wrk"));
}

}  // namespace
}  // namespace orfzelk
