/*
 * Runs the whole program in process against a test directory with a point's configuration and a
 * Bad.Sqd full of homeless messages, then checks which areas reached squish.cfg. RulePoint sets up
 * that directory, messageOf makes the messages, and factsOf picks single kinds of line out of the
 * tab-separated report. The directory lives as long as the RulePoint, so successive runs build on
 * each other and their order matters. Unattended runs are judged by exit code, report and files,
 * the dialogue by its exact text and scripted keys.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/startup.h"
#include "orphan_point.h"
#include "support/in_process.h"
#include "support/squish_base_writer.h"

// What keeps an area from being added on its own: the refuse file, which a removal writes and
// an adding by name takes back, the links whose echomail may create areas, and the cap of one
// unattended run.

namespace orfzelk {
namespace {

using testing::InProcess;
using testing::SquishFrame;
namespace point = testing::point;

// One homeless message of `tag`, from the link `net`/`node` by its PATH (zone 2, the boss's).
SquishFrame messageOf(const std::string& tag, int net, int node, const std::string& subject = "Hi",
                      int day = 1) {
    // The origin, 2:9999/1, is unlike the links used in the tests, so a link reported as
    // 2:5020/1042 can only have come from the PATH line.
    testing::SquishMessageHeader header;
    header.from = "Somebody";
    header.to = "All";
    header.subject = subject;
    header.origin[0] = 2;
    header.origin[1] = 9999;
    header.origin[2] = 1;
    header.writtenDate = testing::dosDate(2026, 12, day);
    header.writtenTime = testing::dosTime(10, 30, 0);
    // AREA stands in a literal of its own because A is a hex digit: \x01A would be read as the
    // single character 0x1A.
    return SquishFrame(
        "\x01"
        "AREA:" +
            tag,
        "Hello\r\x01PATH: " + std::to_string(net) + "/" + std::to_string(node) + "\r", false, {},
        testing::squishMessageHeader(header));
}

// A point's directory with its console. The keys are the scripted answers for the dialogue; an
// empty message list still writes a Bad.Sqd, only without messages.
struct RulePoint : InProcess {
    explicit RulePoint(const std::vector<SquishFrame>& messages, std::string keys = {})
        : InProcess(std::move(keys)) {
        dir.write("Vor.Cfg", point::vorCfg());
        dir.write("squish.cfg", point::kSquishCfg);
        dir.write("msged.cfg", point::kMsgedCfg);
        dir.write("mail.bat", point::kMailBatWithOldAreas);
        dir.write("FIDO/Msg/Bad.Sqd", testing::makeSquishBase(messages).bytes);
    }
    // Clears both outputs first, so that checks see this run alone. Tests that call runOrfzelk
    // directly skip this and add to what is already there.
    int run(const std::vector<std::string>& arguments) {
        console.out.clear();
        console.direct.clear();
        return runOrfzelk(arguments, console, files);
    }
    // Looks for the tag with a space behind it, so AREA.ONE is not found in a longer tag. The
    // search is case-sensitive and allows one or two spaces after EchoArea.
    bool defines(const std::string& tag) const {
        return dir.read("squish.cfg").find("EchoArea " + tag + " ") != std::string::npos ||
               dir.read("squish.cfg").find("EchoArea  " + tag + " ") != std::string::npos;
    }
};

// The lines of the report that begin with `kind` and a tab.
std::vector<std::string> factsOf(const std::string& out, const std::string& kind) {
    std::vector<std::string> facts;
    std::size_t at = 0;
    while (at < out.size()) {
        // On a last line without a newline, end is npos; the length then comes out far too large
        // and substr stops at the end of the text.
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        // rfind from position 0 can only match at the start of the line, and the tab keeps a kind
        // from matching a longer word that begins with it.
        if (line.rfind(kind + "\t", 0) == 0)
            facts.push_back(line);
        // Without this, npos + 1 would wrap to 0 and the loop would start over for ever.
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return facts;
}

TEST(new_area_rules_test, a_removed_area_stays_out_until_it_is_added_by_name) {
    RulePoint run({messageOf("FIDO.JUNK", 5020, 1042), messageOf("FIDO.GOOD", 5020, 1042)});
    // --add and --yes return 1 when an area was added, --remove returns 0. ASSERT is used because
    // the removal below needs the area to be there.
    ASSERT_EQ(run.run({"--add", "FIDO.JUNK"}), 1);
    ASSERT_TRUE(run.defines("FIDO.JUNK"));

    // Typed in lower case, the tag is still found, and it goes into the refuse file in upper case.
    EXPECT_EQ(run.run({"--remove", "fido.junk"}), 0);
    EXPECT_FALSE(run.defines("FIDO.JUNK"));
    const std::string refuse = run.dir.read("orfzelk.ref");
    // Only the start of the comment line is compared, since the rest varies; from its line end on,
    // the content must match exactly.
    EXPECT_EQ(refuse.substr(0, 10), "; removed ");
    EXPECT_EQ(refuse.substr(refuse.find("\r\n")), "\r\nFIDO.JUNK\r\n");
    EXPECT_EQ(factsOf(run.console.out, "refusing"),
              std::vector<std::string>{"refusing\tFIDO.JUNK\torfzelk.ref"});

    // The network still sends it: the next night adds only the other area.
    EXPECT_EQ(run.run({"--yes"}), 1);
    EXPECT_FALSE(run.defines("FIDO.JUNK"));
    EXPECT_TRUE(run.defines("FIDO.GOOD"));
    EXPECT_EQ(factsOf(run.console.out, "refused"),
              std::vector<std::string>{"refused\tFIDO.JUNK\torfzelk.ref\tFIDO.JUNK"});
    // An unattended run reads the refuse file but must not rewrite it.
    EXPECT_EQ(run.dir.read("orfzelk.ref"), refuse);

    // By name it comes back, and its line leaves the refuse file; the comment stays.
    EXPECT_EQ(run.run({"--add", "FIDO.JUNK"}), 1);
    EXPECT_TRUE(run.defines("FIDO.JUNK"));
    // The + 2 keeps the comment's own CR and LF. The copy in orfzelk.rbk holds the file as it was
    // before the line was taken out.
    EXPECT_EQ(run.dir.read("orfzelk.ref"), refuse.substr(0, refuse.find("\r\n") + 2));
    EXPECT_EQ(run.dir.read("orfzelk.rbk"), refuse);
    EXPECT_EQ(factsOf(run.console.out, "unrefused"),
              std::vector<std::string>{"unrefused\tFIDO.JUNK\torfzelk.ref"});
    EXPECT_EQ(run.console.direct, "");
}

TEST(new_area_rules_test, the_dialogue_names_each_refused_tag_with_its_mask_in_one_notice) {
    RulePoint run({messageOf("FIDO.JUNK", 5020, 1042), messageOf("FIDO.GOOD", 5020, 1042),
                   messageOf("ADULT.PICS", 5020, 1042)},
                  "nnn ");
    // Both masks match whatever the case: fido.j[A-Z]nk takes in FIDO.JUNK. The notice lists the
    // tags in the order of the messages, not of the masks, and quotes each mask as it was written.
    run.dir.write("orfzelk.ref", "; never\r\nADULT.*\r\nfido.j[A-Z]nk\r\n");
    EXPECT_EQ(runOrfzelk({}, run.console, run.files), 0);
    // The refused messages still count among the 3 homeless ones, but only the remaining area is
    // given a number.
    EXPECT_NE(run.console.out.find("Not offered, 2 refused by orfzelk.ref: FIDO.JUNK (mask "
                                   "fido.j[A-Z]nk), ADULT.PICS (mask ADULT.*).\n"
                                   "\n3 homeless messages found in BAD.SQD\n\n"
                                   "* OrfZelk 1 = FIDO.GOOD\n"
                                   "\nUpdate your SQUISH.CFG? y/n "),
              std::string::npos)
        << run.console.out;
}

TEST(new_area_rules_test, manual_entry_takes_the_line_out_and_names_a_mask_before_its_last_key) {
    // The keys in order: one to go on, the tag, an empty line, three yeses and a last key.
    // inputExhausted at the end shows that none is left over.
    RulePoint run({},
                  "k"
                  "fido.junk\n\n"
                  "yyy"
                  "k");
    // Both lines refuse FIDO.JUNK, but only the exact one may go: the mask can stand for other
    // areas too.
    run.dir.write("orfzelk.ref", "FIDO.JUNK\r\nFIDO.*\r\n");
    EXPECT_EQ(runOrfzelk({"-a"}, run.console, run.files), 0);
    EXPECT_TRUE(run.defines("FIDO.JUNK"));
    EXPECT_EQ(run.dir.read("orfzelk.ref"), "FIDO.*\r\n");
    const std::string out = run.console.out;
    // Compares everything from the last update on, so both notices must come before the final key
    // is asked for, while the user can still read them.
    EXPECT_EQ(out.substr(out.find("Adding Orphan areas to your Mail.Bat")),
              "Adding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n"
              "orfzelk.ref refuses FIDO.JUNK no more: its line is out.\n"
              "orfzelk.ref still refuses FIDO.JUNK by the mask FIDO.*: the mask stays.\n"
              "\nPress a key to continue ... ");
    EXPECT_TRUE(run.console.inputExhausted());
}

TEST(new_area_rules_test, a_refuse_file_that_cannot_be_written_is_named_and_the_removal_stands) {
    RulePoint run({});
    run.dir.write("orfzelk.ref", "; mine\r\n");
    run.dir.setMode("orfzelk.ref", 0444);
    // A user such as root can write despite mode 0444, and then the failure under test cannot be
    // brought about.
    if (run.files.isWritable("orfzelk.ref"))
        GTEST_SKIP() << "the permission bits do not bind this user";
    // The removal itself succeeds, and its exit code stays 0. Not even a backup copy is left when
    // the refuse file cannot be changed.
    EXPECT_EQ(run.run({"--remove", "LOCAL"}), 0);
    EXPECT_FALSE(run.defines("LOCAL"));
    EXPECT_EQ(run.dir.read("orfzelk.ref"), "; mine\r\n");
    EXPECT_FALSE(run.dir.exists("orfzelk.rbk"));
    EXPECT_EQ(run.console.direct, "orfzelk: cannot update orfzelk.ref (" +
                                      run.dir.file("orfzelk.ref") +
                                      "): the file is read-only; it is unchanged\n"
                                      "orfzelk: no areafix request was written: an "
                                      "AreafixPassword line in orfzelk.cfg would send one to "
                                      "the boss's areafix robot\n");
}

TEST(new_area_rules_test, a_refuse_file_that_cannot_be_read_stops_the_night_but_not_the_dialogue) {
    RulePoint run({messageOf("FIDO.JUNK", 5020, 1042)}, "nnn ");
    // A directory of that name exists but cannot be read as a file, which is not the same as
    // having no refuse file.
    run.dir.makeDirectory("orfzelk.ref");  // there, and no file to read
    EXPECT_EQ(run.run({"--yes"}), 0);
    EXPECT_FALSE(run.defines("FIDO.JUNK"));
    // Compared only up to the parenthesis, as the path and the reason that follow depend on the
    // machine.
    EXPECT_EQ(run.console.direct.substr(0, run.console.direct.find('(')),
              "orfzelk: cannot read orfzelk.ref ");
    EXPECT_NE(run.console.direct.find("; no area is added in this run\n"), std::string::npos)
        << run.console.direct;

    // With someone there to decide, the unreadable file counts as refusing nothing and the area is
    // offered. The output of the first run is still in the console, hence the search within it.
    EXPECT_EQ(runOrfzelk({}, run.console, run.files), 0);
    EXPECT_NE(run.console.out.find("): it refuses no area in this run.\n"
                                   "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n"
                                   "\n1 homeless messages found in BAD.SQD\n"),
              std::string::npos)
        << run.console.out;
}

TEST(new_area_rules_test, a_mask_that_matches_an_area_added_by_name_stays_and_is_named) {
    RulePoint run({});
    run.dir.write("orfzelk.ref", "; the boss's test areas\r\n*.TEST\r\nFIDO.NEW.TEST\r\n");
    // The area's own line goes, but *.TEST would still refuse it later, so the report names that
    // mask in a masked line. Adding by name overrides the mask for this run.
    EXPECT_EQ(run.run({"--add", "fido.new.test"}), 1);
    EXPECT_TRUE(run.defines("FIDO.NEW.TEST"));
    EXPECT_EQ(run.dir.read("orfzelk.ref"), "; the boss's test areas\r\n*.TEST\r\n");
    EXPECT_EQ(factsOf(run.console.out, "masked"),
              std::vector<std::string>{"masked\tFIDO.NEW.TEST\torfzelk.ref\t*.TEST"});
}

TEST(new_area_rules_test, only_the_areas_of_an_accepted_link_are_offered) {
    // FIDO.BOTH came from both links: one accepted message is enough.
    const std::vector<SquishFrame> messages = {
        messageOf("FIDO.OURS", 5020, 1042), messageOf("FIDO.THEIRS", 5030, 7),
        messageOf("FIDO.BOTH", 5030, 7), messageOf("FIDO.BOTH", 5020, 1042)};
    RulePoint run(messages);
    run.dir.write("orfzelk.cfg", "; links that may create areas\r\nAcceptFrom 2:5020/1042\r\n");
    // FIDO.THEIRS is held back with the link it came from, so the report shows which address would
    // have to be accepted.
    EXPECT_EQ(run.run({"--yes"}), 1);
    EXPECT_TRUE(run.defines("FIDO.OURS"));
    EXPECT_TRUE(run.defines("FIDO.BOTH"));
    EXPECT_FALSE(run.defines("FIDO.THEIRS"));
    EXPECT_EQ(factsOf(run.console.out, "unaccepted"),
              std::vector<std::string>{"unaccepted\tFIDO.THEIRS\t2:5030/7"});

    // The dialogue names it in one notice and offers the others.
    RulePoint dialogue(messages, "nnn ");
    // The star accepts any node of net 5020. All 4 messages are counted, but only the offered
    // areas are numbered, in the order in which their tags first appear.
    dialogue.dir.write("orfzelk.cfg", "AcceptFrom 2:5020/*\r\n");
    EXPECT_EQ(runOrfzelk({}, dialogue.console, dialogue.files), 0);
    const std::string out = dialogue.console.out;
    EXPECT_NE(out.find("Not offered, 1 from no accepted link: FIDO.THEIRS (from 2:5030/7).\n"
                       "\n4 homeless messages found in BAD.SQD\n\n"
                       "* OrfZelk 1 = FIDO.OURS\n"
                       "* OrfZelk 2 = FIDO.BOTH\n"),
              std::string::npos)
        << out;
}

TEST(new_area_rules_test, a_night_adds_at_most_max_new_areas_and_holds_the_rest) {
    std::vector<SquishFrame> messages;
    for (const char* tag : {"AREA.ONE", "AREA.TWO", "AREA.THREE", "AREA.FOUR", "AREA.FIVE"})
        messages.push_back(messageOf(tag, 5020, 1042));
    RulePoint run(messages);
    // The keyword is accepted in lower case. Areas are taken in the order of their messages, and
    // each held line ends with the cap that stopped it.
    run.dir.write("orfzelk.cfg", "maxnewareas 2\r\n");
    EXPECT_EQ(run.run({"--yes"}), 1);
    EXPECT_TRUE(run.defines("AREA.ONE"));
    EXPECT_TRUE(run.defines("AREA.TWO"));
    EXPECT_FALSE(run.defines("AREA.THREE"));
    EXPECT_EQ(factsOf(run.console.out, "held"),
              (std::vector<std::string>{"held\tAREA.THREE\t2", "held\tAREA.FOUR\t2",
                                        "held\tAREA.FIVE\t2"}));
    // The next run finds the first two defined and adds the next two.
    EXPECT_EQ(run.run({"--yes"}), 1);
    EXPECT_TRUE(run.defines("AREA.THREE"));
    EXPECT_TRUE(run.defines("AREA.FOUR"));
    EXPECT_FALSE(run.defines("AREA.FIVE"));
    EXPECT_EQ(factsOf(run.console.out, "held"), std::vector<std::string>{"held\tAREA.FIVE\t2"});
}

TEST(new_area_rules_test, the_setting_file_warns_once_with_its_line_and_the_rest_applies) {
    RulePoint run({messageOf("AREA.ONE", 5020, 1042), messageOf("AREA.TWO", 5020, 1042)});
    // The first keyword lacks its final s. It is reported and skipped without stopping the run,
    // and the cap of 1 on the next line still takes effect.
    run.dir.write("orfzelk.cfg", "MaxNewArea 5\r\nMaxNewAreas 1\r\n");
    EXPECT_EQ(run.run({"--yes"}), 1);
    EXPECT_EQ(run.console.direct, "orfzelk: orfzelk.cfg line 1: unknown keyword \"MaxNewArea\"\n");
    EXPECT_EQ(factsOf(run.console.out, "held"), std::vector<std::string>{"held\tAREA.TWO\t1"});
}

// Each message holds its 238-byte header, its AREA kludge and a text of 23 bytes.
TEST(new_area_rules_test, the_scan_report_gives_each_tag_its_state_and_what_it_holds) {
    // The four AREA.ONE messages differ in case, link and date, and their dates are out of order,
    // so the report cannot simply take the first or last message for its fields.
    RulePoint run({messageOf("AREA.ONE", 5020, 1042, "First of one", 3),
                   messageOf("LOCAL", 5020, 1042, "Defined here", 4),
                   messageOf("FIDO.JUNK", 5020, 1042, "Buy now", 5),
                   messageOf("FIDO.THEIRS", 5030, 7, "Not from us", 6),
                   messageOf("AREA.TWO", 5020, 1042, "Held back", 7),
                   messageOf("area.one", 5020, 1043, std::string(70, 'x'), 2),
                   messageOf("AREA.ONE", 5020, 1044, "Tab\there", 9),
                   messageOf("AREA.ONE", 5020, 1045, "fourth link", 8)});
    // With a cap of 1, AREA.ONE takes the only place and AREA.TWO is held. The defined, refused
    // and unaccepted areas between them use none. AREA.ONE is pending though three of its links
    // are not accepted: one accepted message is enough.
    run.dir.write("orfzelk.cfg", "AcceptFrom 2:5020/1042\r\nMaxNewAreas 1\r\n");
    run.dir.write("orfzelk.ref", "FIDO.J*\r\n");
    const std::string before = run.dir.read("squish.cfg") + run.dir.read("orfzelk.ref");
    EXPECT_EQ(run.run({"--scan"}), 0);
    // AREA.ONE holds 4 messages of 238 + 14 + 23 = 275 bytes, 1100 in all. FIDO.THEIRS has a PATH
    // three characters shorter: 238 + 17 + 20 = 275. The dates are the earliest and the latest,
    // the links stop at three, and the subject is that of the latest date. Its tab is written as
    // \x09, because a bare one would split the field.
    EXPECT_EQ(run.console.out,
              "AREA.ONE\tpending\t\t4\t1100\t2026-12-02 10:30:00\t2026-12-09 10:30:00\t"
              "2:5020/1042 2:5020/1043 2:5020/1044\tTab\\x09here\n"
              "LOCAL\tdefined\t\t1\t272\t2026-12-04 10:30:00\t2026-12-04 10:30:00\t2:5020/1042\t"
              "Defined here\n"
              "FIDO.JUNK\trefused\tFIDO.J*\t1\t276\t2026-12-05 10:30:00\t2026-12-05 10:30:00\t"
              "2:5020/1042\tBuy now\n"
              "FIDO.THEIRS\tunaccepted\t\t1\t275\t2026-12-06 10:30:00\t2026-12-06 10:30:00\t"
              "2:5030/7\tNot from us\n"
              "AREA.TWO\theld\t\t1\t275\t2026-12-07 10:30:00\t2026-12-07 10:30:00\t"
              "2:5020/1042\tHeld back\n");
    EXPECT_EQ(run.console.direct, "");
    // A scan only reports: both files are as before, and no lock file remains.
    EXPECT_EQ(run.dir.read("squish.cfg") + run.dir.read("orfzelk.ref"), before);
    EXPECT_FALSE(run.dir.exists("orfzelk.lck"));
}

}  // namespace
}  // namespace orfzelk
