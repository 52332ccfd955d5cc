/*
 * Runs the command-line entry point inside the test process and checks what a caller would see:
 * the exit code, the bytes of the control files, the two console streams and the log. TagPoint
 * sets up a fresh point directory, and its run() passes the arguments on with the fixture's own
 * console and file system. Tests that need a fixed clock, scripted keys, a second console or a
 * failing disk call runOrfzelk directly with those instead. Exit code 1 stands for a gained area
 * throughout, so failed runs that gained nothing are expected to return 0. The last test leaves
 * the runs aside and renders a hand-built RunReport.
 */
#include "main/unattended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/run_lock.h"
#include "main/report_facts.h"
#include "main/run_report.h"
#include "main/startup.h"
#include "orphan_point.h"
#include "support/forwarding_file_system.h"
#include "support/in_process.h"
#include "support/memory_file_system.h"

namespace orfzelk {
namespace {

// The report's warning of a removal at a point whose setting file has no areafix password.
constexpr std::string_view kNoPasswordWarning =
    "orfzelk: no areafix request was written: an AreafixPassword line in orfzelk.cfg would send "
    "one to the boss's areafix robot\n";

using testing::InProcess;
namespace point = testing::point;

// A point directory with two areas, FIDO.TEST and LOCAL. The table tests build a new one for each
// case, because a backup, log or lock file left by one run would spoil the checks of the next.
struct TagPoint : InProcess {
    TagPoint() {
        dir.write("Vor.Cfg", point::vorCfg());
        dir.write("squish.cfg", point::kSquishCfg);
        dir.write("msged.cfg", point::kMsgedCfg);
        dir.write("mail.bat", point::kMailBatWithOldAreas);
    }
    // Passes no clock, so a log written through it carries a date the test cannot predict. Tests
    // that compare whole log lines call runOrfzelk with nightTime instead.
    int run(const std::vector<std::string>& arguments) {
        return runOrfzelk(arguments, console, files);
    }
    // The three control files as they stand.
    std::string files3() const {
        // Joined without separators, which is enough for before-and-after comparisons: a change in
        // one of the files makes the strings differ, but the failure does not say which file it
        // was.
        return dir.read("squish.cfg") + dir.read("msged.cfg") + dir.read("mail.bat");
    }
};

// Builds an expected text by cutting the first occurrence of a line from a fixture. The line must
// match byte for byte, column spacing and CRLF included.
std::string without(std::string text, const std::string& line) {
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    // A missing line has already been recorded as a failure; returning the text uncut lets the
    // test go on, where erase at npos would throw out_of_range.
    return at == std::string::npos ? text : text.erase(at, line.size());
}

// The report of adding NET.SYSOP.CHAT and TEST to the point.
const std::string kAddedTwo =
    "added\tNET.SYSOP.CHAT\tsquish.cfg\tC:\\FIDO\\Msg\\NET_CHAT\n"
    "added\tTEST\tsquish.cfg\tC:\\FIDO\\Msg\\TEST\n"
    "backup\tsquish.cfg\tsquish.bak\n"
    "added\tNET.SYSOP.CHAT\tmsged.cfg\tC:\\FIDO\\Msg\\NET_CHAT\n"
    "added\tTEST\tmsged.cfg\tC:\\FIDO\\Msg\\TEST\n"
    "backup\tmsged.cfg\tmsged.bak\n"
    "added\tNET.SYSOP.CHAT\tmail.bat\tC:\\FIDO\\Msg\\NET_CHAT\n"
    "added\tTEST\tmail.bat\tC:\\FIDO\\Msg\\TEST\n"
    "backup\tmail.bat\tmail.bak\n"
    "toss\tsquish.cfg or msged.cfg gained an area: exit code 1\n";

// Covers the three changing options with tags typed in another letter case than the control files
// use. The reports are expected to give LOCAL and FIDO.TEST as the files spell them, and new areas
// in capitals.
TEST(unattended_test, areas_are_named_by_tag_in_any_letter_case) {
    const std::string localSquish = "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m100\r\n";
    const std::string localMsged = "Squish Echo \"Local\" C:\\FIDO\\Msg\\LOCAL LOCAL\r\n";
    // Each case pins the whole content of two control files and the whole report. The limit case
    // leaves msged.cfg as it was and keeps its backup as squish.wrk, where adding and removing use
    // squish.bak. Its numbers show each tag taking its own value: FIDO.TEST goes from 200 to 50
    // and LOCAL from 100 to 7 in one run.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string squishCfg;
        std::string msgedCfg;
        std::string out;
    } cases[] = {
        {{"--remove", "lOcAl"},
         0,
         without(point::kSquishCfg, localSquish),
         without(point::kMsgedCfg, localMsged),
         "removed\tLOCAL\tsquish.cfg\tC:\\FIDO\\Msg\\LOCAL\n"
         "backup\tsquish.cfg\tsquish.bak\n"
         "removed\tLOCAL\tmsged.cfg\tC:\\FIDO\\Msg\\LOCAL\n"
         "backup\tmsged.cfg\tmsged.bak\n"
         "removed\tLOCAL\tmail.bat\tC:\\FIDO\\Msg\\LOCAL\n"
         "backup\tmail.bat\tmail.bak\n"
         "refusing\tLOCAL\torfzelk.ref\n"},
        {{"--limit", "Fido.Test=50", "local=7"},
         0,
         testing::dos("; Squish configuration of point 2:2448/41.7\n"
                      "Address 2:2448/41.7\n"
                      "NetFile C:\\FIDO\\Inbound\n"
                      "TossBadMsgs\n"
                      "; VOR MaxMsg -$m200\n"
                      "EchoArea FIDO.TEST      C:\\FIDO\\Msg\\FIDOTEST  -$m50   2:2448/41\n"
                      "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m7\n"
                      "; Routing\n"
                      "Route Hold No-Arc *\n"),
         point::kMsgedCfg,
         "limit\tFIDO.TEST\tsquish.cfg\t-$M200\t-$M50\n"
         "limit\tLOCAL\tsquish.cfg\t-$M100\t-$M7\n"
         "backup\tsquish.cfg\tsquish.wrk\n"},
        {{"--add", "net.sysop.chat", "test"},
         1,
         point::kSquishCfgUpdated,
         point::kMsgedCfgUpdated,
         kAddedTwo},
    };
    for (const auto& c : cases) {
        TagPoint run;
        // The first argument, the option, labels a failure, as it differs from case to case.
        EXPECT_EQ(run.run(c.arguments), c.exitCode) << c.arguments.front();
        EXPECT_EQ(run.dir.read("squish.cfg"), c.squishCfg) << c.arguments.front();
        EXPECT_EQ(run.dir.read("msged.cfg"), c.msgedCfg) << c.arguments.front();
        EXPECT_EQ(run.console.out, c.out) << c.arguments.front();
        // A removal warns that the boss is not told of it.
        EXPECT_EQ(run.console.direct,
                  c.arguments.front() == "--remove" ? std::string(kNoPasswordWarning) : "")
            << c.arguments.front();
        // An unattended run must leave the screen alone, since its output may be going to a file.
        EXPECT_EQ(run.console.clears, 0);
    }
}

// The tags are checked as a whole before anything is written. In the first case local and
// fido.test are both defined and could be removed, yet NO.SUCH between them stops the run for all
// three.
TEST(unattended_test, a_tag_squish_cfg_does_not_define_changes_nothing_for_any_tag) {
    const struct {
        std::vector<std::string> arguments;
        // The tag as it was typed, because the message repeats it unchanged: no.such stays in
        // small letters. In the third case the doubled fido.test is not what gets reported; the
        // undefined Gone is.
        std::string unknown;
    } cases[] = {
        {{"--remove", "local", "NO.SUCH", "fido.test"}, "NO.SUCH"},
        {{"--limit", "local=5", "no.such=3"}, "no.such"},
        {{"--remove", "fido.test", "fido.test", "Gone", "--dry-run"}, "Gone"},
    };
    for (const auto& c : cases) {
        TagPoint run;
        const std::string before = run.files3();
        // The run fails and still returns 0, because 1 would tell the caller that an area was
        // gained and a toss is due.
        EXPECT_EQ(run.run(c.arguments), 0) << c.unknown;
        EXPECT_EQ(run.files3(), before) << c.unknown;
        // Both backup names of squish.cfg are looked for, as removing writes squish.bak and
        // changing a limit writes squish.wrk.
        EXPECT_FALSE(run.dir.exists("squish.bak") || run.dir.exists("squish.wrk") ||
                     run.dir.exists("msged.bak") || run.dir.exists("mail.bak"))
            << c.unknown;
        EXPECT_EQ(run.console.out, "") << c.unknown;
        // The comparison covers the whole stream, so it also proves that the areafix warning of a
        // removal is absent when nothing was removed.
        EXPECT_EQ(run.console.direct, "orfzelk: squish.cfg defines no echo area " + c.unknown +
                                          "; nothing was changed\n");
        // A run that failed logs why, and a dry run logs nothing.
        if (c.arguments.back() == "--dry-run") {
            // Reached by the third case alone, whose last argument is --dry-run.
            EXPECT_FALSE(run.dir.exists("orfzelk.log"));
        } else {
            // Searches for the part after the date, because run() uses no fixed clock. The leading
            // blank and ORFZ tie the match to a log entry.
            EXPECT_TRUE(run.dir.read("orfzelk.log")
                            .find(" ORFZ squish.cfg defines no echo area " + c.unknown) !=
                        std::string::npos);
        }
    }
}

// One run mixes a defined tag, an unusable name, a good tag, its repetition in capitals and a name
// that looks like a limit. A refusal must not stop the tags after it, so test is still added
// although bad|name comes before it.
TEST(unattended_test, add_refuses_what_manual_entry_refuses_and_adds_the_others) {
    TagPoint run;
    // The 1 comes from TEST alone; the refused tags have no part in the exit code.
    EXPECT_EQ(run.run({"--add", "Local", "bad|name", "test", "TEST", "-$x"}), 1);
    const std::string local = "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m100\r\n";
    std::string squishCfg = point::kSquishCfg;
    // The new line is expected directly behind LOCAL, the last EchoArea line, and before the
    // routing part. Adding the length of the found line to its position gives the place just after
    // its CRLF.
    squishCfg.insert(squishCfg.find(local) + local.size(),
                     "EchoArea  TEST         C:\\FIDO\\Msg\\TEST      -$m200  2:2448/41\r\n");
    EXPECT_EQ(run.dir.read("squish.cfg"), squishCfg);
    // Each refusal one fact, then the adding of TEST alone.
    EXPECT_EQ(run.console.out,
              "defined\tLocal\tsquish.cfg\n"
              "refused\tbad|name\tnot usable in the control files\n"
              "refused\tTEST\tgiven before\n"
              "refused\t-$x\tnot usable in the control files\n"
              "added\tTEST\tsquish.cfg\tC:\\FIDO\\Msg\\TEST\n"
              "backup\tsquish.cfg\tsquish.bak\n"
              "added\tTEST\tmsged.cfg\tC:\\FIDO\\Msg\\TEST\n"
              "backup\tmsged.cfg\tmsged.bak\n"
              "added\tTEST\tmail.bat\tC:\\FIDO\\Msg\\TEST\n"
              "backup\tmail.bat\tmail.bak\n"
              "toss\tsquish.cfg or msged.cfg gained an area: exit code 1\n");
    // Refused tags are facts on the other stream, not warnings, so nothing may appear here.
    EXPECT_EQ(run.console.direct, "");
}

TEST(unattended_test, what_vor_cfg_lacks_is_a_warning_and_its_values_are_not_shown) {
    TagPoint run;
    run.dir.write("Vor.Cfg", testing::dos(std::string(16, '\n') + "C:\\FIDO\n"));
    // Missing lines cost a warning and no more: the area still reaches all three control files,
    // and the exit code announces it.
    EXPECT_EQ(run.run({"--add", "NEW.AREA"}), 1);
    EXPECT_EQ(run.console.out,
              "added\tNEW.AREA\tsquish.cfg\tC:\\FIDO\\Msg\\NEW.AREA\n"
              "backup\tsquish.cfg\tsquish.bak\n"
              "added\tNEW.AREA\tmsged.cfg\tC:\\FIDO\\Msg\\NEW.AREA\n"
              "backup\tmsged.cfg\tmsged.bak\n"
              "added\tNEW.AREA\tmail.bat\tC:\\FIDO\\Msg\\NEW.AREA\n"
              "backup\tmail.bat\tmail.bak\n"
              "toss\tsquish.cfg or msged.cfg gained an area: exit code 1\n");
    // The warning gives the count of lines and the numbers of the missing ones, but nothing of
    // what the file holds.
    EXPECT_EQ(run.console.direct,
              "orfzelk: Vor.Cfg has 17 lines: lines 25 and 47 are missing, their values stay "
              "empty\n");
}

// A disk that fails the replace of one control file, after its backup.
class FailingReplace final : public testing::ForwardingFileSystem {
  public:
    // Takes the name of the one file whose replacement is to fail; calls for other names go
    // through to the wrapped file system.
    FailingReplace(FileSystem& next, std::string failing)
        : ForwardingFileSystem(next), failing_(std::move(failing)) {}
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
        // Compares the name exactly, letter case included, so it must be spelled as the program
        // passes it. Returning before the forwarding call is what keeps the old bytes in place.
        if (name == failing_)
            return FileResult::failure("write failed: File too large");
        return ForwardingFileSystem::replaceFileIfUnchanged(name, bytes, expected);
    }

  private:
    std::string failing_;
};

TEST(unattended_test, the_exit_code_follows_the_files_gained_also_after_a_failure) {
    // squish.cfg gains the area, then msged.cfg or mail.bat fails: the toss can still place the
    // messages of squish.cfg's new area, and the files left behind are named. With squish.cfg
    // failing nothing is gained, and nothing is out of step.
    const struct {
        // Adding and removing behave differently after a failure. With msged.cfg failing, an
        // addition stops there and leaves mail.bat behind as well, while a removal goes on and
        // still updates mail.bat.
        std::vector<std::string> arguments;
        const char* failing;
        // Decided by what squish.cfg or msged.cfg gained before the failure. A failing mail.bat
        // therefore still gives 1, a failing squish.cfg gives 0, and a removal gives 0 wherever it
        // fails.
        int exitCode;
        const char* outOfStep;  // the line, or nothing
    } cases[] = {
        {{"--add", "NEW.AREA"},
         "msged.cfg",
         1,
         "orfzelk: the control files are out of step: squish.cfg was updated, msged.cfg and "
         "mail.bat were left behind; orfzelk --sync mends them from squish.cfg\n"},
        {{"--add", "NEW.AREA"},
         "mail.bat",
         1,
         "orfzelk: the control files are out of step: squish.cfg and msged.cfg were updated, "
         "mail.bat was left behind; orfzelk --sync mends them from squish.cfg\n"},
        {{"--add", "NEW.AREA"}, "squish.cfg", 0, nullptr},
        {{"--remove", "local"},
         "msged.cfg",
         0,
         "orfzelk: the control files are out of step: squish.cfg and mail.bat were updated, "
         "msged.cfg was left behind; orfzelk --sync mends them from squish.cfg\n"
         "orfzelk: no areafix request was written: an AreafixPassword line in orfzelk.cfg would "
         "send one to the boss's areafix robot\n"},
        {{"--remove", "local"}, "squish.cfg", 0, nullptr},
    };
    for (const auto& c : cases) {
        TagPoint run;
        const std::string before = run.dir.read(c.failing);
        // Wraps the fixture's own file system, so the writes that succeed still land in run.dir
        // and can be read back from there. TagPoint::run() cannot be used here, as it passes the
        // unwrapped one.
        FailingReplace files(run.files, c.failing);
        const std::string label = c.arguments.front() + " " + c.failing;
        EXPECT_EQ(runOrfzelk(c.arguments, run.console, files), c.exitCode) << label;
        EXPECT_EQ(run.dir.read(c.failing), before) << label;
        const std::string failing(c.failing);
        // Only a removal stopped at squish.cfg adds this ending. In the other cases either the
        // out-of-step line tells the state of the files, or the message ends with the failing
        // file.
        const std::string more = failing == "squish.cfg" && c.arguments.front() == "--remove"
                                     ? "; so are msged.cfg and mail.bat"
                                     : "";
        // The null test on outOfStep is needed, because appending a null char pointer to a string
        // is undefined. An empty text in its place demands that no further line follows the
        // failure.
        EXPECT_EQ(run.console.direct,
                  "orfzelk: cannot update " + failing + " (" + run.dir.file(failing) +
                      "): the new content could not be written: write failed: File too large; "
                      "it is unchanged" +
                      more + "\n" + (c.outOfStep ? c.outOfStep : ""))
            << label;
    }
}

// The limits are expected with a capital M, although squish.cfg writes -$m200 and -$m100.
TEST(unattended_test, list_prints_tag_base_and_limit_by_tabs) {
    TagPoint run;
    EXPECT_EQ(run.run({"--list"}), 0);
    EXPECT_EQ(run.console.out,
              "FIDO.TEST\tC:\\FIDO\\Msg\\FIDOTEST\t-$M200\nLOCAL\tC:\\FIDO\\Msg\\LOCAL\t-$M100\n");
    // Listing only reads, so it takes no lock and must not leave a lock file in the directory.
    EXPECT_FALSE(run.dir.exists("orfzelk.lck"));
}

// The clock of the tests: the first of January 2027, 03:12:44.
DateTime nightTime() {
    // Year, month, day, hour, minute and second; the log shows them as "01 Jan 27 03:12:44". The
    // function itself is handed to the run as its clock, so all entries of a run carry the same
    // time.
    return {2027, 1, 1, 3, 12, 44};
}

TEST(unattended_test, a_quiet_night_with_nothing_to_do_prints_and_writes_nothing) {
    // No Bad.Sqd at all is no homeless mail: no failure, exit 0; quiet, not a line.
    TagPoint run;
    const std::string before = run.files3();
    EXPECT_EQ(runOrfzelk({"--yes", "--quiet"}, run.console, run.files, nightTime), 0);
    EXPECT_EQ(run.console.out, "");
    EXPECT_EQ(run.console.direct, "");
    EXPECT_EQ(run.files3(), before);
    // The lock file outlasts the run and is the one thing a night without work adds. The exact
    // list also rules out a log and backups.
    EXPECT_TRUE(
        run.dir.holdsOnly({"Vor.Cfg", "squish.cfg", "msged.cfg", "mail.bat", "orfzelk.lck"}));

    // Without --quiet the same night is one "nothing" fact, and still no failure.
    TagPoint loud;
    EXPECT_EQ(runOrfzelk({"--yes"}, loud.console, loud.files, nightTime), 0);
    // The fact gives the path as the point knows it, the host path behind it and the drive
    // mapping, so that a wrong mapping shows up as the cause of missing mail.
    EXPECT_EQ(loud.console.out,
              "nothing\tno Bad.Sqd: no homeless mail at C:\\FIDO\\Msg\\Bad.Sqd (" +
                  loud.dir.file("FIDO/Msg/Bad.Sqd") + "; C: is ORFZELK_DRIVE_C=" + loud.dir.path() +
                  ")\n");
    EXPECT_EQ(loud.console.direct, "");
    // A "nothing" fact is no change, and a run without a change or a failure starts no log.
    EXPECT_FALSE(loud.dir.exists("orfzelk.log"));

    // A real change is reported under --quiet too; the same run again finds it done and is silent.
    TagPoint twice;
    EXPECT_EQ(runOrfzelk({"--add", "net.sysop.chat", "test", "--quiet"}, twice.console, twice.files,
                         nightTime),
              1);
    EXPECT_EQ(twice.console.out, kAddedTwo);
    // Log and control files are kept as they stand after the first run, to prove that the second
    // run touches neither.
    const std::string log = twice.dir.read("orfzelk.log");
    const std::string changed = twice.files3();
    // A console of its own, so that the text of the first run cannot hide what the second one
    // prints.
    ScriptedConsole second;
    // The same arguments now give 0: both tags are defined already, so no area is gained and no
    // toss is called for.
    EXPECT_EQ(
        runOrfzelk({"--add", "net.sysop.chat", "test", "--quiet"}, second, twice.files, nightTime),
        0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.direct, "");
    EXPECT_EQ(twice.files3(), changed);
    EXPECT_EQ(twice.dir.read("orfzelk.log"), log);
}

TEST(unattended_test, the_log_holds_the_facts_of_each_changing_run_dated) {
    // The log carries the facts of the report in the same order, with blanks where the console has
    // tabs. A plus marks a fact or change, an exclamation mark a warning or failure.
    const std::string added =
        "+ 01 Jan 27 03:12:44 ORFZ added NET.SYSOP.CHAT squish.cfg C:\\FIDO\\Msg\\NET_CHAT\n"
        "+ 01 Jan 27 03:12:44 ORFZ added TEST squish.cfg C:\\FIDO\\Msg\\TEST\n"
        "+ 01 Jan 27 03:12:44 ORFZ backup squish.cfg squish.bak\n"
        "+ 01 Jan 27 03:12:44 ORFZ added NET.SYSOP.CHAT msged.cfg C:\\FIDO\\Msg\\NET_CHAT\n"
        "+ 01 Jan 27 03:12:44 ORFZ added TEST msged.cfg C:\\FIDO\\Msg\\TEST\n"
        "+ 01 Jan 27 03:12:44 ORFZ backup msged.cfg msged.bak\n"
        "+ 01 Jan 27 03:12:44 ORFZ added NET.SYSOP.CHAT mail.bat C:\\FIDO\\Msg\\NET_CHAT\n"
        "+ 01 Jan 27 03:12:44 ORFZ added TEST mail.bat C:\\FIDO\\Msg\\TEST\n"
        "+ 01 Jan 27 03:12:44 ORFZ backup mail.bat mail.bak\n"
        "+ 01 Jan 27 03:12:44 ORFZ toss squish.cfg or msged.cfg gained an area: exit code 1\n";
    // The same areas from Bad.Sqd, by --yes and by the dialogue answered Y four times, give the
    // same log; the log is appended to.
    for (const bool dialogue : {false, true}) {
        TagPoint run;
        run.dir.write("FIDO/Msg/Bad.Sqd", point::badSqd());
        run.dir.write("orfzelk.log", "earlier\n");
        ScriptedConsole keys("yyyy");
        // An empty argument list starts the dialogue, which then reads the scripted keys; with
        // --yes the areas are taken without questions.
        const std::vector<std::string> arguments =
            dialogue ? std::vector<std::string>{} : std::vector<std::string>{"--yes"};
        EXPECT_EQ(runOrfzelk(arguments, keys, run.files, nightTime), 1) << dialogue;
        // The earlier line must still stand in front, which a log that was rewritten instead of
        // extended would lose.
        EXPECT_EQ(run.dir.read("orfzelk.log"), "earlier\n" + added) << dialogue;
    }
    // The removal dialogue logs what it removed; --log names another file, and "-" none.
    TagPoint removal;
    // The keys have to end in the removal of LOCAL, the second of the two areas, which the log
    // entries below confirm.
    ScriptedConsole keys(".2\n\ny");
    EXPECT_EQ(runOrfzelk({"-x"}, keys, removal.files, nightTime), 0);
    EXPECT_EQ(removal.dir.read("orfzelk.log"),
              "+ 01 Jan 27 03:12:44 ORFZ removed LOCAL squish.cfg C:\\FIDO\\Msg\\LOCAL\n"
              "+ 01 Jan 27 03:12:44 ORFZ backup squish.cfg squish.bak\n"
              "+ 01 Jan 27 03:12:44 ORFZ removed LOCAL msged.cfg C:\\FIDO\\Msg\\LOCAL\n"
              "+ 01 Jan 27 03:12:44 ORFZ backup msged.cfg msged.bak\n"
              "+ 01 Jan 27 03:12:44 ORFZ removed LOCAL mail.bat C:\\FIDO\\Msg\\LOCAL\n"
              "+ 01 Jan 27 03:12:44 ORFZ backup mail.bat mail.bak\n"
              "+ 01 Jan 27 03:12:44 ORFZ refusing LOCAL orfzelk.ref\n"
              "! 01 Jan 27 03:12:44 ORFZ no areafix request was written: an AreafixPassword line "
              "in orfzelk.cfg would send one to the boss's areafix robot\n");
    TagPoint named;
    EXPECT_EQ(runOrfzelk({"--limit", "local=7", "--log", "night.log"}, named.console, named.files,
                         nightTime),
              0);
    EXPECT_EQ(named.dir.read("night.log"),
              "+ 01 Jan 27 03:12:44 ORFZ limit LOCAL squish.cfg -$M100 -$M7\n"
              "+ 01 Jan 27 03:12:44 ORFZ backup squish.cfg squish.wrk\n");
    // A file given with --log takes the place of the default log; it is not written beside it.
    EXPECT_FALSE(named.dir.exists("orfzelk.log"));
    TagPoint none;
    EXPECT_EQ(runOrfzelk({"--limit", "local=7", "--log", "-"}, none.console, none.files, nightTime),
              0);
    // The dash must not be taken for a file name either, so both names are checked.
    EXPECT_FALSE(none.dir.exists("orfzelk.log") || none.dir.exists("-"));
    // The setting file's LogFile, where no --log is given.
    TagPoint setting;
    // Without this line in the setting file the entries would go to orfzelk.log, as in the runs
    // above.
    setting.dir.write("orfzelk.cfg", "LogFile fido.log\r\n");
    EXPECT_EQ(runOrfzelk({"--limit", "local=7"}, setting.console, setting.files, nightTime), 0);
    EXPECT_TRUE(setting.dir.exists("fido.log"));
    EXPECT_FALSE(setting.dir.exists("orfzelk.log"));
}

TEST(unattended_test, a_run_outside_a_point_directory_writes_no_log) {
    testing::TempDir elsewhere;
    ScriptedConsole console;
    // An empty drive map is enough, because the run ends at Vor.Cfg before a path with a drive
    // letter matters.
    const auto files = makeHostFileSystem(elsewhere.path(), DriveMap());
    // Returns 0 although the run failed, as no area was gained.
    EXPECT_EQ(runOrfzelk({"--yes"}, console, *files, nightTime), 0);
    EXPECT_EQ(console.direct, "orfzelk: cannot open Vor.Cfg (" + elsewhere.file("Vor.Cfg") +
                                  "): No such file or directory\n");
    // Neither log nor lock file may appear: a run started in the wrong directory must leave it as
    // it found it.
    EXPECT_TRUE(elsewhere.holdsOnly({}));
}

TEST(unattended_test, a_log_that_cannot_be_written_is_one_warning_and_the_files_still_change) {
    testing::MemoryFileSystem files;
    files.put("Vor.Cfg", point::vorCfg());
    files.put("squish.cfg", point::kSquishCfg);
    files.put("msged.cfg", point::kMsgedCfg);
    files.put("mail.bat", point::kMailBatWithOldAreas);
    // The log exists and is empty before it is made read-only, so the last check can tell that not
    // a byte reached it.
    files.put("orfzelk.log", "");
    files.setReadOnly("orfzelk.log");
    ScriptedConsole console;
    // The exit code still follows the areas gained; a log that fails does not turn 1 into 0.
    EXPECT_EQ(runOrfzelk({"--add", "net.sysop.chat", "test"}, console, files, nightTime), 1);
    EXPECT_EQ(*files.get("squish.cfg"), point::kSquishCfgUpdated);
    EXPECT_EQ(*files.get("msged.cfg"), point::kMsgedCfgUpdated);
    EXPECT_EQ(console.out, kAddedTwo);
    // A single line for the whole run, although ten facts were due for the log.
    EXPECT_EQ(console.direct,
              "orfzelk: cannot write the log orfzelk.log (./orfzelk.log): the file is read-only; "
              "the control files are as reported\n");
    EXPECT_EQ(*files.get("orfzelk.log"), "");
}

// A failure names the host path tried and how its drive letter was mapped, or that it was not.
TEST(unattended_test, a_path_is_named_with_its_host_path_and_the_drive_mapping) {
    testing::MemoryFileSystem unmapped;
    EXPECT_EQ(placeText(unmapped, "C:\\FIDO\\Msg\\Bad.Sqd"),
              "C:\\FIDO\\Msg\\Bad.Sqd (/C:/FIDO/Msg/Bad.Sqd; C: is not mapped, ORFZELK_DRIVE_C "
              "is not set)");
    // A name without a drive letter gets its host path alone, with no word about a mapping.
    EXPECT_EQ(placeText(unmapped, "squish.cfg"), "squish.cfg (./squish.cfg)");
    TagPoint mapped;
    // The path keeps the letter case it was given with, while the drive letter and its variable
    // are named in capitals: c: is reported as C: and ORFZELK_DRIVE_C.
    EXPECT_EQ(placeText(mapped.files, "c:\\fido\\MSG\\bad.sqd"),
              "c:\\fido\\MSG\\bad.sqd (" + mapped.dir.file("fido/MSG/bad.sqd") +
                  "; C: is ORFZELK_DRIVE_C=" + mapped.dir.path() + ")");
}

TEST(unattended_test, a_held_lock_is_one_failure_line_and_wait_waits_for_its_end) {
    TagPoint run;
    // The test holds the lock itself, so the runs below meet one in use. LockFileWrites::note
    // leaves the holder's process number in the lock file, which the refusal has to quote.
    RunLockAttempt held = tryRunLock(run.dir.file("orfzelk.lck"), LockFileWrites::note);
    // Stops the test at once on failure, as without the lock the checks after it would mean
    // nothing.
    ASSERT_EQ(held.status, RunLockAttempt::Status::acquired) << held.reason;
    std::string holder = run.dir.read("orfzelk.lck");
    // Drops the line end behind the process number, so that the number fits inside the sentence:
    // "4711\n" becomes "4711".
    holder.pop_back();
    const std::string refusal = "orfzelk: another run of ORFZELK (process " + holder +
                                ") is working on this point; nothing was changed\n";
    const std::string before = run.files3();
    // Without --wait at once, with it after the time given; the holder is named either way.
    for (const bool wait : {false, true}) {
        ScriptedConsole console;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> arguments = {"--add", "test", "--quiet"};
        if (wait)
            arguments.insert(arguments.end(), {"--wait", "1"});
        EXPECT_EQ(runOrfzelk(arguments, console, run.files, nightTime), 0);
        const auto took = std::chrono::steady_clock::now() - start;
        // Checks both directions at once: with --wait 1 the run must last at least a second, and
        // without it less than one.
        EXPECT_EQ(wait, took >= std::chrono::seconds(1)) << wait;
        EXPECT_EQ(console.out, "");
        // Printed in spite of --quiet, because that option does not hold back failures.
        EXPECT_EQ(console.direct, refusal);
    }
    EXPECT_EQ(run.files3(), before);
    EXPECT_FALSE(run.dir.exists("orfzelk.log"));
    // The lock ends while the run waits: the run goes on.
    std::thread holding([&] {
        // Gives the run time to start and find the lock taken. If it starts later than that it
        // simply gets the free lock, and the test passes all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The thread works on held by reference; the main thread leaves it alone until the join.
        held.lock.reset();
    });
    ScriptedConsole after;
    // The 20 seconds are an upper limit, not a fixed delay: the run goes on once the lock is free.
    EXPECT_EQ(runOrfzelk({"--add", "test", "--wait", "20"}, after, run.files, nightTime), 1);
    // Must come before held and the thread object end, since destroying a thread that was not
    // joined terminates the program. The checks above do not leave the function, so this line is
    // reached.
    holding.join();
    EXPECT_EQ(after.direct, "");
    EXPECT_TRUE(after.out.starts_with("added\tTEST\tsquish.cfg\t")) << after.out;
}

// The report's lines: a fact on standard output, tab-separated, a warning and a failure on
// standard error after "orfzelk: "; every line with the console's line end, and no byte of a
// name that could split or end a line.
TEST(unattended_test, the_report_renders_each_entry_once_on_the_stream_of_its_kind) {
    RunReport report;
    report.fact("defined", {"FIDO.SYSOP", "squish.cfg"});
    // The tab, CR and LF inside the name must come out as \x09, \x0D and \x0A; raw, the tab would
    // look like a further field and the LF like a new entry.
    report.change("added", {"EVIL\tNAME\r\n", "squish.cfg", "C:\\FIDO\\Msg\\EVILNAME"});
    report.warning("a warning");
    // The LF at the end belongs to the message and is escaped too; it does not serve as the line
    // end.
    report.failure("cannot open msged.cfg (/p/msged.cfg): Permission denied\n");
    ScriptedConsole unix;
    printReport(unix, report, false);
    EXPECT_EQ(unix.out,
              "defined\tFIDO.SYSOP\tsquish.cfg\n"
              "added\tEVIL\\x09NAME\\x0D\\x0A\tsquish.cfg\tC:\\FIDO\\Msg\\EVILNAME\n");
    EXPECT_EQ(unix.direct,
              "orfzelk: a warning\n"
              "orfzelk: cannot open msged.cfg (/p/msged.cfg): Permission denied\\x0A\n");
    ScriptedConsole windows;
    windows.lineEndText = "\r\n";
    // The same report again, this time quiet. It holds a change and a failure, so nothing is held
    // back, not even the plain fact and the warning. Only the line ends differ from the first
    // printing.
    printReport(windows, report, true);
    EXPECT_EQ(windows.out,
              "defined\tFIDO.SYSOP\tsquish.cfg\r\n"
              "added\tEVIL\\x09NAME\\x0D\\x0A\tsquish.cfg\tC:\\FIDO\\Msg\\EVILNAME\r\n");
    EXPECT_EQ(windows.direct,
              "orfzelk: a warning\r\n"
              "orfzelk: cannot open msged.cfg (/p/msged.cfg): Permission denied\\x0A\r\n");
    // The line end is an argument here and does not come from a console. An escaped tab stays \x09
    // and is not turned into the blank that separates fields.
    EXPECT_EQ(logText(report, nightTime(), "\r\n"),
              "+ 01 Jan 27 03:12:44 ORFZ defined FIDO.SYSOP squish.cfg\r\n"
              "+ 01 Jan 27 03:12:44 ORFZ added EVIL\\x09NAME\\x0D\\x0A squish.cfg "
              "C:\\FIDO\\Msg\\EVILNAME\r\n"
              "! 01 Jan 27 03:12:44 ORFZ a warning\r\n"
              "! 01 Jan 27 03:12:44 ORFZ cannot open msged.cfg (/p/msged.cfg): Permission "
              "denied\\x0A\r\n");
    // Quiet: a report of facts and warnings without a change or a failure prints nothing.
    RunReport calm;
    // Added with fact() and not change(), and that difference is what keeps the report silent.
    calm.fact("nothing", {"no area is left to add"});
    calm.warning("a warning");
    ScriptedConsole quiet;
    printReport(quiet, calm, true);
    EXPECT_EQ(quiet.out + quiet.direct, "");
}

}  // namespace
}  // namespace orfzelk
