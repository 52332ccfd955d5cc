/*
 * Pins the exact screen text of the echo area listing and the number of keys it waits for. Each
 * test writes a squish.cfg into an in-process run, lists it through listSquishCfg and compares the
 * captured console output with text built by the helpers here. The helpers format rows on their
 * own rather than calling the listing's code, so an error there cannot hide in the expected text.
 */
#include "main/area_listing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/echo_area_table.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

// Ends before the number, which each test appends together with the blank line.
const std::string kTop = "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = ";
const std::string kHeading =
    "    #  EchoName  *  actual name may exceed 8 characters\n"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4      Static limit\n";
const std::string kPause = "\nPress a key to continue .. \n\n";
const std::string kEnd = "\nEnd of listing .. press a key \n";

std::string areaName(int number) {
    return "AREA" + std::to_string(number);
}

// Area i has i as its limit too, so area 7 becomes EchoArea AREA7 C:\Msg\AREA7 -$m7 and a row that
// is swapped or misnumbered shows up in the comparison.
std::string squishCfgWithAreas(int count) {
    std::string config = "; areas\n";
    for (int i = 1; i <= count; ++i)
        config += "EchoArea " + areaName(i) + " C:\\Msg\\" + areaName(i) + " -$m" +
                  std::to_string(i) + "\n";
    return dos(config);
}

// A row as the operator sees it, written out by hand: mark, number in three columns, the name
// in fifteen, the limit text.
std::string row(const std::string& number, const std::string& name, const std::string& limit) {
    std::string padded = name;
    // Pads but never cuts: a name longer than 15 characters pushes the limit text to the right.
    if (padded.size() < 15)
        padded.append(15 - padded.size(), ' ');
    return "\x04 " + number + "  " + padded + "  " + limit + "\n";
}

std::string threeColumns(int number) {
    std::string text = std::to_string(number);
    // The size is compared before subtracting because it is unsigned: 7 gets two leading blanks,
    // while 1001 gets none and takes four columns.
    return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
}

// The listing as the tools show it: of the echo areas that squish.cfg holds now.
void listSquishCfg(InProcess& run) {
    listEchoAreas(run.console, readEchoAreaTable(run.files, run.console));
}

// The name shown is what follows the last backslash of the path, not the area's tag, so C:NOSLASH
// gives an empty name. The limit is shown with a capital M, as n/a when there is none, and as a
// bare -$ when no M follows.
TEST(area_listing_test, shows_total_heading_rows_and_end_message) {
    InProcess run("kk");
    run.dir.write("squish.cfg", dos("EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200\n"
                                    "EchoArea LONG C:\\Msg\\AVeryLongAreaName.Here -$m50\n"
                                    "EchoArea PLAIN C:\\Msg\\Plain\n"
                                    "EchoArea ROOT C:NOSLASH -$M9\n"
                                    "EchoArea EXACT C:\\M\\FifteenLetters -$ -0\n"));
    listSquishCfg(run);
    EXPECT_EQ(run.console.out, kTop + "5\n\n" + kHeading +
                                   "\x04   1  LOCAL            -$M200\n"
                                   "\x04   2  AVeryLongAreaName.Here  -$M50\n"
                                   "\x04   3  Plain            n/a\n"
                                   "\x04   4                   -$M9\n"
                                   "\x04   5  FifteenLetters   -$\n" +
                                   kEnd);
    EXPECT_EQ(run.console.direct, "");
    // Two keys were supplied and one is taken, so five rows bring no pause, only the wait at the
    // end.
    EXPECT_EQ(run.console.keysRead(), 1u);
}

// Pauses fall after rows 16, 31, 46 and so on, while a further row follows. With 31 areas the only
// pause is after row 16, because row 31 is the last; with 32 there is one after row 31 as well.
TEST(area_listing_test, pauses_after_row_16_and_then_every_15_rows_but_never_after_the_last) {
    const struct {
        int areas;
        std::set<int> pausesAfter;
    } cases[] = {
        {1, {}},
        {15, {}},
        {16, {}},
        {17, {16}},
        {31, {16}},
        {32, {16, 31}},
        {120, {16, 31, 46, 61, 76, 91, 106}},
        {1001, {16,  31,  46,  61,  76,  91,  106, 121, 136, 151, 166, 181, 196, 211, 226, 241, 256,
                271, 286, 301, 316, 331, 346, 361, 376, 391, 406, 421, 436, 451, 466, 481, 496, 511,
                526, 541, 556, 571, 586, 601, 616, 631, 646, 661, 676, 691, 706, 721, 736, 751, 766,
                781, 796, 811, 826, 841, 856, 871, 886, 901, 916, 931, 946, 961, 976, 991}},
    };
    for (const auto& c : cases) {
        // More keys than the longest case needs: 1001 areas take 66 pauses and the final key.
        InProcess run(std::string(200, 'k'));
        run.dir.write("squish.cfg", squishCfgWithAreas(c.areas));
        listSquishCfg(run);

        std::string expected = kTop + std::to_string(c.areas) + "\n\n" + kHeading;
        for (int i = 1; i <= c.areas; ++i) {
            // The limit is cut to four digits, which leaves every number here whole, 1001
            // included.
            expected += row(threeColumns(i), areaName(i), "-$M" + std::to_string(i).substr(0, 4));
            if (c.pausesAfter.count(i))
                expected += kPause;
        }
        expected += kEnd;
        EXPECT_EQ(run.console.out, expected) << c.areas << " areas";
        // One key for each pause and one for the end message.
        EXPECT_EQ(run.console.keysRead(), c.pausesAfter.size() + 1) << c.areas << " areas";
    }
}

// A missing squish.cfg and one without EchoArea lines give the same listing, and a NetArea line is
// not counted. They differ only in the direct console output, where the missing file is reported.
TEST(area_listing_test, no_areas_go_straight_from_heading_to_end_message) {
    for (const bool fileExists : {false, true}) {
        InProcess run("k");
        if (fileExists)
            run.dir.write("squish.cfg", dos("; nothing here\nNetArea N C:\\Msg\\N\n"));
        listSquishCfg(run);
        EXPECT_EQ(run.console.out, kTop + "0\n\n" + kHeading + kEnd);
        EXPECT_EQ(run.console.direct, fileExists ? "" : "\n\rAccess Failure!\n\r");
    }
}

}  // namespace
}  // namespace orfzelk
