#include "manual/area_removal.h"
#include "manual/control_file_removal.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "main/area_listing.h"
#include "main/removal_dialogue.h"
#include "main/startup.h"
#include "support/golden.h"
#include "support/in_process.h"
#include "support/memory_point.h"
#include "support/scripted_console.h"
#include "support/shown_steps.h"

namespace orfzelk {
namespace {

// What the dialogue says after the passes at a point whose setting file has no password.
constexpr std::string_view kNoAreafixPassword =
    "\nNo areafix request was written: an AreafixPassword line in orfzelk.cfg would send one to "
    "the boss's areafix robot.\n";

using testing::dos;
using testing::InMemory;
using Names = std::vector<std::string>;

// The point of these tests, in tests/golden/removal/point; what a removal leaves is stored beside
// it, one directory for each choice of areas (matchesGolden writes them anew while updating).
std::string fixture(const char* name) {
    return testing::goldenBytes(std::string("removal/point/") + name);
}

// Rows of the echo area table, numbered for the operator from 1:
//   1 BAD  2 LOCAL  3 LOCAL2  4 SYSOCHAT  5 FIDOTEST  6 NET_CHAT  7 ECHOES  8 DOGS
// A remark names LOCAL's line and NET.CHAT's line names the DOGS path in a remark.
const std::string kSquishCfg = fixture("squish.cfg");

// The areas in another order than squish.cfg; FIDOTEST is defined by a Fido line.
const std::string kMsgedCfg = fixture("msged.cfg");

// Lines before the ":SQP" marker name LOCAL; after it the maintenance sections and ":dos".
const std::string kMailBat = fixture("mail.bat");

// Whether a control file is what the removal of the areas `chosen` leaves, as stored in
// tests/golden/removal/<chosen>/<name>.
::testing::AssertionResult leftAs(const std::string& chosen, const char* name,
                                  const std::string& bytes) {
    return testing::matchesGolden("removal/" + chosen + "/" + name, bytes);
}

// The text without the given whole lines (each must be there, and goes once).
std::string without(std::string text, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) {
        // The line end is part of the match; without it a line ending in LOCAL would also match
        // the beginning of one ending in LOCAL2.
        const std::string whole = std::string(line) + "\r\n";
        const bool first = text.starts_with(whole);
        // The newline in front ties the match to the start of a line, which keeps it off a remark
        // such as "; EchoArea LOCAL". The first line of the text has no newline before it and is
        // therefore tested separately.
        std::size_t at = first ? 0 : text.find("\n" + whole);
        EXPECT_NE(at, std::string::npos) << line;
        // Going on would do damage: npos + 1 wraps to 0, and the erase below would take the
        // beginning of the text.
        if (at == std::string::npos)
            continue;
        // Inside the text, at is the newline that ends the line before. That one has to stay, so
        // the erase starts one further on.
        text.erase(first ? at : at + 1, whole.size());
    }
    return text;
}

void writeControlFiles(const InMemory& run) {
    run.dir.write("squish.cfg", kSquishCfg);
    run.dir.write("msged.cfg", kMsgedCfg);
    run.dir.write("mail.bat", kMailBat);
}

class area_removal_test : public ::testing::Test {
  protected:
    void SetUp() override {
        writeControlFiles(run);
        list();
        ASSERT_EQ(table.size(), 8u);
    }
    // The table as the listing reads it from squish.cfg.
    void list() {
        const EchoAreaRead read = readEchoAreaTable(run.files);
        ASSERT_TRUE(read.table);
        table = *read.table;
    }
    // Areas by the operator's numbers, as the dialogue hands them over (sorted).
    void choose(const std::vector<std::size_t>& numbers) {
        chosen.areas.clear();
        for (const std::size_t number : numbers)
            chosen.areas.push_back({number - 1, {}});
    }
    FileUpdate squishPass() {
        return testing::removeAreasFromSquishCfgShown(run.console, run.files, table, chosen);
    }
    FileUpdate msgedPass() {
        return testing::removeAreasFromMsgedCfgShown(run.console, run.files, table, chosen);
    }
    FileUpdate mailPass() {
        return testing::removeAreasFromMailBatShown(run.console, run.files, table, chosen);
    }
    void runAllPasses() {
        squishPass();
        msgedPass();
        mailPass();
    }

    InMemory run;
    // The test framework builds a new fixture object for each test, so neither table nor choice
    // carries over to the next one.
    EchoAreaTable table;
    ChosenAreas chosen;
};

TEST_F(area_removal_test, drops_exactly_the_area_lines_and_keeps_backups) {
    // NET.CHAT's line names the DOGS path in a remark, before DOGS' own line: it stays.
    choose({2, 8});
    runAllPasses();
    for (const char* name : {"squish.cfg", "msged.cfg", "mail.bat"})
        EXPECT_TRUE(leftAs("local_dogs", name, run.dir.read(name)));
    // Exactly the three files, each after its backup.
    EXPECT_EQ(run.memory.written(), (Names{"squish.bak", "squish.cfg", "msged.bak", "msged.cfg",
                                           "mail.bak", "mail.bat"}));
    EXPECT_EQ(run.memory.removed(), Names{});
    EXPECT_EQ(run.dir.read("squish.bak"), kSquishCfg);
    EXPECT_EQ(run.dir.read("msged.bak"), kMsgedCfg);
    EXPECT_EQ(run.dir.read("mail.bak"), kMailBat);
    EXPECT_EQ(run.console.transcript, "");
}

TEST_F(area_removal_test, msged_cfg_in_another_order_loses_every_chosen_area) {
    // DOGS and SYSOCHAT stand before LOCAL in msged.cfg, after it in squish.cfg.
    choose({2, 4, 8});
    msgedPass();
    EXPECT_TRUE(leftAs("local_sysochat_dogs", "msged.cfg", run.dir.read("msged.cfg")));
    EXPECT_EQ(run.console.transcript, "");
}

TEST_F(area_removal_test, a_path_that_begins_another_path_takes_only_its_own_lines) {
    // LOCAL is the beginning of LOCAL2; LOCAL2's lines stay everywhere. Comment lines and
    // lines other than area lines that name the path stay too.
    // In mail.bat the region loses LOCAL's lines; the line before the marker stays.
    choose({2});
    runAllPasses();
    for (const char* name : {"squish.cfg", "msged.cfg", "mail.bat"})
        EXPECT_TRUE(leftAs("local", name, run.dir.read(name)));
}

TEST_F(area_removal_test, mail_bat_loses_every_line_after_the_start_marker_only) {
    choose({2, 8});
    mailPass();
    // The hand-written lines before ":SQP" that name LOCAL stay; after it every line naming a
    // chosen area goes, in every section and after ":dos" as well.
    EXPECT_TRUE(leftAs("local_dogs", "mail.bat", run.dir.read("mail.bat")));
    EXPECT_EQ(run.dir.read("mail.bak"), kMailBat);
    EXPECT_EQ(run.console.transcript, "");
}

TEST_F(area_removal_test, mail_bat_start_marker_decides_what_is_looked_at) {
    choose({2});
    // The labels are in lower case here and in upper case in the sample file, so the marker has to
    // be found in either.
    const struct {
        std::string content;
        std::string expected;
    } cases[] = {
        // No marker at all: copied unchanged (the ":dos" alone is no region).
        {dos("@echo off\nSQPack  C:\\MAIL\\MSG\\LOCAL\n:dos\n"),
         dos("@echo off\nSQPack  C:\\MAIL\\MSG\\LOCAL\n:dos\n")},
        // The marker is the last line: nothing after it.
        {dos("SQPack  C:\\MAIL\\MSG\\LOCAL\n:sqp\n"), dos("SQPack  C:\\MAIL\\MSG\\LOCAL\n:sqp\n")},
        // A longer label that begins with the marker counts; a dropped last line without line
        // end leaves the line before it whole.
        {dos("SQPack  C:\\MAIL\\MSG\\LOCAL\n:sqpack\n") + "SQPack  C:\\MAIL\\MSG\\LOCAL",
         dos("SQPack  C:\\MAIL\\MSG\\LOCAL\n:sqpack\n")},
    };
    for (const auto& c : cases) {
        run.dir.write("mail.bat", c.content);
        // A known text in the backup shows whether the pass wrote one. It survives the first two
        // cases and is replaced in the third, where a line is dropped.
        run.dir.write("mail.bak", "previous backup");
        mailPass();
        EXPECT_EQ(run.dir.read("mail.bat"), c.expected) << c.content;
        // A file that stays as it is keeps its older backup.
        EXPECT_EQ(run.dir.read("mail.bak"),
                  c.expected == c.content ? "previous backup" : c.content);
    }
}

TEST_F(area_removal_test, an_area_chosen_twice_is_removed_once) {
    // A second line for LOCAL in msged.cfg: choosing LOCAL twice must not take both, and the
    // later area still goes.
    const std::string twice =
        kMsgedCfg + dos("Squish Echo \"LOCAL copy\" C:\\MAIL\\MSG\\LOCAL LOCAL\n");
    // The added line is the last of the file, so the earlier LOCAL line is the one expected to go
    // and the copy the one to stay.
    run.dir.write("msged.cfg", twice);
    choose({2, 2, 7});
    runAllPasses();
    EXPECT_EQ(run.dir.read("squish.cfg"),
              without(kSquishCfg, {"EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200 9:99/99",
                                   "EchoArea ECHOES C:\\MAIL\\MSG\\ECHOES -$m200 9:99/99"}));
    EXPECT_EQ(run.dir.read("msged.cfg"),
              without(twice, {"Squish Echo \"LOCAL Echo\" C:\\MAIL\\MSG\\LOCAL LOCAL",
                              "Squish Echo \"ECHOES Echo\" C:\\MAIL\\MSG\\ECHOES ECHOES"}));
    // The repeated 2 brings no not-found notice. Neither does ECHOES, which has no line in
    // mail.bat: that pass does not report an area it finds nowhere.
    EXPECT_EQ(run.console.transcript, "");
}

TEST_F(area_removal_test, an_area_not_found_is_named_and_the_others_still_go) {
    // FIDOTEST loses its line in msged.cfg alone. It is the middle one of the three chosen areas,
    // so the test shows that the search goes on after a miss.
    run.dir.write("msged.cfg", without(kMsgedCfg, {"Fido Echo \"FIDO.TEST Echo\" "
                                                   "C:\\MAIL\\MSG\\FIDOTEST FIDO.TEST"}));
    choose({4, 5, 6});
    squishPass();
    msgedPass();
    EXPECT_EQ(run.console.out, "  Area C:\\MAIL\\MSG\\FIDOTEST was not found in Msged.Cfg\n");
    // The expected text starts from the full sample: one line was taken out above, and the pass
    // takes the other two.
    EXPECT_EQ(
        run.dir.read("msged.cfg"),
        without(kMsgedCfg, {"Squish Echo \"SYSOP.CHAT Echo\" C:\\MAIL\\MSG\\SYSOCHAT SYSOP.CHAT",
                            "Fido Echo \"FIDO.TEST Echo\" C:\\MAIL\\MSG\\FIDOTEST FIDO.TEST",
                            "Squish Echo \"NET.CHAT Echo\" C:\\MAIL\\MSG\\NET_CHAT NET.CHAT"}));
}

TEST_F(area_removal_test, a_file_without_the_areas_is_named_and_not_written) {
    const std::string msged =
        without(kMsgedCfg, {"Fido Echo \"FIDO.TEST Echo\" C:\\MAIL\\MSG\\FIDOTEST FIDO.TEST"});
    run.dir.write("msged.cfg", msged);
    choose({5});
    squishPass();
    EXPECT_EQ(msgedPass().update.status, UpdateStatus::unchanged);
    EXPECT_EQ(run.console.out,
              "  Area C:\\MAIL\\MSG\\FIDOTEST was not found in Msged.Cfg\n"
              "  Msged.Cfg left unchanged: nothing in it changes!\n");
    EXPECT_EQ(run.dir.read("msged.cfg"), msged);
    EXPECT_EQ(run.memory.written(), (Names{"squish.bak", "squish.cfg"}));
}

TEST_F(area_removal_test, squish_cfg_changed_since_the_listing_is_left_alone) {
    // Areas are named by the listing's rows: any change of the lines that gave rows, or of their
    // places, abandons the pass. A changed line that gives no row does not.
    const std::string local = "EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200 9:99/99\r\n";
    const std::size_t at = kSquishCfg.find(local);
    const struct {
        const char* what;
        std::string content;
        bool stale;
    } cases[] = {
        {"an area line edited", std::string(kSquishCfg).replace(at, 14, "EchoArea LOCAX"), true},
        {"a line inserted above the areas", "; new first line\r\n" + kSquishCfg, true},
        {"an area added at the end", kSquishCfg + "EchoArea NEW C:\\N\r\n", true},
        {"an area line gone",
         without(kSquishCfg, {"EchoArea DOGS C:\\MAIL\\MSG\\DOGS -$m50 9:99/99"}), true},
        {"a remark edited in its place",
         std::string(kSquishCfg).replace(0, 22, "; Squish config, by me"), false},
    };
    for (const auto& c : cases) {
        run.dir.write("squish.cfg", c.content);
        run.dir.remove("squish.bak");
        run.console.out.clear();
        choose({2});
        EXPECT_EQ(squishPass().update.status == UpdateStatus::abandoned, c.stale) << c.what;
        if (c.stale) {
            EXPECT_EQ(run.dir.read("squish.cfg"), c.content) << c.what;
            EXPECT_TRUE(run.touchedNothing()) << c.what;
            EXPECT_EQ(run.console.out,
                      "\a! The EchoArea lines of Squish.Cfg changed after they were listed: no "
                      "control file was changed.\n  Please run again.\n")
                << c.what;
        } else {
            EXPECT_EQ(run.dir.read("squish.cfg"), std::string(c.content).erase(at, local.size()))
                << c.what;
        }
    }
}

TEST_F(area_removal_test, two_areas_on_one_path_are_told_apart_by_their_rows) {
    // A hand-kept squish.cfg in which OLD and NEW share a base: removing NEW takes NEW's line
    // only, and the base's lines in msged.cfg and mail.bat stay for OLD.
    const std::string squishCfg =
        dos("EchoArea OLD C:\\M\\SHARED -$m10\n"
            "EchoArea KEEP C:\\M\\KEEP\n"
            "EchoArea NEW C:\\M\\SHARED -$m20\n"
            "EchoArea GONE C:\\M\\GONE\n");
    const std::string msgedCfg =
        dos("Squish Echo \"OLD\" C:\\M\\SHARED OLD\n"
            "Squish Echo \"GONE\" C:\\M\\GONE GONE\n");
    const std::string mailBat = dos(":sqp\nSQPack  C:\\M\\SHARED\nSQPack  C:\\M\\GONE\n:dos\n");
    run.dir.write("squish.cfg", squishCfg);
    run.dir.write("msged.cfg", msgedCfg);
    run.dir.write("mail.bat", mailBat);
    // The set-up listed the sample file. Without a new reading the rows would not belong to this
    // squish.cfg, and the pass would refuse it as changed.
    list();
    run.console.out.clear();
    // Rows 3 and 4 are NEW and GONE. GONE shares its path with nobody and so goes from all three
    // files, which shows that keeping SHARED does not stop the pass.
    choose({3, 4});
    runAllPasses();
    EXPECT_EQ(run.dir.read("squish.cfg"), without(squishCfg, {"EchoArea NEW C:\\M\\SHARED -$m20",
                                                              "EchoArea GONE C:\\M\\GONE"}));
    EXPECT_EQ(run.dir.read("msged.cfg"),
              without(msgedCfg, {"Squish Echo \"GONE\" C:\\M\\GONE GONE"}));
    EXPECT_EQ(run.dir.read("mail.bat"), without(mailBat, {"SQPack  C:\\M\\GONE"}));
    // The notice comes once for each file in which the lines are kept. The squish.cfg pass gives
    // none, since it goes by the row and not by the path.
    EXPECT_EQ(run.console.out,
              "  Area C:\\M\\SHARED is still used by an area that stays in Squish.Cfg: its lines "
              "in Msged.Cfg are kept\n"
              "  Area C:\\M\\SHARED is still used by an area that stays in Squish.Cfg: its lines "
              "in Mail.bat are kept\n");

    // Both areas of the base chosen: both lines go, and so does the base elsewhere.
    run.dir.write("squish.cfg", squishCfg);
    // The first round changed all three files, so they are written anew. The table can stay,
    // because squish.cfg again has the content it was read from.
    run.dir.write("msged.cfg", msgedCfg);
    run.dir.write("mail.bat", mailBat);
    run.console.out.clear();
    choose({1, 3});
    runAllPasses();
    EXPECT_EQ(run.dir.read("squish.cfg"), without(squishCfg, {"EchoArea OLD C:\\M\\SHARED -$m10",
                                                              "EchoArea NEW C:\\M\\SHARED -$m20"}));
    EXPECT_EQ(run.dir.read("msged.cfg"),
              without(msgedCfg, {"Squish Echo \"OLD\" C:\\M\\SHARED OLD"}));
    // One search clears the path from mail.bat for both areas, and the second one gets no notice
    // for this file.
    EXPECT_EQ(run.dir.read("mail.bat"), without(mailBat, {"SQPack  C:\\M\\SHARED"}));
    // The second area of the base finds no line of its own in msged.cfg.
    EXPECT_EQ(run.console.out, "  Area C:\\M\\SHARED was not found in Msged.Cfg\n");
}

TEST_F(area_removal_test, a_staying_area_keeps_a_base_it_resolves_to_however_written) {
    const std::string squishCfg =
        dos("EchoArea OLD c:\\m\\.\\Shared\\\\ -$m10\n"
            "EchoArea NEW C:\\M\\SHARED -$m20\n");
    const std::string msgedCfg = dos("Squish Echo \"NEW\" C:\\M\\SHARED NEW\n");
    run.dir.write("squish.cfg", squishCfg);
    run.dir.write("msged.cfg", msgedCfg);
    list();
    run.console.out.clear();
    choose({2});
    squishPass();
    msgedPass();
    EXPECT_EQ(run.dir.read("squish.cfg"), without(squishCfg, {"EchoArea NEW C:\\M\\SHARED -$m20"}));
    EXPECT_EQ(run.dir.read("msged.cfg"), msgedCfg);
    EXPECT_EQ(run.console.out,
              "  Area C:\\M\\SHARED is still used by an area that stays in Squish.Cfg: its lines "
              "in Msged.Cfg are kept\n"
              "  Msged.Cfg left unchanged: nothing in it changes!\n");
}

TEST_F(area_removal_test, squish_cfg_loses_the_line_the_area_was_read_from) {
    // A base that holds "-$" is read as written; the line it came from is the area's own line.
    const std::string config =
        dos("EchoArea ODD C:\\Msg\\odd-$x -$m10\n"
            "EchoArea KEEP C:\\Msg\\Keep -$m10\n");
    run.dir.write("squish.cfg", config);
    list();
    ASSERT_EQ(table[0].areaPath, "C:\\Msg\\odd-$x");
    choose({1});
    squishPass();
    EXPECT_EQ(run.dir.read("squish.cfg"), dos("EchoArea KEEP C:\\Msg\\Keep -$m10\n"));
    EXPECT_EQ(run.console.out, "");
}

TEST_F(area_removal_test, a_missing_file_is_reported_and_nothing_is_created) {
    choose({2});
    for (const char* name : {"squish.cfg", "msged.cfg", "mail.bat"})
        run.dir.remove(name);
    runAllPasses();
    EXPECT_EQ(run.console.out,
              "Squish.Cfg Access failure.. Aborting.. Check config!\n"
              "Msged.Cfg Access failure.. Aborting.. Check config!\n"
              "Mail.bat Access failure.. Aborting.. Check config!\n");
    EXPECT_TRUE(run.touchedNothing());
    EXPECT_EQ(run.memory.names(), Names{});
}

TEST_F(area_removal_test, a_read_only_file_stays_byte_identical) {
    choose({2, 8});
    run.dir.setReadOnly("msged.cfg");
    runAllPasses();
    EXPECT_EQ(run.dir.read("msged.cfg"), kMsgedCfg);
    EXPECT_FALSE(run.dir.exists("msged.bak"));
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update msged.cfg: the file is read-only; msged.cfg is unchanged.\n\r");
    EXPECT_EQ(run.console.out, "");  // no not-found notices for a file that was not read
    // The passes before and after it did their work.
    EXPECT_TRUE(leftAs("local_dogs", "squish.cfg", run.dir.read("squish.cfg")));
    EXPECT_TRUE(leftAs("local_dogs", "mail.bat", run.dir.read("mail.bat")));
    EXPECT_EQ(run.memory.written(), (Names{"squish.bak", "squish.cfg", "mail.bak", "mail.bat"}));
}

TEST_F(area_removal_test, files_of_any_spelling_are_used_and_line_ends_kept) {
    // The existing mail.bak is the backup; no second backup appears. Lines keep their
    // own ends; a dropped last line without end leaves no trace.
    run.dir.remove("mail.bat");
    run.dir.remove("msged.cfg");
    const std::string mailBat =
        ":sqp\nSQPack  C:\\MAIL\\MSG\\LOCAL2\r\nSQPack  C:\\MAIL\\MSG\\DOGS";
    run.dir.write("MAIL.BAT", mailBat);
    run.dir.write("mail.bak", "old backup");
    run.dir.write("MSGED.CFG", "Squish Echo \"DOGS\" C:\\MAIL\\MSG\\DOGS DOGS\nName Joe");
    choose({8});
    msgedPass();
    mailPass();
    EXPECT_EQ(run.dir.read("MAIL.BAT"), ":sqp\nSQPack  C:\\MAIL\\MSG\\LOCAL2\r\n");
    EXPECT_EQ(run.dir.read("mail.bak"), mailBat);
    EXPECT_EQ(run.dir.read("MSGED.CFG"), "Name Joe");
    EXPECT_EQ(run.memory.names(),
              (Names{"MAIL.BAT", "MSGED.CFG", "mail.bak", "msged.bak", "squish.cfg"}));
    EXPECT_EQ(run.memory.written(), (Names{"msged.bak", "MSGED.CFG", "mail.bak", "MAIL.BAT"}));
}

// The removal tool from its first screen, as start-up runs it. The listing in front of the number
// dialogue reads the table and waits for keys; the keys it waits for, and what it shows, are found
// by a trial listing of the same files, and the keys are put in front of the test's own input.
class area_removal_dialogue_test : public ::testing::Test {
  protected:
    using Change = std::function<void(const testing::MemoryDir&)>;

    int dialogue(const std::string& keys, const Change& change = {}) {
        run.emplace(keysOfListing(change) + keys);
        ScriptedConsole title;
        showRemovalTitle(title);
        shownFirst = title.transcript + listing;
        writeControlFiles(*run);
        if (change)
            change(run->dir);
        const int code = runOrfzelk({"-x"}, run->console, run->files);
        EXPECT_EQ(run->console.clears, 1);
        return code;
    }
    // Everything written after the listing; what came before is the title and the listing
    // exactly (the listing's own tests pin its bytes).
    std::string afterListing() const {
        const std::string& out = run->console.transcript;
        if (!out.starts_with(shownFirst)) {
            ADD_FAILURE() << "the dialogue does not start with the title and the listing:\n" << out;
            return "<no listing>";
        }
        return out.substr(shownFirst.size());
    }

    std::optional<InMemory> run;

  private:
    std::string keysOfListing(const Change& change) {
        InMemory trial(std::string(1000, '.'));
        writeControlFiles(trial);
        if (change)
            change(trial.dir);
        listEchoAreas(trial.console, readEchoAreaTable(trial.files, trial.console));
        listing = trial.console.transcript;
        return std::string(trial.console.keysRead(), '.');
    }

    std::string listing;
    std::string shownFirst;
};

void removeFile(const testing::MemoryDir& dir, const char* name) {
    dir.remove(name);
}

constexpr std::string_view kInstructions =
    "\nType the number of each area you wish to remove.\n"
    "Press Enter on a blank line when you are finshed.\n\n";
constexpr std::string_view kPrompt = "\r# Area number to remove    - ";

// Numbers typed by the operator do not show up in the transcript, so accepted entries appear as
// bare prompts in a row. Three numbers and the closing blank line give prompts(4).
std::string prompts(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += kPrompt;
    return text;
}

TEST_F(area_removal_dialogue_test, entries_7_3_7_are_confirmed_sorted_and_removed) {
    EXPECT_EQ(dialogue("7\n3\n7\n\ny\r"), 0);
    EXPECT_EQ(afterListing(),
              std::string(kInstructions) + prompts(4) +
                  "\nEnd of input - Total areas defined for deletion = 3\n"
                  "\nSORTING list\n"
                  "\nQZELK will attempt to remove the specified areas from VOR control files\n\n"
                  "* area 1 = C:\\MAIL\\MSG\\LOCAL2\n"
                  "* area 2 = C:\\MAIL\\MSG\\ECHOES\n"
                  "* area 3 = C:\\MAIL\\MSG\\ECHOES\n"
                  "\nOk to proceed? y/n y"
                  "\nAccessing Squish.Cfg .. Standby..\n"
                  "Accessing Msged.Cfg  .. Standby..\n"
                  "Accessing Mail.Bat   .. Standby..\n"
                  "orfzelk.ref refuses LOCAL2, ECHOES from now on: the network cannot bring them "
                  "back.\n" +
                  std::string(kNoAreafixPassword) +
                  "\n2 Areas deleted out of the 3 specified..\n"
                  "Press ENTER to continue.. \n");
    EXPECT_TRUE(run->console.inputExhausted());
    for (const char* name : {"squish.cfg", "msged.cfg", "mail.bat"})
        EXPECT_TRUE(leftAs("local2_echoes", name, run->dir.read(name)));
}

TEST_F(area_removal_dialogue_test, one_entry_is_singular_more_are_plural) {
    const struct {
        const char* keys;
        int prompts;
        const char* confirmation;
        const char* closing;
    } cases[] = {
        {"5\n\ny\r", 2,
         "\nEnd of input - Total areas defined for deletion = 1\n"
         "\nQZELK will attempt to remove the specified area from VOR control files\n\n"
         "* area 1 = C:\\MAIL\\MSG\\FIDOTEST\n",
         "orfzelk.ref refuses FIDO.TEST from now on: the network cannot bring it back.\n"
         "\nNo areafix request was written: an AreafixPassword line in orfzelk.cfg would send "
         "one to the boss's areafix robot.\n"
         "\n1 Area deleted out of the 1 specified..\n"},
        {"6\n5\n\ny\r", 3,
         "\nEnd of input - Total areas defined for deletion = 2\n"
         "\nSORTING list\n"
         "\nQZELK will attempt to remove the specified areas from VOR control files\n\n"
         "* area 1 = C:\\MAIL\\MSG\\FIDOTEST\n"
         "* area 2 = C:\\MAIL\\MSG\\NET_CHAT\n",
         "orfzelk.ref refuses FIDO.TEST, NET.CHAT from now on: the network cannot bring them "
         "back.\n"
         "\nNo areafix request was written: an AreafixPassword line in orfzelk.cfg would send "
         "one to the boss's areafix robot.\n"
         "\n2 Areas deleted out of the 2 specified..\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogue(c.keys), 0);
        // FIDOTEST has no line in mail.bat.
        EXPECT_EQ(afterListing(), std::string(kInstructions) + prompts(c.prompts) + c.confirmation +
                                      "\nOk to proceed? y/n y"
                                      "\nAccessing Squish.Cfg .. Standby..\n"
                                      "Accessing Msged.Cfg  .. Standby..\n"
                                      "Accessing Mail.Bat   .. Standby..\n"
                                      "  Mail.bat left unchanged: nothing in it changes!\n" +
                                      c.closing + "Press ENTER to continue.. \n")
            << c.keys;
    }
}

TEST_F(area_removal_dialogue_test, no_leaves_every_file_and_backup_untouched) {
    const auto oldBackups = [](const testing::MemoryDir& dir) {
        for (const char* backup : {"squish.bak", "msged.bak", "mail.bak"})
            dir.write(backup, std::string("old ") + backup);
    };
    EXPECT_EQ(dialogue("2\n8\n\nxn\r", oldBackups), 0);
    const testing::MemoryDir& dir = run->dir;
    EXPECT_EQ(
        afterListing(),
        std::string(kInstructions) + prompts(3) +
            "\nEnd of input - Total areas defined for deletion = 2\n"
            "\nSORTING list\n"
            "\nQZELK will attempt to remove the specified areas from VOR control files\n\n"
            "* area 1 = C:\\MAIL\\MSG\\LOCAL\n"
            "* area 2 = C:\\MAIL\\MSG\\DOGS\n"
            "\nOk to proceed? y/n x\nOk to proceed? y/n n\nAborting.. press a key to continue ");
    EXPECT_TRUE(run->console.inputExhausted());
    EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
    EXPECT_EQ(dir.read("msged.cfg"), kMsgedCfg);
    EXPECT_EQ(dir.read("mail.bat"), kMailBat);
    for (const char* backup : {"squish.bak", "msged.bak", "mail.bak"})
        EXPECT_EQ(dir.read(backup), std::string("old ") + backup);
    EXPECT_TRUE(run->touchedNothing());
}

TEST_F(area_removal_dialogue_test, refused_numbers_ask_again_for_the_same_entry) {
    EXPECT_EQ(dialogue("0\n-3\nabc\n12abc\n123456\n9\n 0002\n\nn\r"), 0);
    EXPECT_EQ(afterListing(),
              std::string(kInstructions) + std::string(kPrompt) + "\a= 0 = is an invalid input!\n" +
                  std::string(kPrompt) + "\a= -3 = is an invalid input!\n" + std::string(kPrompt) +
                  "\a= abc = is an invalid input!\n" + std::string(kPrompt) +
                  "\aNumber out of range ..  1 - 8 only!\n" + std::string(kPrompt) +
                  "\aToo long .. an area number has at most 5 characters!\n" +
                  std::string(kPrompt) + "\aNumber out of range ..  1 - 8 only!\n" + prompts(2) +
                  "\nEnd of input - Total areas defined for deletion = 1\n"
                  "\nQZELK will attempt to remove the specified area from VOR control files\n\n"
                  "* area 1 = C:\\MAIL\\MSG\\LOCAL\n"
                  "\nOk to proceed? y/n n\nAborting.. press a key to continue ");
}

TEST_F(area_removal_dialogue_test, input_ends_by_itself_after_as_many_entries_as_areas) {
    EXPECT_EQ(dialogue("1\n8\n1\n2\n3\n4\n5\n6\nn\r"), 0);
    EXPECT_EQ(afterListing(),
              std::string(kInstructions) + prompts(8) +
                  "\nEnd of input - Total areas defined for deletion = 8\n"
                  "\nSORTING list\n"
                  "\nQZELK will attempt to remove the specified areas from VOR control files\n\n"
                  "* area 1 = C:\\MAIL\\MSG\\BAD\n"
                  "* area 2 = C:\\MAIL\\MSG\\BAD\n"
                  "* area 3 = C:\\MAIL\\MSG\\LOCAL\n"
                  "* area 4 = C:\\MAIL\\MSG\\LOCAL2\n"
                  "* area 5 = C:\\MAIL\\MSG\\SYSOCHAT\n"
                  "* area 6 = C:\\MAIL\\MSG\\FIDOTEST\n"
                  "* area 7 = C:\\MAIL\\MSG\\NET_CHAT\n"
                  "* area 8 = C:\\MAIL\\MSG\\DOGS\n"
                  "\nOk to proceed? y/n n\nAborting.. press a key to continue ");
}

TEST_F(area_removal_dialogue_test, nothing_chosen_ends_at_once) {
    // Enter on the first prompt, or no squish.cfg to choose from: the count line and the end,
    // with no key wait.
    EXPECT_EQ(dialogue("\nrest"), 0);
    EXPECT_EQ(afterListing(), std::string(kInstructions) + std::string(kPrompt) +
                                  "\nEnd of input - Total areas defined for deletion = 0\n");
    EXPECT_FALSE(run->console.inputExhausted());  // no key wait took the rest

    EXPECT_EQ(dialogue("1\n", [](const testing::MemoryDir& dir) { removeFile(dir, "squish.cfg"); }),
              0);
    EXPECT_EQ(afterListing(), std::string(kInstructions) +
                                  "\nEnd of input - Total areas defined for deletion = 0\n");
    EXPECT_EQ(run->dir.read("msged.cfg"), kMsgedCfg);
}

TEST_F(area_removal_dialogue_test, a_missing_msged_cfg_lets_the_mail_bat_pass_run) {
    EXPECT_EQ(
        dialogue("2\n\ny\r", [](const testing::MemoryDir& dir) { removeFile(dir, "msged.cfg"); }),
        0);
    EXPECT_EQ(afterListing(),
              std::string(kInstructions) + prompts(2) +
                  "\nEnd of input - Total areas defined for deletion = 1\n"
                  "\nQZELK will attempt to remove the specified area from VOR control files\n\n"
                  "* area 1 = C:\\MAIL\\MSG\\LOCAL\n"
                  "\nOk to proceed? y/n y"
                  "\nAccessing Squish.Cfg .. Standby..\n"
                  "Accessing Msged.Cfg  .. Standby..\n"
                  "Msged.Cfg Access failure.. Aborting.. Check config!\n"
                  "Accessing Mail.Bat   .. Standby..\n"
                  "orfzelk.ref refuses LOCAL from now on: the network cannot bring it back.\n" +
                  std::string(kNoAreafixPassword) +
                  "\n1 Area deleted out of the 1 specified..\n"
                  "Press ENTER to continue.. \n");
    EXPECT_FALSE(run->dir.exists("msged.bak"));
    EXPECT_FALSE(run->dir.exists("msged.cfg"));
    EXPECT_EQ(run->dir.read("mail.bak"), kMailBat);
    EXPECT_TRUE(leftAs("local", "mail.bat", run->dir.read("mail.bat")));
}

TEST_F(area_removal_dialogue_test, while_squish_cfg_is_unchanged_no_file_loses_an_area) {
    // Read-only, changed since the listing, or its backup refused: the other two passes do not
    // run and nothing counts as deleted.
    const struct {
        const char* what;
        Change change;
        std::string refusal;
    } cases[] = {
        {"read-only", [](const testing::MemoryDir& dir) { dir.setReadOnly("squish.cfg"); },
         "\n\r! Can't update squish.cfg: the file is read-only; squish.cfg is unchanged.\n\r"},
        {"backup refused",
         [](const testing::MemoryDir& dir) {
             dir.write("squish.bak", "old");
             dir.setReadOnly("squish.bak");
         },
         "\n\r! Can't update squish.cfg: the backup squish.bak could not be written (the file is "
         "read-only); squish.cfg is unchanged.\n\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogue("2\n\ny\r", c.change), 0) << c.what;
        EXPECT_EQ(run->dir.read("squish.cfg"), kSquishCfg) << c.what;
        EXPECT_EQ(run->dir.read("msged.cfg"), kMsgedCfg) << c.what;
        EXPECT_EQ(run->dir.read("mail.bat"), kMailBat) << c.what;
        EXPECT_TRUE(run->touchedNothing()) << c.what;
        // The refusal stands between the pass's line and the closing lines.
        EXPECT_EQ(run->console.direct, c.refusal) << c.what;
        EXPECT_EQ(afterListing(),
                  std::string(kInstructions) + prompts(2) +
                      "\nEnd of input - Total areas defined for deletion = 1\n"
                      "\nQZELK will attempt to remove the specified area from VOR control files\n\n"
                      "* area 1 = C:\\MAIL\\MSG\\LOCAL\n"
                      "\nOk to proceed? y/n y"
                      "\nAccessing Squish.Cfg .. Standby..\n" +
                      run->console.direct +
                      "  Msged.Cfg and Mail.Bat are left as they are too.\n"
                      "\n0 Areas deleted out of the 1 specified..\n"
                      "Press ENTER to continue.. \n")
            << c.what;
    }
}

}  // namespace
}  // namespace orfzelk
