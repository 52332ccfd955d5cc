#include "manual/manual_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "main/adding_dialogues.h"
#include "main/warning_texts.h"
#include "support/in_process.h"
#include "support/maintenance_region.h"
#include "support/memory_point.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InMemory;
using Names = std::vector<std::string>;

constexpr std::string_view kInstructions =
    "\nCarefully enter the exact area name you wish to istall into your setup.\n"
    "Press ENTER on an empty line when you are finished:\n\n";

std::string prompt(int number) {
    return "+ New Area #" + std::to_string(number) + " _ ";
}

// The three questions with these answers ("y", "n", or nothing when the input has ended),
// each followed by what the answer does; no closing notice.
std::string questions(const std::string& squish, const std::string& msged,
                      const std::string& mail) {
    std::string text = "\nUpdate SQUISH.CFG? y/n " + squish;
    text += squish == "y"
                ? "\n\nMessage Base limiter = -$m200\n"
                  "\nAdding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!\n"
                : std::string(kSquishCfgDeclined) + "\n\n";
    text += "\nUpdate MSGED.CFG? y/n " + msged;
    text += msged == "y" ? "\nAdding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n"
                         : std::string(kMsgedCfgDeclined) + "\n";
    text += "\nUpdate MAIL.BAT? y/n " + mail;
    text += mail == "y" ? "\nAdding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n"
                        : "\n";
    return text;
}
const std::string kPressAKey = "\nPress a key to continue ... ";
const std::string kNoUpdateNote = std::string(kNoConfigurationUpdated) + "\n";

// The questions answered N, N, N, and the closing notice.
std::string declinedQuestions() {
    return questions("n", "n", "n") + kNoUpdateNote;
}

const std::string kSquishCfg =
    dos("; Squish configuration\n"
        "NetArea NETMAIL C:\\MAIL\\Msg\\NETMAIL\n"
        "EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
        "; VOR MaxMsg -$m200\n"
        "Pack Modify\n");
const std::string kMsgedCfg =
    dos("Name Joe Sysop\n"
        "Squish Echo \"LOCAL Echo\" C:\\MAIL\\Msg\\LOCAL LOCAL\n"
        "; end of areas\n");
const std::string kMailBat =
    dos("@echo off\n"
        ":sqp\n"
        "SQPack  C:\\MAIL\\Msg\\GONE\n"
        ":dos\n"
        "exit\n");

// squish.cfg with FIDO.TEST added.
const std::string kSquishCfgWithFidoTest =
    dos("; Squish configuration\n"
        "NetArea NETMAIL C:\\MAIL\\Msg\\NETMAIL\n"
        "EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
        "EchoArea  FIDO.TEST    C:\\MAIL\\Msg\\FIDOTEST  -$m200    9:99/99\n"
        "; VOR MaxMsg -$m200\n"
        "Pack Modify\n");

// Manual entry as the add tool reaches it: after the banner, the site configuration and the
// listing. The point is in memory, so that a test sees every file the run wrote.
struct ManualEntryRun : InMemory {
    explicit ManualEntryRun(std::string keys) : InMemory(std::move(keys)) {
        site.messagePath = "C:\\MAIL\\Msg";
        site.bossNodeAddress = "9:99/99";
        site.osName = "DOS";
        dir.write("squish.cfg", kSquishCfg);
        dir.write("msged.cfg", kMsgedCfg);
        dir.write("mail.bat", kMailBat);
    }
    // Gives the exit code; the outcome stays for a look at the names and the files updated.
    int enter() {
        outcome = runManualEntry(console, files, site, readSquishCfg(files), readMsgedCfg(files));
        return outcome.exitCode;
    }
    int updateCount() const { return configurationUpdates(outcome); }
    void expectFilesUntouched() const {
        EXPECT_EQ(dir.read("squish.cfg"), kSquishCfg);
        EXPECT_EQ(dir.read("msged.cfg"), kMsgedCfg);
        EXPECT_EQ(dir.read("mail.bat"), kMailBat);
        for (const char* backup : {"squish.bak", "msged.bak", "mail.bak"})
            EXPECT_FALSE(dir.exists(backup)) << backup;
        EXPECT_TRUE(touchedNothing());
    }

    SiteConfig site;
    EntryOutcome outcome;
};

TEST(manual_entry_test, names_are_upper_cased_and_numbered_a_repeated_or_defined_one_refused) {
    // LOCAL and NETMAIL are areas of squish.cfg; a name counts as typed before in any letter case.
    ManualEntryRun run("fido.test\nSysop.Chat\nFIDO.Test\nlocal\nNetMail\nnew\n\nnnn.");
    EXPECT_EQ(run.enter(), 0);
    EXPECT_EQ(run.outcome.pending.names,
              (std::vector<std::string>{"FIDO.TEST", "SYSOP.CHAT", "NEW"}));
    EXPECT_EQ(run.console.transcript,
              std::string(kInstructions) + prompt(1) + prompt(2) + prompt(3) +
                  "\a= FIDO.Test = was entered already!\n" + prompt(3) +
                  "\a= local = is an area of Squish.Cfg already!\n" + prompt(3) +
                  "\a= NetMail = is an area of Squish.Cfg already!\n" + prompt(3) + prompt(4) +
                  declinedQuestions());
    EXPECT_TRUE(run.console.inputExhausted());  // the closing key was read
    EXPECT_EQ(run.updateCount(), 0);
    run.expectFilesUntouched();
}

TEST(manual_entry_test, no_name_aborts_without_a_question) {
    // An empty first line, or the end of input at once.
    for (const char* keys : {"\n.", ""}) {
        ManualEntryRun run(keys);
        EXPECT_EQ(run.enter(), 0) << keys;
        EXPECT_EQ(run.console.transcript,
                  std::string(kInstructions) + prompt(1) +
                      "\nNo Message area defined .. Input aborted .. Press a key to continue "
                      "\n\n");
        EXPECT_TRUE(run.console.inputExhausted());
        EXPECT_TRUE(run.outcome.pending.names.empty());
        run.expectFilesUntouched();
    }
}

TEST(manual_entry_test, a_refused_name_is_asked_for_again) {
    const std::string tooLong(40, 'A');
    ManualEntryRun run("net.chat\nbad name\n" + tooLong +
                       "\n   \nx/y\n...\nok\x01\nlocal2\n\nnnn.");
    EXPECT_EQ(run.enter(), 0);
    EXPECT_EQ(run.outcome.pending.names, (std::vector<std::string>{"NET.CHAT", "LOCAL2"}));
    const std::string rule =
        " = can't be an area name:\n"
        "  1-39 ASCII characters, no blanks, none of \"*+,/:;<=>?[\\]|&%^, not only dots,\n"
        "  no \"-\" first, no \"-$\", no DOS device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,\n"
        "  CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$).\n";
    EXPECT_EQ(run.console.transcript,
              std::string(kInstructions) + prompt(1) + prompt(2) + "\a= bad\\x20name" + rule +
                  prompt(2) + "\a= " + tooLong + rule + prompt(2) + "\a= \\x20\\x20\\x20" + rule +
                  prompt(2) + "\a= x/y" + rule + prompt(2) + "\a= ..." + rule + prompt(2) +
                  "\a= ok\\x01" + rule + prompt(2) + prompt(3) + declinedQuestions());
    run.expectFilesUntouched();
}

TEST(manual_entry_test, the_end_of_input_ends_the_names) {
    // A last line without line end is still a name; then the input ends like an empty line, and
    // the questions, which find no key, are answered N.
    ManualEntryRun run("first\nlast");
    EXPECT_EQ(run.enter(), 0);
    EXPECT_EQ(run.outcome.pending.names, (std::vector<std::string>{"FIRST", "LAST"}));
    EXPECT_EQ(run.console.transcript, std::string(kInstructions) + prompt(1) + prompt(2) +
                                          prompt(3) + questions("", "", "") + kNoUpdateNote);
    run.expectFilesUntouched();
}

TEST(manual_entry_test, the_hundredth_name_ends_the_input) {
    std::string keys;
    for (int i = 1; i <= 100; ++i)
        keys += "area" + std::to_string(i) + "\n";
    ManualEntryRun run(keys + "nnn.");
    EXPECT_EQ(run.enter(), 0);
    ASSERT_EQ(run.outcome.pending.names.size(), 100u);
    EXPECT_EQ(run.outcome.pending.names.back(), "AREA100");
    std::string prompts;
    for (int i = 1; i <= 100; ++i)
        prompts += prompt(i);
    EXPECT_EQ(run.console.out, std::string(kInstructions) + prompts + declinedQuestions());
    EXPECT_TRUE(run.console.inputExhausted());
}

// mail.bat after the rewrite: its head, the sections of the golden region, and its end marker.
void expectSectionsFor(const std::string& mailBat, std::string_view golden) {
    EXPECT_EQ(mailBat,
              "@echo off\r\n" + testing::maintenanceRegion(golden) + "\r\n:dos\r\nexit\r\n");
}

TEST(manual_entry_test, yes_to_all_adds_the_areas_everywhere) {
    ManualEntryRun run("fido.test\n\nyyy.");
    EXPECT_EQ(run.enter(), 0);
    EXPECT_EQ(run.dir.read("squish.cfg"), kSquishCfgWithFidoTest);
    EXPECT_EQ(run.dir.read("squish.bak"), kSquishCfg);
    EXPECT_EQ(run.dir.read("msged.cfg"),
              dos("Name Joe Sysop\n"
                  "Squish Echo \"LOCAL Echo\" C:\\MAIL\\Msg\\LOCAL LOCAL\n"
                  "Squish Echo  \"FIDO.TEST        Echo\"  C:\\MAIL\\Msg\\FIDOTEST   FIDO.TEST\n"
                  "; end of areas\n"));
    EXPECT_EQ(run.dir.read("msged.bak"), kMsgedCfg);
    // The new area reaches mail.bat through squish.cfg; the add mode does not keep the
    // sections out.
    expectSectionsFor(run.dir.read("mail.bat"), "mail_local_fidotest");
    EXPECT_EQ(run.dir.read("mail.bak"), kMailBat);
    // Each file after its backup, and nothing else.
    EXPECT_EQ(run.memory.written(), (Names{"squish.bak", "squish.cfg", "msged.bak", "msged.cfg",
                                           "mail.bak", "mail.bat"}));
    EXPECT_EQ(run.updateCount(), 2);
    EXPECT_EQ(run.console.out, std::string(kInstructions) + prompt(1) + prompt(2) +
                                   questions("y", "y", "y") + kPressAKey);
    EXPECT_TRUE(run.console.inputExhausted());
}

TEST(manual_entry_test, a_file_without_area_lines_is_left_alone_and_not_counted_as_updated) {
    // msged.cfg reads its areas some other way: it holds no "Squish Echo" line to add after.
    ManualEntryRun run("fido.test\n\nyyy.");
    const std::string noAreas = dos("Name Joe Sysop\nAreaFile Squish\n");
    run.dir.write("msged.cfg", noAreas);
    EXPECT_EQ(run.enter(), 0);
    EXPECT_EQ(run.dir.read("msged.cfg"), noAreas);
    EXPECT_FALSE(run.dir.exists("msged.bak"));
    std::string out =
        std::string(kInstructions) + prompt(1) + prompt(2) + questions("y", "y", "y") + kPressAKey;
    const std::string complete = "Msged.Cfg editing complete!";
    out.replace(out.find(complete), complete.size(),
                "Msged.Cfg left unchanged: it holds no \"Squish Echo\" line to add the new areas "
                "after!");
    EXPECT_EQ(run.console.out, out);
    // The other files are updated as asked, and only squish.cfg counts.
    EXPECT_EQ(run.dir.read("squish.cfg"), kSquishCfgWithFidoTest);
    expectSectionsFor(run.dir.read("mail.bat"), "mail_local_fidotest");
    EXPECT_EQ(run.memory.written(), (Names{"squish.bak", "squish.cfg", "mail.bak", "mail.bat"}));
    EXPECT_EQ(run.updateCount(), 1);
}

TEST(manual_entry_test, closing_notice_follows_the_count_of_updated_files) {
    const struct {
        const char* answers;
        int updates;
        std::string closing;
    } cases[] = {
        {"nny", 0, kNoUpdateNote},
        {"nyn", 1, kPressAKey},
        {"ynn", 1, kPressAKey},
    };
    for (const auto& c : cases) {
        ManualEntryRun run(std::string("test\n\n") + c.answers + ".");
        EXPECT_EQ(run.enter(), 0);
        EXPECT_EQ(run.updateCount(), c.updates) << c.answers;
        // No word of a TOSS: manual entry is not the orphan dialogue.
        const std::string a(c.answers);
        EXPECT_EQ(run.console.out, std::string(kInstructions) + prompt(1) + prompt(2) +
                                       questions(a.substr(0, 1), a.substr(1, 1), a.substr(2, 1)) +
                                       c.closing)
            << c.answers;
        EXPECT_TRUE(run.console.inputExhausted());
    }
    // N, N, Y: mail.bat gets the sections of the areas that squish.cfg has, without the new one.
    ManualEntryRun run("test\n\nnny.");
    run.enter();
    expectSectionsFor(run.dir.read("mail.bat"), "mail_local");
    EXPECT_EQ(run.dir.read("squish.cfg"), kSquishCfg);
    EXPECT_EQ(run.memory.written(), (Names{"mail.bak", "mail.bat"}));
}

}  // namespace
}  // namespace orfzelk
