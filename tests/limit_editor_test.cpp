/*
 * Runs the message limit dialogue over an in-memory squish.cfg with scripted keys, and compares
 * the whole screen text, the resulting file and the list of files written. The usual path is:
 * write the config, read the area table from it, then let editMessageLimits take area numbers and
 * limits, ask for a yes, and rewrite the chosen lines. The table has to be read before the editor
 * runs, because the numbers typed are rows of that table; two tests change the file in between to
 * check that case. Expected screens are put together from the prompt constants and small helpers
 * below.
 */
#include "catalogue/limit_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "main/limit_dialogue.h"
#include "support/in_process.h"
#include "support/memory_point.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InMemory;
using Names = std::vector<std::string>;

// The prompt starts with a bare CR, so it is drawn over the current row; the limit prompt has
// none.
const std::string kAreaPrompt = "\rArea number to change maximum message limit for    - ";
const std::string kLimitPrompt = "Maximum allowable number of messages for this area - ";
const std::string kConfirm = "\nUpdate your SQUISH.CFG? y/n ";
const std::string kCannotAccess =
    "\nCannot access configuration file aborting process .. Press a key ";

// The upper bound is the number of areas listed, not the number of lines in the file. The text
// begins with a bell.
std::string outOfRange(int areas) {
    return "\aNumber out of range ..  1 - " + std::to_string(areas) + " only!\n";
}
// The count is of distinct areas chosen, so an area typed twice adds one to it.
std::string endOfInput(int entries) {
    return "\nEnd of input - Total areas defined for change = " + std::to_string(entries) + "\n";
}
// It begins with CR and ends without LF, so one search overwrites the last on the same row. The
// blank after \xB2 and \xB0 in these texts also ends the hex escape: a letter such as E straight
// after it would be read as another hex digit.
std::string searching(const std::string& path) {
    return "\r\xB2 Searching " + path + "            ";
}

const std::string kThreeAreas =
    dos("; Squish areas\n"
        "EchoArea ONE   C:\\Msg\\One   -$m200    -0\n"
        "EchoArea TWO   C:\\Msg\\Two   -$m300    -0\n"
        "EchoArea THREE C:\\Msg\\Three -$m400    -0\n");

// The echo areas of squish.cfg as the listing reads them.
EchoAreaTable listedTable(InMemory& run) {
    // EXPECT lets the function go on after a failed read, so value_or supplies an empty table
    // instead of reading an empty optional.
    const EchoAreaRead read = readEchoAreaTable(run.files);
    EXPECT_TRUE(read.table);
    return read.table.value_or(EchoAreaTable{});
}

// Fills the table from `config` as the listing does, then runs the editor.
LimitOutcome runEditor(InMemory& run, const std::string& config) {
    // The config must be in place before listedTable runs, or the rows would not belong to the
    // file that is edited.
    run.dir.write("squish.cfg", config);
    return editMessageLimits(run.console, run.files, listedTable(run));
}

TEST(limit_editor_test, one_entry_rewrites_its_line_and_reports_in_the_singular) {
    InMemory run("2\n1000\n\nyk");
    EXPECT_EQ(runEditor(run, kThreeAreas).exitCode, 0);
    EXPECT_EQ(run.console.out,
              kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + endOfInput(1) + kConfirm + "y" +
                  searching("C:\\Msg\\Two") + searching("C:\\Msg\\Two") +
                  searching("C:\\Msg\\Two") +
                  "Matched!\n"
                  "\xB0 EchoArea TWO   C:\\Msg\\Two   -$m300    -0\n"
                  "\xB2 EchoArea TWO   C:\\Msg\\Two   -$m1000   -0\n"
                  "\n4 lines scanned .. 1 match found .. 1 Area searched out of 1.."
                  "\nPress any key to continue ");
    EXPECT_EQ(run.dir.read("squish.cfg"), dos("; Squish areas\n"
                                              "EchoArea ONE   C:\\Msg\\One   -$m200    -0\n"
                                              "EchoArea TWO   C:\\Msg\\Two   -$m1000   -0\n"
                                              "EchoArea THREE C:\\Msg\\Three -$m400    -0\n"));
    // The backup holds the bytes from before the change.
    EXPECT_EQ(run.dir.read("squish.wrk"), kThreeAreas);
    // The backup first, then squish.cfg, and nothing else.
    EXPECT_EQ(run.memory.written(), (Names{"squish.wrk", "squish.cfg"}));
    EXPECT_EQ(run.console.direct, "");
    // The k was read too, so the dialogue did wait at its closing prompt.
    EXPECT_TRUE(run.console.inputExhausted());
}

// Area 2 already has 300. The line counts as matched and is shown before and after, but neither
// the backup nor squish.cfg is written, and the change list stays empty.
TEST(limit_editor_test, a_limit_set_to_its_own_value_writes_nothing_and_still_reports) {
    InMemory run("2\n300\n\nyk");
    const LimitOutcome outcome = runEditor(run, kThreeAreas);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.changes.empty());
    EXPECT_EQ(run.dir.read("squish.cfg"), kThreeAreas);
    // The config that runEditor puts in place does not count here; the check is about what the
    // editor itself writes.
    EXPECT_TRUE(run.touchedNothing());
    EXPECT_EQ(run.console.out,
              kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + endOfInput(1) + kConfirm + "y" +
                  searching("C:\\Msg\\Two") + searching("C:\\Msg\\Two") +
                  searching("C:\\Msg\\Two") +
                  "Matched!\n"
                  "\xB0 EchoArea TWO   C:\\Msg\\Two   -$m300    -0\n"
                  "\xB2 EchoArea TWO   C:\\Msg\\Two   -$m300    -0\n"
                  "\nSquish.Cfg left unchanged: every limit chosen stands there already.\n"
                  "\n4 lines scanned .. 1 match found .. 1 Area searched out of 1.."
                  "\nPress any key to continue ");
    EXPECT_EQ(run.console.direct, "");
}

// The closing message depends on why nothing changed. "Every limit chosen stands there already"
// would be untrue once one chosen area could not be processed, so both cases expect the shorter
// text, even the second, where area 2 does keep its 200.
TEST(limit_editor_test, an_area_it_cannot_process_is_no_match_and_no_limit_that_stands) {
    // Area 1 has no limit flag to write; area 2 is given the limit it has.
    const std::string config =
        dos("EchoArea A C:\\Msg\\A -0 -$d30\n"
            "EchoArea B C:\\Msg\\B -$m200\n");
    // The line is shown once, after \xB2, since there is no new form to set beside it.
    const std::string cannotProcessA =
        searching("C:\\Msg\\A") +
        "\n\a! Cannot process area 1 * Check Squish Config for correct syntax!\n"
        "\xB2 EchoArea A C:\\Msg\\A -0 -$d30\n";
    // In the second case both areas have been given a limit, so the entries end without an empty
    // line and y answers the question at once. "Sorted list:" appears with two entries and not
    // with one. Area 1 counts as searched but not as matched, which gives 1 match for 2 areas.
    const struct {
        std::string keys;
        std::string out;
    } cases[] = {
        {"1\n50\n\nyk", kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + endOfInput(1) + kConfirm +
                            "y" + cannotProcessA +
                            "\nSquish.Cfg left unchanged.\n"
                            "\n2 lines scanned .. 0 matches found .. 1 Area searched out of 1.."
                            "\nPress any key to continue "},
        {"1\n50\n2\n200\nyk",
         kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + kLimitPrompt + "\n" + endOfInput(2) +
             kConfirm + "y\nSorted list:" + cannotProcessA + searching("C:\\Msg\\B") +
             "Matched!\n"
             "\xB0 EchoArea B C:\\Msg\\B -$m200\n"
             "\xB2 EchoArea B C:\\Msg\\B -$m200\n"
             "\nSquish.Cfg left unchanged.\n"
             "\n2 lines scanned .. 1 match found .. 2 Areas searched out of 2.."
             "\nPress any key to continue "},
    };
    for (const auto& c : cases) {
        InMemory run(c.keys);
        const LimitOutcome outcome = runEditor(run, config);
        EXPECT_TRUE(outcome.changes.empty());
        EXPECT_EQ(run.dir.read("squish.cfg"), config);
        EXPECT_TRUE(run.touchedNothing()) << c.keys;
        EXPECT_EQ(run.console.out, c.out) << c.keys;
    }
}

// A number is read up to the first character that does not fit: " 2x" is 2, "+3" is 3, and "abc"
// counts as out of range. Length is checked apart from range: nine characters pass and fail on
// range, ten are too long. Limits are stricter, so "5a" and " 5" are refused although they begin
// with or hold a number. A refused limit asks for the limit again and keeps the area; a refused
// area number goes back to the area prompt.
TEST(limit_editor_test, refuses_bad_numbers_and_limits_and_asks_again) {
    InMemory run(
        "0\n-3\nabc\n4\n123456789\n1234567890\n"  // out of range, a word, nine and ten characters
        " 2x\n12345\n5a\n 5\n50\n"                // a number read like atoi; bad limits, then 50
        "+3\n9999\n"                              // four digits are the most a limit takes
        "\n"
        "n");
    const LimitOutcome outcome = runEditor(run, kThreeAreas);
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string tooLong9 = "\aToo long ..  9 characters only!\n";
    const std::string tooLong4 = "\aToo long ..  4 characters only!\n";
    const std::string digitsOnly = "\aDigits only, or nothing to clear the limit!\n";
    EXPECT_EQ(run.console.out,
              kAreaPrompt + outOfRange(3) + kAreaPrompt + outOfRange(3) + kAreaPrompt +
                  outOfRange(3) + kAreaPrompt + outOfRange(3) + kAreaPrompt + outOfRange(3) +
                  kAreaPrompt + tooLong9 + kAreaPrompt + kLimitPrompt + tooLong4 + kLimitPrompt +
                  digitsOnly + kLimitPrompt + digitsOnly + kLimitPrompt + "\n" + kAreaPrompt +
                  kLimitPrompt + "\n" + kAreaPrompt + endOfInput(2) + kConfirm + "n");
    // The areas are zero-based rows, so typed 2 and 3 become 1 and 2, while the limits stay text.
    // Answering n keeps the choice in the outcome and still writes nothing.
    EXPECT_EQ(outcome.chosen.areas, (std::vector<ChosenArea>{{1, "50"}, {2, "9999"}}));
    EXPECT_EQ(run.dir.read("squish.cfg"), kThreeAreas);
    EXPECT_TRUE(run.touchedNothing());
}

// After the third limit there is no fourth area prompt, so the n is read by the question. An extra
// empty line in the keys would be taken as an answer to it instead.
TEST(limit_editor_test, input_ends_by_itself_once_every_area_is_taken) {
    InMemory run("1\n10\n2\n11\n3\n30\nn");
    EXPECT_EQ(runEditor(run, kThreeAreas).exitCode, 0);
    EXPECT_EQ(run.console.out, kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + kLimitPrompt +
                                   "\n" + kAreaPrompt + kLimitPrompt + "\n" + endOfInput(3) +
                                   kConfirm + "n");
    EXPECT_TRUE(run.console.inputExhausted());
    EXPECT_TRUE(run.touchedNothing());
}

// Both an empty line and the end of the keys finish the entries. With nothing chosen the y meets
// no question, and a refused number alone leaves the count at 0.
TEST(limit_editor_test, ends_without_a_question_when_nothing_is_chosen) {
    const struct {
        std::string keys;
        std::string out;
    } cases[] = {
        {"\ny", kAreaPrompt + endOfInput(0)},
        {"", kAreaPrompt + endOfInput(0)},
        {"0\n", kAreaPrompt + outOfRange(3) + kAreaPrompt + endOfInput(0)},
    };
    for (const auto& [keys, out] : cases) {
        InMemory run(keys);
        EXPECT_EQ(runEditor(run, kThreeAreas).exitCode, 0);
        EXPECT_EQ(run.console.out, out) << keys;
        EXPECT_TRUE(run.touchedNothing()) << keys;
        EXPECT_EQ(run.dir.read("squish.cfg"), kThreeAreas);
    }
}

// Five entries are typed for four areas. After the fourth entry just three different areas are
// taken, so the dialogue asks once more; area 2 then completes the set and ends the input.
TEST(limit_editor_test, an_area_typed_again_takes_the_limit_typed_last_and_the_rest_still_apply) {
    // Area 1 twice, before and after other areas: every area gets its limit, and the entry count
    // and the summary count each area once.
    InMemory run("3\n30\n1\n10\n4\n40\n1\n11\n2\n20\nyk");
    const LimitOutcome outcome = runEditor(run, dos("EchoArea ONE C:\\Msg\\One -$m1\n"
                                                    "EchoArea TWO C:\\Msg\\Two -$m2\n"
                                                    "EchoArea THREE C:\\Msg\\Three -$m3\n"
                                                    "EchoArea FOUR C:\\Msg\\Four -$m4\n"));
    EXPECT_EQ(outcome.exitCode, 0);
    // The choice comes back in row order rather than typing order, with 11 in place of the 10
    // typed first for area 1. The pass can then meet the areas in the order of the file.
    EXPECT_EQ(outcome.chosen.areas,
              (std::vector<ChosenArea>{{0, "11"}, {1, "20"}, {2, "30"}, {3, "40"}}));
    EXPECT_EQ(run.dir.read("squish.cfg"), dos("EchoArea ONE C:\\Msg\\One -$m11\n"
                                              "EchoArea TWO C:\\Msg\\Two -$m20\n"
                                              "EchoArea THREE C:\\Msg\\Three -$m30\n"
                                              "EchoArea FOUR C:\\Msg\\Four -$m40\n"));
    const std::string entry = kAreaPrompt + kLimitPrompt + "\n";
    EXPECT_EQ(run.console.out,
              entry + entry + entry + entry +
                  "Area 1 was chosen before: the limit typed last counts.\n" + entry +
                  endOfInput(4) + kConfirm + "y\nSorted list:" + searching("C:\\Msg\\One") +
                  "Matched!\n"
                  "\xB0 EchoArea ONE C:\\Msg\\One -$m1\n"
                  "\xB2 EchoArea ONE C:\\Msg\\One -$m11\n" +
                  searching("C:\\Msg\\Two") +
                  "Matched!\n"
                  "\xB0 EchoArea TWO C:\\Msg\\Two -$m2\n"
                  "\xB2 EchoArea TWO C:\\Msg\\Two -$m20\n" +
                  searching("C:\\Msg\\Three") +
                  "Matched!\n"
                  "\xB0 EchoArea THREE C:\\Msg\\Three -$m3\n"
                  "\xB2 EchoArea THREE C:\\Msg\\Three -$m30\n" +
                  searching("C:\\Msg\\Four") +
                  "Matched!\n"
                  "\xB0 EchoArea FOUR C:\\Msg\\Four -$m4\n"
                  "\xB2 EchoArea FOUR C:\\Msg\\Four -$m40\n"
                  "\n4 lines scanned .. 4 matches found .. 4 Areas searched out of 4.."
                  "\nPress any key to continue ");
}

// The third word is the base whatever it looks like. In "EchoArea A -$m9 C:\Msg\A -$m200 -0" the
// base is "-$m9", so the search shows that word, the path after it is passed over, and -$m200 is
// the flag that becomes -$m50.
TEST(limit_editor_test, rewrites_the_flag_the_listing_shows_and_never_a_path) {
    const struct {
        std::string line;
        std::string base;       // as the listing reads it and the search shows it
        std::string rewritten;  // empty: the editor cannot process the line
    } cases[] = {
        // The flag is the first word after the base that starts with "-$": a "-$" in the tag, in
        // the base or inside a later word is none.
        {"EchoArea A -$m9 C:\\Msg\\A -$m200 -0", "-$m9", "EchoArea A -$m9 C:\\Msg\\A -$m50  -0"},
        {"EchoArea -$mX C:\\Msg\\A -$M200", "C:\\Msg\\A", "EchoArea -$mX C:\\Msg\\A -$M50"},
        {"EchoArea A C:\\Msg\\A-$m9 -$m200", "C:\\Msg\\A-$m9", "EchoArea A C:\\Msg\\A-$m9 -$m50"},
        {"EchoArea A C:\\Msg\\A 2:2/1-$m9 -$m200", "C:\\Msg\\A",
         "EchoArea A C:\\Msg\\A 2:2/1-$m9 -$m50"},
        {"EchoArea A \\Msg\\A -$m200 2:246/1", "\\Msg\\A", "EchoArea A \\Msg\\A -$m50  2:246/1"},
        // The flag is of another kind: the line is left as it is rather than a later flag
        // rewritten.
        {"EchoArea A C:\\Msg\\A -$d30 -$m200", "C:\\Msg\\A", ""},
        // A control byte is part of the base, so the "-$" after it is inside the base.
        {"EchoArea A C:\\Msg\\A\x16-$m200 -0", "C:\\Msg\\A\x16-$m200", ""},
    };
    for (const auto& c : cases) {
        InMemory run("1\n50\n\nyk");
        EXPECT_EQ(runEditor(run, dos(c.line + "\n")).exitCode, 0);
        // An empty `rewritten` means that the file must keep the line byte for byte.
        const std::string expected = c.rewritten.empty() ? c.line : c.rewritten;
        EXPECT_EQ(run.dir.read("squish.cfg"), dos(expected + "\n")) << c.line;
        // One area: the input ends by itself, and the Enter meant for the next entry answers the
        // question.
        const std::string pass =
            c.rewritten.empty()
                ? "\n\a! Cannot process area 1 * Check Squish Config for correct syntax!\n\xB2 " +
                      c.line +
                      "\n\nSquish.Cfg left unchanged.\n\n1 lines scanned .. 0 matches found"
                : "Matched!\n\xB0 " + c.line + "\n\xB2 " + c.rewritten +
                      "\n\n1 lines scanned .. 1 match found";
        // With one area the question is printed twice: Enter does not count as an answer, and y
        // then does. The summary says "1 lines" since that word has no singular, unlike "match"
        // and "Area".
        EXPECT_EQ(run.console.out, kAreaPrompt + kLimitPrompt + "\n" + endOfInput(1) + kConfirm +
                                       "\n" + kConfirm + "y" + searching(c.base) + pass +
                                       " .. 1 Area searched out of 1..\nPress any key to continue ")
            << c.line;
    }
}

// The value has four columns after the letter. With "200" and four blanks, 1000 fills the digits
// and one blank, leaving three blanks. A bare "-$" with five blanks gives one to M and four to
// "75" and its padding, so two blanks stay before -0. For 1234567 the seven digits give way to
// "50" and two blanks, and the old blank before -0 makes three.
TEST(limit_editor_test, rewrites_the_value_after_the_flag_letter_without_overwriting_text) {
    const struct {
        std::string line;
        std::string limit;
        std::string rewritten;
    } cases[] = {
        // The four value columns are blanked and the limit written over them.
        {"EchoArea A C:\\Msg\\A -$m200    -0", "1000", "EchoArea A C:\\Msg\\A -$m1000   -0"},
        {"EchoArea A C:\\Msg\\A -$m200    -0", "50", "EchoArea A C:\\Msg\\A -$m50     -0"},
        {"EchoArea A C:\\Msg\\A -$m200    -0", "", "EchoArea A C:\\Msg\\A -$m       -0"},
        {"EchoArea A C:\\Msg\\A -$M200    -0", "50", "EchoArea A C:\\Msg\\A -$M50     -0"},
        {"EchoArea A C:\\Msg\\A -$m200 -0", "50", "EchoArea A C:\\Msg\\A -$m50  -0"},
        {"EchoArea A C:\\Msg\\A -$m200    ", "1000", "EchoArea A C:\\Msg\\A -$m1000   "},
        // A bare flag gets the limit letter, or the tosser would read the value as a link: in
        // place of a spare blank, else in front of the text after it; with no limit it stays.
        {"EchoArea A C:\\Msg\\A -$     -0", "75", "EchoArea A C:\\Msg\\A -$M75  -0"},
        {"EchoArea A C:\\Msg\\A -$ -0  2:2448/44", "50",
         "EchoArea A C:\\Msg\\A -$M50   -0  2:2448/44"},
        {"EchoArea A C:\\Msg\\A -$\t-0", "50", "EchoArea A C:\\Msg\\A -$M50  \t-0"},
        {"EchoArea A C:\\Msg\\A -$", "50", "EchoArea A C:\\Msg\\A -$M50"},
        {"EchoArea A C:\\Msg\\A -$ ", "1000", "EchoArea A C:\\Msg\\A -$M1000"},
        {"EchoArea A C:\\Msg\\A -$ -0", "", "EchoArea A C:\\Msg\\A -$ -0"},
        // The line end within the four columns.
        {"EchoArea A C:\\Msg\\A -$m200", "1000", "EchoArea A C:\\Msg\\A -$m1000"},
        {"EchoArea A C:\\Msg\\A -$m200", "50", "EchoArea A C:\\Msg\\A -$m50"},
        {"EchoArea A C:\\Msg\\A -$m", "", "EchoArea A C:\\Msg\\A -$m"},
        // An old value longer than four columns is replaced whole.
        {"EchoArea A C:\\Msg\\A -$m1234567 -0", "50", "EchoArea A C:\\Msg\\A -$m50   -0"},
        // Text too close for the new value moves right.
        {"EchoArea A C:\\Msg\\A -$m200 -0", "1000", "EchoArea A C:\\Msg\\A -$m1000 -0"},
        {"EchoArea A C:\\Msg\\A -$m2 -0", "1000", "EchoArea A C:\\Msg\\A -$m1000 -0"},
        {"EchoArea\tA\tC:\\Msg\\A\t-$m200\t-0", "1000", "EchoArea\tA\tC:\\Msg\\A\t-$m1000\t-0"},
        // Only the flag itself is rewritten, not a "$" before it.
        {"EchoArea A$-$mB C:\\Msg\\A -$m200 -0", "50", "EchoArea A$-$mB C:\\Msg\\A -$m50  -0"},
    };
    for (const auto& c : cases) {
        // An empty limit makes the keys "1", two empty lines and "yk": the first empty line clears
        // the limit, the second ends the entries. The second one is needed because area Z is still
        // open.
        InMemory run("1\n" + c.limit + "\n\nyk");
        EXPECT_EQ(
            runEditor(run, dos("; top\n" + c.line + "\nEchoArea Z C:\\Msg\\Z -$m9\n")).exitCode, 0);
        // The remark above and area Z below must come through unchanged, so a rewrite that shifts
        // text stays within its own line.
        EXPECT_EQ(run.dir.read("squish.cfg"),
                  dos("; top\n" + c.rewritten + "\nEchoArea Z C:\\Msg\\Z -$m9\n"))
            << c.line << " / " << c.limit;
        // This holds for the two rows that clear a limit which is not there: "-$ -0" and a closing
        // "-$m".
        const std::string unchanged =
            c.rewritten == c.line
                ? "\nSquish.Cfg left unchanged: every limit chosen stands there already.\n"
                : "";
        // The search text comes twice, for the remark and for the line of area A.
        EXPECT_EQ(run.console.out,
                  kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + endOfInput(1) + kConfirm + "y" +
                      searching("C:\\Msg\\A") + searching("C:\\Msg\\A") + "Matched!\n\xB0 " +
                      c.line + "\n\xB2 " + c.rewritten + "\n" + unchanged +
                      "\n3 lines scanned .. 1 match found .. 1 Area searched out of 1.."
                      "\nPress any key to continue ")
            << c.line << " / " << c.limit;
        // The listing then shows the limit as one flag, as the tosser reads it.
        if (!c.limit.empty()) {
            // The table gives the flag in upper case, so "-$m50" is compared as "-$M50"; a bare
            // flag reads back the same way because it has gained its M. Rows without a limit are
            // left out, since there a bare "-$" may stay without a letter.
            EXPECT_EQ(readEchoAreaLine(c.rewritten)->areaLimit, upperAscii("-$m" + c.limit))
                << c.rewritten;
        }
    }
}

// The text is not passed through dos(), so each of the three line ends reaches the editor as
// written. The shorter 50 leaves no padding before the LF, while 60 in the last line is padded to
// four columns and keeps the four old blanks but one, five in all before -0.
TEST(limit_editor_test, keeps_every_line_end_as_it_was) {
    InMemory run("1\n50\n3\n60\n\nyk");
    const std::string config =
        "EchoArea A C:\\Msg\\A -$m200\n"       // LF only
        "EchoArea B C:\\Msg\\B -$m200\r\n"     // CRLF, not chosen
        "EchoArea C C:\\Msg\\C -$m200    -0";  // last line without line end
    EXPECT_EQ(runEditor(run, config).exitCode, 0);
    EXPECT_EQ(run.dir.read("squish.cfg"),
              "EchoArea A C:\\Msg\\A -$m50\n"
              "EchoArea B C:\\Msg\\B -$m200\r\n"
              "EchoArea C C:\\Msg\\C -$m60     -0");
}

// A failed area does not abandon the pass: area 2 is still rewritten and the file is saved, so no
// "left unchanged" text follows. The summary has 1 match for 2 areas searched.
TEST(limit_editor_test, a_line_without_flag_is_kept_and_the_next_entry_is_sought) {
    InMemory run("1\n50\n2\n60\nyk");
    EXPECT_EQ(runEditor(run, dos("EchoArea A C:\\Msg\\A -0 -$d30\n"
                                 "EchoArea B C:\\Msg\\B -$m200\n"))
                  .exitCode,
              0);
    EXPECT_EQ(run.dir.read("squish.cfg"), dos("EchoArea A C:\\Msg\\A -0 -$d30\n"
                                              "EchoArea B C:\\Msg\\B -$m60\n"));
    EXPECT_EQ(run.console.out,
              kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + kLimitPrompt + "\n" +
                  endOfInput(2) + kConfirm + "y\nSorted list:" + searching("C:\\Msg\\A") +
                  "\n\a! Cannot process area 1 * Check Squish Config for correct syntax!\n"
                  "\xB2 EchoArea A C:\\Msg\\A -0 -$d30\n" +
                  searching("C:\\Msg\\B") +
                  "Matched!\n"
                  "\xB0 EchoArea B C:\\Msg\\B -$m200\n"
                  "\xB2 EchoArea B C:\\Msg\\B -$m60\n"
                  "\n2 lines scanned .. 1 match found .. 2 Areas searched out of 2.."
                  "\nPress any key to continue ");
}

// The listing takes LOCAL2, NET and the last LOCAL line as rows 1 to 3. The remark, the indented
// EchoArea line and the BadArea line give no row, and they must keep their 200 though they hold
// the same path.
TEST(limit_editor_test, finds_an_area_only_by_its_whole_path_in_an_echo_area_line) {
    InMemory run("3\n50\n\nyk");
    // The path of the chosen area also stands in a remark of another area's line, and that line
    // comes first: the other area's limit stays.
    const std::string before =
        "EchoArea LOCAL2 C:\\MAIL\\MSG\\LOCAL2 -$m200\n"
        "; EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200\n"
        "   EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200\n"
        "BadArea C:\\MAIL\\MSG\\LOCAL -$m200\n"
        "EchoArea NET C:\\MAIL\\MSG\\NET -$m200 ; was C:\\MAIL\\MSG\\LOCAL\n";
    EXPECT_EQ(runEditor(run, dos(before + "EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200\n")).exitCode,
              0);
    // Confirms that the typed 3 means the last line; if another line became a row, the number
    // would point elsewhere and the file check would test the wrong thing.
    ASSERT_EQ(listedTable(run)[2].areaPath, "C:\\MAIL\\MSG\\LOCAL");
    EXPECT_EQ(run.dir.read("squish.cfg"),
              dos(before + "EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m50\n"));
}

// The first text changes the limit of area 1 from 200 to 999; the second keeps every area line but
// moves each down by one. Both are refused after the y and before any search text is shown, so a
// row number is not applied to a line that was not listed there.
TEST(limit_editor_test, area_lines_changed_since_the_listing_leave_squish_cfg_alone) {
    // The areas are named by the listing's rows: an area line edited, or moved by a line above
    // it, abandons the pass.
    for (const std::string& changed : {dos("EchoArea ONE   C:\\Msg\\One   -$m999    -0\n"
                                           "EchoArea TWO   C:\\Msg\\Two   -$m300    -0\n"
                                           "EchoArea THREE C:\\Msg\\Three -$m400    -0\n"),
                                       dos("; added\n") + kThreeAreas}) {
        InMemory run("1\n50\n\nyk");
        run.dir.write("squish.cfg", kThreeAreas);
        // Read from the old text on purpose; runEditor would list the changed file and find
        // nothing out of date.
        const EchoAreaTable table = listedTable(run);
        run.dir.write("squish.cfg", changed);
        EXPECT_EQ(editMessageLimits(run.console, run.files, table).exitCode, 0);
        EXPECT_EQ(run.console.out, kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + endOfInput(1) +
                                       kConfirm +
                                       "y\n\a! The EchoArea lines of Squish.Cfg changed after they "
                                       "were listed: Squish.Cfg "
                                       "is unchanged.\nPlease run again .. Press a key ");
        EXPECT_EQ(run.dir.read("squish.cfg"), changed);
        EXPECT_TRUE(run.touchedNothing());
        EXPECT_TRUE(run.console.inputExhausted());
    }
}

// The file becomes read-only or disappears after the listing, so the whole dialogue still runs and
// the failure shows only after the y. The k then answers "Press a key".
TEST(limit_editor_test, cannot_access_squish_cfg_leaves_it_byte_identical) {
    for (const bool readOnly : {true, false}) {
        InMemory run("1\n50\n\nyk");
        run.dir.write("squish.cfg", kThreeAreas);
        const EchoAreaTable table = listedTable(run);
        if (readOnly)
            run.dir.setReadOnly("squish.cfg");
        else
            run.dir.remove("squish.cfg");
        EXPECT_EQ(editMessageLimits(run.console, run.files, table).exitCode, 0);
        EXPECT_EQ(run.console.out, kAreaPrompt + kLimitPrompt + "\n" + kAreaPrompt + endOfInput(1) +
                                       kConfirm + "y" + kCannotAccess);
        EXPECT_EQ(run.dir.read("squish.cfg"), readOnly ? kThreeAreas : "<missing>");
        // No backup is left behind by an update that could not take place.
        EXPECT_FALSE(run.dir.exists("squish.wrk"));
        // The reason for a read-only file goes to the direct output, apart from the dialogue text;
        // for a missing file that output stays empty.
        EXPECT_EQ(run.console.direct,
                  readOnly ? "\n\r! Can't update squish.cfg: the file is read-only; squish.cfg is "
                             "unchanged.\n\r"
                           : "")
            << readOnly;
        EXPECT_TRUE(run.touchedNothing()) << readOnly;
        EXPECT_TRUE(run.console.inputExhausted());
    }
}

}  // namespace
}  // namespace orfzelk
