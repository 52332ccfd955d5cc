/*
 * Plays the orphan dialogue with scripted keys against control files held in memory, and compares
 * the exit code, the console text and the bytes of the files and their backups with what is
 * expected. An OrphanPoint is built from the keys and starts with three control files and two
 * pending areas. A test may change the files or the pending names before runDialogue, which reads
 * the two configuration texts, empties the read records and keeps the outcome for updateCount. The
 * toss test calls the dialogue directly instead, because it wraps the console to record when the
 * screen is cleared.
 */
#include "catalogue/echo_area_table.h"
#include "main/adding_dialogues.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orphan_point.h"
#include "support/memory_point.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {
namespace {

using testing::InMemory;
namespace point = testing::point;

// The orphan point in memory, so that a test sees every file the dialogue wrote.
struct OrphanPoint : InMemory {
    explicit OrphanPoint(std::string keys) : InMemory(std::move(keys)) {
        site.messagePath = point::kMessagePath;
        site.bossNodeAddress = point::kBossNode;
        site.osName = "DOS";
        // The count of homeless messages is passed to runDialogue separately, so most tests run 3
        // messages with these two areas.
        pending.names = {"NET.SYSOP.CHAT", "TEST"};
        dir.write("squish.cfg", point::kSquishCfg);
        dir.write("msged.cfg", point::kMsgedCfg);
        dir.write("mail.bat", point::kMailBat);
    }

    // Gives the exit code; the outcome stays for a look at the files updated.
    // The point is read first, as start-up reads it; the record of reads starts after it.
    int runDialogue(int homelessCount) {
        // Both texts are taken here and not in the constructor, so a test can still overwrite or
        // remove a file after building the point.
        const SquishCfgText squishCfg = readSquishCfg(files);
        const MsgedCfgText msgedCfg = readMsgedCfg(files);
        memory.read.clear();
        memory.opened.clear();
        // Kept as a member because updateCount works on it; before a run it would see a default
        // Outcome.
        outcome =
            runOrphanDialogue(console, files, site, homelessCount, pending, squishCfg, msgedCfg);
        return outcome.exitCode;
    }
    int updateCount() const { return configurationUpdates(outcome); }

    SiteConfig site;
    PendingAreas pending;
    Outcome outcome;
};

TEST(orphan_dialogue_test, answer_paths_leave_the_files_and_backups_as_answered) {
    for (const point::AnswerPath& path : point::answerPaths()) {
        // A new point for each path, so no file, backup or unread key carries over to the next
        // one.
        OrphanPoint run(path.keys);
        EXPECT_EQ(run.runDialogue(3), path.exitCode) << path.name;
        EXPECT_EQ(run.console.out, path.console) << path.name;
        EXPECT_EQ(run.console.direct, "") << path.name;
        EXPECT_EQ(run.console.clears, path.clears) << path.name;
        // Catches a path that asks fewer questions than it has keys.
        EXPECT_TRUE(run.console.inputExhausted()) << path.name;
        EXPECT_EQ(run.dir.read("squish.cfg"), path.squishCfg) << path.name;
        EXPECT_EQ(run.dir.read("squish.bak"), path.squishBak) << path.name;
        EXPECT_EQ(run.dir.read("msged.cfg"), path.msgedCfg) << path.name;
        EXPECT_EQ(run.dir.read("msged.bak"), path.msgedBak) << path.name;
        EXPECT_EQ(run.dir.read("mail.bat"), path.mailBat) << path.name;
        EXPECT_EQ(run.dir.read("mail.bak"), path.mailBak) << path.name;
        // Each file answered Y is written after its backup, and nothing else is.
        std::vector<std::string> written;
        // The pairs stand in the order of the questions. The vectors are compared element by
        // element, so this checks the order of the writes too. The pairs hold pointers to the
        // expected backups, which avoids copying their text.
        for (const auto& [backup, file] :
             {std::pair{&path.squishBak, "squish"}, std::pair{&path.msgedBak, "msged"},
              std::pair{&path.mailBak, "mail"}}) {
            // "<missing>" stands for a backup that was not made, so that file adds no names. A
            // path with just the msged backup expects msged.bak, then msged.cfg.
            if (*backup != "<missing>") {
                written.push_back(std::string(file) + ".bak");
                written.push_back(std::string(file) +
                                  (file == std::string("mail") ? ".bat" : ".cfg"));
            }
        }
        EXPECT_EQ(run.memory.written(), written) << path.name;
        EXPECT_EQ(run.memory.removed(), std::vector<std::string>{}) << path.name;
    }
}

// The dialogue answered N, Y, N up to the toss question.
const std::string kNoYesNoUpToToss = point::kSummary + point::kSquishQuestion + "N" +
                                     point::kSquishDeclined + point::kMsgedQuestion + "Y" +
                                     point::kMsgedDone + point::kMailQuestion + "N\n" +
                                     point::kTossQuestion;

// Passes everything on to the scripted console and marks in its transcript where the screen was
// cleared.
class ClearMarkingConsole final : public Console {
  public:
    // Holds a reference, so the scripted console must outlive this wrapper.
    explicit ClearMarkingConsole(ScriptedConsole& inner) : inner_(inner) {}
    void write(std::string_view text) override { inner_.write(text); }
    void writeDirect(std::string_view text) override { inner_.writeDirect(text); }
    void clearScreen() override {
        inner_.clearScreen();
        // The mark goes into the inner transcript itself, so its place among the written text
        // shows when the clearing came.
        inner_.transcript += "<clear>";
    }
    int readKey() override { return inner_.readKey(); }
    std::optional<std::string> readLine() override { return inner_.readLine(); }

  private:
    ScriptedConsole& inner_;
};

TEST(orphan_dialogue_test, toss_clears_the_screen_as_the_last_thing_before_exit_code_one) {
    OrphanPoint run("NYNY");
    ClearMarkingConsole console(run.console);
    // Called without runDialogue, which would pass the point's own console and leave no mark for
    // the clearing.
    EXPECT_EQ(runOrphanDialogue(console, run.files, run.site, 3, run.pending,
                                readSquishCfg(run.files), readMsgedCfg(run.files))
                  .exitCode,
              1);
    // The whole transcript is compared, so any text written after the clearing would make this
    // fail.
    EXPECT_EQ(run.console.transcript, kNoYesNoUpToToss + "Y\n<clear>");
}

// The third key answers for mail.bat, which is not counted: "NNY " gives 0 although mail.bat is
// accepted, and "NYYN" gives 1 for msged.cfg alone.
TEST(orphan_dialogue_test, update_count_counts_the_two_configuration_files) {
    const struct {
        std::string keys;
        int updateCount;
    } cases[] = {{"NNN ", 0}, {"NNY ", 0}, {"YNN ", 1}, {"NYYN", 1}, {"YYYN", 2}};
    for (const auto& c : cases) {
        OrphanPoint run(c.keys);
        run.runDialogue(3);
        EXPECT_EQ(run.updateCount(), c.updateCount) << c.keys;
    }
}

TEST(orphan_dialogue_test, nothing_to_offer_waits_for_a_key_and_touches_nothing) {
    // No homeless message, or only messages of areas that squish.cfg defines (the scan named
    // them and offers none): no question, no closing notice.
    for (const int homelessCount : {0, 2}) {
        // The single key is the one that the closing prompt waits for; inputExhausted below shows
        // that it was taken.
        OrphanPoint run("x");
        // The empty list of names is what leaves nothing to offer: a count of 2 gives the same
        // result as 0.
        run.pending.names.clear();
        EXPECT_EQ(run.runDialogue(homelessCount), 0) << homelessCount;
        EXPECT_EQ(run.console.out, "\n\nNOTHING TO DO! Press a key to continue .. ")
            << homelessCount;
        EXPECT_TRUE(run.console.inputExhausted()) << homelessCount;
        EXPECT_TRUE(run.touchedNothing()) << homelessCount;
        EXPECT_EQ(run.memory.read, std::vector<std::string>{}) << homelessCount;
        EXPECT_EQ(run.memory.opened, std::vector<std::string>{}) << homelessCount;
        EXPECT_EQ(run.dir.read("squish.cfg"), point::kSquishCfg);
    }
}

TEST(orphan_dialogue_test, the_toss_is_offered_with_a_notice_unless_squish_cfg_tosses_bad_msgs) {
    const std::string tossing = point::kSquishCfg;
    std::string notTossing = tossing;
    // 13 is the 11 characters of TossBadMsgs plus CR and LF, so the whole line goes. If the text
    // were not found, erase would throw on the npos position.
    notTossing.erase(notTossing.find("TossBadMsgs\r\n"), 13);
    const std::string notice =
        "\nNOTE: SQUISH.CFG has no TossBadMsgs line. The homeless messages "
        "stay in\nBAD.SQD unless the TOSS runs with the -u switch or "
        "SQUISH.CFG gets TossBadMsgs.\n";
    for (const bool tosses : {true, false}) {
        OrphanPoint run("NYNY");
        // Must come before runDialogue, which reads squish.cfg afresh.
        run.dir.write("squish.cfg", tosses ? tossing : notTossing);
        EXPECT_EQ(run.runDialogue(3), 1);
        // The notice belongs between the mail.bat answer and the toss question; with TossBadMsgs
        // present nothing stands there.
        EXPECT_EQ(run.console.out, point::kSummary + point::kSquishQuestion + "N" +
                                       point::kSquishDeclined + point::kMsgedQuestion + "Y" +
                                       point::kMsgedDone + point::kMailQuestion + "N\n" +
                                       (tosses ? "" : notice) + point::kTossQuestion + "Y\n");
    }
}

TEST(orphan_dialogue_test, other_keys_ask_again_and_end_of_input_answers_no) {
    // "x" and Enter are echoed and the squish.cfg question is put again; the small n then counts
    // as N. No keys are left for msged.cfg and mail.bat, so both are declined with no key echoed.
    OrphanPoint run("x\rn");
    EXPECT_EQ(run.runDialogue(3), 0);
    EXPECT_EQ(run.console.out,
              point::kSummary + point::kSquishQuestion + "x" + point::kSquishQuestion + "\r" +
                  point::kSquishQuestion + "n" + point::kSquishDeclined + point::kMsgedQuestion +
                  point::kMsgedDeclined + point::kMailQuestion + "\n" + point::kClosingNotices);
}

TEST(orphan_dialogue_test, missing_msged_cfg_ends_the_run_before_the_mail_bat_question) {
    OrphanPoint run("YYY");
    // Removed before the run, so the dialogue finds squish.cfg but no msged.cfg. The first Y
    // updates squish.cfg, the second meets the missing file, and the third has no question to
    // answer.
    run.dir.remove("msged.cfg");
    EXPECT_EQ(run.runDialogue(3), 0);
    // The error goes out by writeDirect, so it is absent from the ordinary output compared below.
    EXPECT_EQ(run.console.direct, "\n\rCouldn't open Msged.Cfg!\n\r");
    EXPECT_EQ(run.console.out, point::kSummary + point::kSquishQuestion + "Y" + point::kSquishDone +
                                   point::kMsgedQuestion + "Y\n");
    // The squish.cfg update made before the failure still stands and is counted.
    EXPECT_EQ(run.updateCount(), 1);
    EXPECT_EQ(run.dir.read("squish.cfg"), point::kSquishCfgUpdated);
    EXPECT_EQ(run.dir.read("mail.bat"), point::kMailBat);
    EXPECT_EQ(run.memory.written(), (std::vector<std::string>{"squish.bak", "squish.cfg"}));
}

}  // namespace
}  // namespace orfzelk
