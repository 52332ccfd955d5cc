// Every tool takes an area's message base as the word after its tag, exactly as written, and its
// limit flag as the first word after the base that starts with "-$": a base without a drive
// letter (the first colon of its line is then a link's address) and a base that holds "-$".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/startup.h"
#include "support/in_process.h"
#include "support/maintenance_region.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

// The report's warning of a removal at a point whose setting file has no areafix password.
constexpr std::string_view kNoPasswordWarning =
    "orfzelk: no areafix request was written: an AreafixPassword line in orfzelk.cfg would send "
    "one to the boss's areafix robot\n";

using testing::dos;
using testing::InProcess;

// The only colon here is in the link's address 2:246/1, so a search for the base by its drive
// colon would land on the link. The same address is the boss's, which mail.bat polls as well.
const std::string kNoDrive = "EchoArea  NODRIVE  \\FIDO\\Msg\\NODRIVE  -$m30  2:246/1\n";
// The first "-$" of this line belongs to the base A-$b. The limit flag is found only by looking
// past the whole base word, and it is -$m5.
const std::string kDollar = "EchoArea  DOLLAR   C:\\FIDO\\Msg\\A-$b  -$m5\n";
// Stays below kNoDrive and kDollar, because strings at namespace scope in one file are built in
// order of definition and this one is joined from both. LOCAL has a nine-digit limit, which the
// numbered listing cuts short, and NOFLAG has a flag that is no "-$" flag. The comment line holds
// -$m200 and must be neither listed as an area nor given a limit.
const std::string kSquishCfg =
    dos("; VOR MaxMsg -$m200\n" + kNoDrive + kDollar +
        "EchoArea  LOCAL    C:\\FIDO\\Msg\\LOCAL  -$m123456789  2:246/1\n"
        "EchoArea  NOFLAG   C:\\FIDO\\Msg\\NOFLAG  -0\n");

// Kept apart, and without dos applied, because the removal test expects dos(kMsgedLocal) to be all
// that is left of msged.cfg.
const std::string kMsgedLocal = "Squish Echo \"LOCAL\" C:\\FIDO\\Msg\\LOCAL LOCAL\n";
const std::string kMsgedCfg =
    dos("Squish Echo \"NODRIVE\" \\FIDO\\Msg\\NODRIVE NODRIVE\n"
        "Squish Echo \"DOLLAR\" C:\\FIDO\\Msg\\A-$b DOLLAR\n" +
        kMsgedLocal);

// The boss's address stands in mail.bat as well, before the region and after it.
std::string mailBatOf(const std::string& region) {
    // The region is joined in as it is, without dos, so a caller hands it over with its final line
    // ends. Only the text around it is converted here.
    return dos("@echo off\nBT POLL 2:246/1\n") + region +
           dos("\n:dos\nBT POLL 2:246/1\necho done\n");
}

// Each instance starts from the same four control files in its own directory, so one test can run
// the interactive and the unattended form side by side and hold both to the same result.
struct BasePoint : InProcess {
    // The keys are the answers an interactive run reads, in the order of its prompts. The
    // unattended runs pass none.
    explicit BasePoint(std::string keys = {}) : InProcess(std::move(keys)) {
        dir.write("Vor.Cfg", testing::vorCfg({.messageRoot = "C:\\FIDO", .bossNode = "2:246/1"}));
        dir.write("squish.cfg", kSquishCfg);
        dir.write("msged.cfg", kMsgedCfg);
        dir.write("mail.bat", mailBatOf(region()));
    }
    // The maintenance region of the four areas, as the rewrite writes it.
    static std::string region() {
        // The name lists the areas in the order of kSquishCfg, so a change to the areas there
        // needs another stored region.
        return testing::maintenanceRegion("nodrive_dollar_local_noflag");
    }

    // Gives back the exit code. What the run printed stays in console and what it wrote stays in
    // dir, for the test to look at afterwards.
    int run(const std::vector<std::string>& arguments) {
        return runOrfzelk(arguments, console, files);
    }
};

// The lines of `text` without every line that holds one of `gone`.
std::string withoutLinesHolding(const std::string& text, const std::vector<std::string>& gone) {
    // Builds expected files from whole ones. The last line of the text must end in '\n' too: each
    // search then finds one, and the loop ends when `at` reaches the size.
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        // One past the newline, so a kept line carries its own line end and the result can be
        // compared byte for byte.
        const std::size_t end = text.find('\n', at) + 1;
        const std::string line = text.substr(at, end - at);
        bool drop = false;
        // A word counts anywhere in the line and its case matters. Callers therefore pass a piece
        // of a path with its backslash, such as \NEW, and not a bare tag.
        for (const std::string& word : gone)
            drop = drop || line.find(word) != std::string::npos;
        if (!drop)
            kept += line;
        at = end;
    }
    return kept;
}

// The one key answers the prompt at the end of the listing. The numbered listing names an area by
// the last part of its base, so DOLLAR appears as A-$b, and it shows four digits of a limit at
// most: -$m123456789 becomes -$M1234. The --list form gives tag, whole base and whole limit, split
// by tabs. In both, NOFLAG has n/a, since -0 is not taken for a limit.
TEST(message_base_words_test, the_listings_show_the_base_as_written_and_its_own_flag) {
    BasePoint listed("k");
    EXPECT_EQ(listed.run({"-l"}), 0);
    const std::string& out = listed.console.out;
    EXPECT_EQ(out,
              "           SHOWZELK v1.46 - lists the echo areas of Squish.Cfg\n\n"
              "MESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:246/1 - DOS\n"
              "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 4\n\n"
              "    #  EchoName  *  actual name may exceed 8 characters\n"
              "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n"
              "\x04   1  NODRIVE          -$M30\n"
              "\x04   2  A-$b             -$M5\n"
              "\x04   3  LOCAL            -$M1234\n"
              "\x04   4  NOFLAG           n/a\n"
              "\nEnd of listing .. press a key \n");

    BasePoint unattended;
    EXPECT_EQ(unattended.run({"--list"}), 0);
    EXPECT_EQ(unattended.console.out,
              "NODRIVE\t\\FIDO\\Msg\\NODRIVE\t-$M30\n"
              "DOLLAR\tC:\\FIDO\\Msg\\A-$b\t-$M5\n"
              "LOCAL\tC:\\FIDO\\Msg\\LOCAL\t-$M123456789\n"
              "NOFLAG\tC:\\FIDO\\Msg\\NOFLAG\tn/a\n");
    EXPECT_EQ(unattended.console.direct, "");
}

// Adding one area makes the tool write the region anew for all of them, which shows how it reads
// the bases of the four that were there before.
TEST(message_base_words_test, the_region_names_each_base_as_written) {
    BasePoint point;
    // Replaces the region the constructor wrote. With that one left in place, the lines of the
    // four areas could pass the checks without having been written by this run.
    point.dir.write("mail.bat", mailBatOf(dos(":sqp\nold region\n")));
    EXPECT_EQ(point.run({"--add", "NEW"}), 1);
    const std::string mailBat = point.dir.read("mail.bat");
    // The new area is the fifth; without its five lines the region is that of the four.
    EXPECT_EQ(withoutLinesHolding(mailBat, {"\\NEW"}), mailBatOf(BasePoint::region()));
    // Compares the whole file, so the place and the wording of the new area's lines count too, as
    // do the poll lines before and after the region.
    EXPECT_EQ(mailBat, mailBatOf(testing::maintenanceRegion("nodrive_dollar_local_noflag_new")));
}

TEST(message_base_words_test, limits_go_into_the_flag_after_the_base) {
    // Only the digits after -$m differ from kSquishCfg, and only for the first two areas: 30
    // becomes 50 and 5 becomes 60. The small m, the spacing, the link's address and the -$b inside
    // the base stay as they were.
    const std::string limited =
        dos("; VOR MaxMsg -$m200\n"
            "EchoArea  NODRIVE  \\FIDO\\Msg\\NODRIVE  -$m50  2:246/1\n"
            "EchoArea  DOLLAR   C:\\FIDO\\Msg\\A-$b  -$m60\n"
            "EchoArea  LOCAL    C:\\FIDO\\Msg\\LOCAL  -$m123456789  2:246/1\n"
            "EchoArea  NOFLAG   C:\\FIDO\\Msg\\NOFLAG  -0\n");
    // The first two keys pass the introduction and the listing. Then area 1 gets 50, area 2 gets
    // 60, and the blank line ends the input. The y agrees to the update and the last key closes
    // the report.
    BasePoint interactive(
        "k"
        "k"
        "1\n50\n2\n60\n\n"
        "y"
        "k");
    EXPECT_EQ(interactive.run({"-s"}), 0);
    EXPECT_EQ(interactive.dir.read("squish.cfg"), limited);
    // Each match shows the old line and then the new one. The 5 lines scanned are the comment line
    // and the four areas.
    EXPECT_EQ(interactive.console.out,
              "           TRIMZELK v1.46 - sets the message limits of echo areas\n"
              "\n"
              "MESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:246/1 - DOS\n"
              "\n"
              "CAREFULLY! record the area number of the area(s) you wish to set a static\n"
              "message limit for. You will be asked to supply the number of the area and\n"
              "a maximum number of messages for that area.\n"
              "\n"
              "Press a key to continue .. \n"
              "TOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 4\n"
              "\n"
              "    #  EchoName  *  actual name may exceed 8 characters\n"
              "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n"
              "\x04   1  NODRIVE          -$M30\n"
              "\x04   2  A-$b             -$M5\n"
              "\x04   3  LOCAL            -$M1234\n"
              "\x04   4  NOFLAG           n/a\n"
              "\n"
              "End of listing .. press a key \n"
              "\rArea number to change maximum message limit for    - Maximum allowable number of "
              "messages for this area - \n"
              "\rArea number to change maximum message limit for    - Maximum allowable number of "
              "messages for this area - \n"
              "\rArea number to change maximum message limit for    - \n"
              "End of input - Total areas defined for change = 2\n"
              "\n"
              "Update your SQUISH.CFG? y/n y\n"
              "Sorted list:\r\xB2"
              " Searching \\FIDO\\Msg\\NODRIVE            \r\xB2"
              " Searching \\FIDO\\Msg\\NODRIVE            Matched!\n"
              "\xB0 EchoArea  NODRIVE  \\FIDO\\Msg\\NODRIVE  -$m30  2:246/1\n"
              "\xB2 EchoArea  NODRIVE  \\FIDO\\Msg\\NODRIVE  -$m50  2:246/1\n"
              "\r\xB2"
              " Searching C:\\FIDO\\Msg\\A-$b            Matched!\n"
              "\xB0 EchoArea  DOLLAR   C:\\FIDO\\Msg\\A-$b  -$m5\n"
              "\xB2 EchoArea  DOLLAR   C:\\FIDO\\Msg\\A-$b  -$m60\n"
              "\n"
              "5 lines scanned .. 2 matches found .. 2 Areas searched out of 2..\n"
              "Press any key to continue ");

    // The tags are typed in another case than squish.cfg has them, and the report gives them back
    // in the file's own spelling.
    BasePoint byTag;
    EXPECT_EQ(byTag.run({"--limit", "nodrive=50", "Dollar=60"}), 0);
    EXPECT_EQ(byTag.dir.read("squish.cfg"), limited);
    EXPECT_EQ(byTag.console.out,
              "limit\tNODRIVE\tsquish.cfg\t-$M30\t-$M50\n"
              "limit\tDOLLAR\tsquish.cfg\t-$M5\t-$M60\n"
              "backup\tsquish.cfg\tsquish.wrk\n");
    EXPECT_EQ(byTag.console.direct, "");
}

// A limit is only ever put into an existing -$ flag. NOFLAG has none, so the request is reported
// as skipped, the file stays byte for byte the same, no backup is reported and the exit code is
// still 0.
TEST(message_base_words_test, an_area_without_a_flag_is_named_by_tag_in_the_unattended_form) {
    BasePoint byTag;
    EXPECT_EQ(byTag.run({"--limit", "noflag=5"}), 0);
    EXPECT_EQ(byTag.dir.read("squish.cfg"), kSquishCfg);
    EXPECT_EQ(byTag.console.direct, "");
    EXPECT_EQ(byTag.console.out,
              "skipped\tNOFLAG\tsquish.cfg\tits line has no -$ limit flag\n"
              "unchanged\tsquish.cfg\tno limit to write\n");
}

// Were 2:246/1 taken for the base of NODRIVE, its removal would also hit the line of LOCAL and
// both poll lines in mail.bat. The expected files keep all of these.
TEST(message_base_words_test, removal_takes_the_lines_of_the_base_and_never_the_boss) {
    const std::string squishCfg =
        dos("; VOR MaxMsg -$m200\n"
            "EchoArea  LOCAL    C:\\FIDO\\Msg\\LOCAL  -$m123456789  2:246/1\n"
            "EchoArea  NOFLAG   C:\\FIDO\\Msg\\NOFLAG  -0\n");
    // The filter runs over the region alone, before the surrounding text is added, so the poll
    // lines are part of the expectation whatever the filter drops.
    const std::string mailBat = mailBatOf(
        withoutLinesHolding(BasePoint::region(), {"\\FIDO\\Msg\\NODRIVE", "\\FIDO\\Msg\\A-$b"}));

    // One key for the listing, the numbers 1 and 2, a blank line to end the input, y to proceed
    // and a last key for the closing prompt.
    BasePoint interactive(
        "k"
        "1\n2\n\n"
        "y"
        "k");
    EXPECT_EQ(interactive.run({"-x"}), 0);
    BasePoint byTag;
    EXPECT_EQ(byTag.run({"--remove", "NODRIVE", "dollar"}), 0);
    // Both forms must leave the same three files behind, though their reports differ.
    for (const BasePoint* point : {&interactive, &byTag}) {
        EXPECT_EQ(point->dir.read("squish.cfg"), squishCfg);
        EXPECT_EQ(point->dir.read("msged.cfg"), dos(kMsgedLocal));
        EXPECT_EQ(point->dir.read("mail.bat"), mailBat);
    }
    EXPECT_EQ(interactive.console.out,
              "\n"
              "QZELK 1.46 - Echo Area de-reference - takes areas out of your control files\n"
              "\n"
              "TOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 4\n"
              "\n"
              "    #  EchoName  *  actual name may exceed 8 characters\n"
              "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n"
              "\x04   1  NODRIVE          -$M30\n"
              "\x04   2  A-$b             -$M5\n"
              "\x04   3  LOCAL            -$M1234\n"
              "\x04   4  NOFLAG           n/a\n"
              "\n"
              "End of listing .. press a key \n"
              "\n"
              "Type the number of each area you wish to remove.\n"
              "Press Enter on a blank line when you are finshed.\n"
              "\n"
              "\r# Area number to remove    - \r# Area number to remove    - \r# Area number to "
              "remove    - \n"
              "End of input - Total areas defined for deletion = 2\n"
              "\n"
              "SORTING list\n"
              "\n"
              "QZELK will attempt to remove the specified areas from VOR control files\n"
              "\n"
              "* area 1 = \\FIDO\\Msg\\NODRIVE\n"
              "* area 2 = C:\\FIDO\\Msg\\A-$b\n"
              "\n"
              "Ok to proceed? y/n y\n"
              "Accessing Squish.Cfg .. Standby..\n"
              "Accessing Msged.Cfg  .. Standby..\n"
              "Accessing Mail.Bat   .. Standby..\n"
              "orfzelk.ref refuses NODRIVE, DOLLAR from now on: the network cannot bring them "
              "back.\n"
              "\n"
              "No areafix request was written: an AreafixPassword line in orfzelk.cfg would "
              "send one to the boss's areafix robot.\n"
              "\n"
              "2 Areas deleted out of the 2 specified..\n"
              "Press ENTER to continue.. \n");
    // For each control file the removals come first and its backup after them. The refusals in
    // orfzelk.ref come last. The tag typed as dollar is reported as DOLLAR.
    EXPECT_EQ(byTag.console.out,
              "removed\tNODRIVE\tsquish.cfg\t\\FIDO\\Msg\\NODRIVE\n"
              "removed\tDOLLAR\tsquish.cfg\tC:\\FIDO\\Msg\\A-$b\n"
              "backup\tsquish.cfg\tsquish.bak\n"
              "removed\tNODRIVE\tmsged.cfg\t\\FIDO\\Msg\\NODRIVE\n"
              "removed\tDOLLAR\tmsged.cfg\tC:\\FIDO\\Msg\\A-$b\n"
              "backup\tmsged.cfg\tmsged.bak\n"
              "removed\tNODRIVE\tmail.bat\t\\FIDO\\Msg\\NODRIVE\n"
              "removed\tDOLLAR\tmail.bat\tC:\\FIDO\\Msg\\A-$b\n"
              "backup\tmail.bat\tmail.bak\n"
              "refusing\tNODRIVE\torfzelk.ref\n"
              "refusing\tDOLLAR\torfzelk.ref\n");
    // The unattended form sends this warning to the direct output, apart from the tab-separated
    // report. The interactive form prints its own wording of it among the other text.
    EXPECT_EQ(byTag.console.direct, std::string(kNoPasswordWarning));
}

}  // namespace
}  // namespace orfzelk
