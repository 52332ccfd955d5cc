#include "main/unattended.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/startup.h"
#include "main/text_sink.h"
#include "orphan_point.h"
#include "support/forwarding_file_system.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;
namespace point = testing::point;

struct TagPoint : InProcess {
    TagPoint() {
        dir.write("Vor.Cfg", point::vorCfg());
        dir.write("squish.cfg", point::kSquishCfg);
        dir.write("msged.cfg", point::kMsgedCfg);
        dir.write("mail.bat", point::kMailBatWithOldAreas);
    }
    int run(const std::vector<std::string>& arguments) {
        return runOrfzelk(arguments, console, files);
    }
    // The three control files as they stand.
    std::string files3() const {
        return dir.read("squish.cfg") + dir.read("msged.cfg") + dir.read("mail.bat");
    }
};

std::string without(std::string text, const std::string& line) {
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? text : text.erase(at, line.size());
}

TEST(unattended_test, areas_are_named_by_tag_in_any_letter_case) {
    const std::string localSquish = "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m100\r\n";
    const std::string localMsged = "Squish Echo \"Local\" C:\\FIDO\\Msg\\LOCAL LOCAL\r\n";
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
         "Removed LOCAL (C:\\FIDO\\Msg\\LOCAL) from squish.cfg\n"
         "Backup written: squish.bak\n"
         "Removed LOCAL (C:\\FIDO\\Msg\\LOCAL) from msged.cfg\n"
         "Backup written: msged.bak\n"
         "Removed the lines of the areas from mail.bat\n"
         "Backup written: mail.bak\n"
         "No areafix request was written: an AreafixPassword line in orfzelk.cfg would send one "
         "to the boss's areafix robot.\n"},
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
         "Limit of FIDO.TEST set to 50 in squish.cfg\n"
         "Limit of LOCAL set to 7 in squish.cfg\n"
         "Backup written: squish.wrk\n"},
        {{"--add", "net.sysop.chat", "test"},
         1,
         point::kSquishCfgUpdated,
         point::kMsgedCfgUpdated,
         "Message Base limiter = -$m200\n"
         "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!\n"
         "Adding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n"
         "Adding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n"
         "Added NET.SYSOP.CHAT to squish.cfg, message base C:\\FIDO\\Msg\\NET_CHAT\n"
         "Added TEST to squish.cfg, message base C:\\FIDO\\Msg\\TEST\n"
         "Backup written: squish.bak\n"
         "Added NET.SYSOP.CHAT to msged.cfg, message base C:\\FIDO\\Msg\\NET_CHAT\n"
         "Added TEST to msged.cfg, message base C:\\FIDO\\Msg\\TEST\n"
         "Backup written: msged.bak\n"
         "Regenerated the maintenance sections of mail.bat\n"
         "Backup written: mail.bak\n"
         "Areas were added: exit code 1 asks for a new TOSS.\n"},
    };
    for (const auto& c : cases) {
        TagPoint run;
        EXPECT_EQ(run.run(c.arguments), c.exitCode) << c.arguments.front();
        EXPECT_EQ(run.dir.read("squish.cfg"), c.squishCfg) << c.arguments.front();
        EXPECT_EQ(run.dir.read("msged.cfg"), c.msgedCfg) << c.arguments.front();
        EXPECT_EQ(run.console.out, c.out) << c.arguments.front();
        EXPECT_EQ(run.console.direct, "") << c.arguments.front();
        EXPECT_EQ(run.console.clears, 0);
    }
}

TEST(unattended_test, a_tag_squish_cfg_does_not_define_changes_nothing_for_any_tag) {
    const struct {
        std::vector<std::string> arguments;
        std::string unknown;
    } cases[] = {
        {{"--remove", "local", "NO.SUCH", "fido.test"}, "NO.SUCH"},
        {{"--limit", "local=5", "no.such=3"}, "no.such"},
        {{"--remove", "fido.test", "fido.test", "Gone", "--dry-run"}, "Gone"},
    };
    for (const auto& c : cases) {
        TagPoint run;
        const std::string before = run.files3();
        EXPECT_EQ(run.run(c.arguments), 0) << c.unknown;
        EXPECT_EQ(run.files3(), before) << c.unknown;
        EXPECT_FALSE(run.dir.exists("squish.bak") || run.dir.exists("squish.wrk") ||
                     run.dir.exists("msged.bak") || run.dir.exists("mail.bak"))
            << c.unknown;
        EXPECT_EQ(run.console.direct, "ORFZELK: squish.cfg defines no echo area " + c.unknown +
                                          "; nothing was changed.\n");
    }
}

TEST(unattended_test, add_refuses_what_manual_entry_refuses_and_adds_the_others) {
    TagPoint run;
    EXPECT_EQ(run.run({"--add", "Local", "bad|name", "test", "TEST", "-$x"}), 1);
    const std::string local = "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m100\r\n";
    std::string squishCfg = point::kSquishCfg;
    squishCfg.insert(squishCfg.find(local) + local.size(),
                     "EchoArea  TEST         C:\\FIDO\\Msg\\TEST      -$m200  2:2448/41\r\n");
    EXPECT_EQ(run.dir.read("squish.cfg"), squishCfg);
    // The refusals in the dialogue's form, without its bells, then the adding of TEST alone.
    EXPECT_EQ(run.console.out,
              "= Local = is an area of Squish.Cfg already!\n"
              "= bad|name = can't be an area name:\n"
              "1-39 ASCII characters, no blanks, none of \"*+,/:;<=>?[\\]|&%^, not only dots,\n"
              "no \"-\" first, no \"-$\", no DOS device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,\n"
              "CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$).\n"
              "= TEST = was entered already!\n"
              "= -$x = can't be an area name:\n"
              "1-39 ASCII characters, no blanks, none of \"*+,/:;<=>?[\\]|&%^, not only dots,\n"
              "no \"-\" first, no \"-$\", no DOS device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,\n"
              "CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$).\n"
              "Message Base limiter = -$m200\n"
              "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!\n"
              "Adding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n"
              "Adding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n"
              "Added TEST to squish.cfg, message base C:\\FIDO\\Msg\\TEST\n"
              "Backup written: squish.bak\n"
              "Added TEST to msged.cfg, message base C:\\FIDO\\Msg\\TEST\n"
              "Backup written: msged.bak\n"
              "Regenerated the maintenance sections of mail.bat\n"
              "Backup written: mail.bak\n"
              "Areas were added: exit code 1 asks for a new TOSS.\n");
    EXPECT_EQ(run.console.direct, "");
}

TEST(unattended_test, what_vor_cfg_lacks_is_a_warning_and_its_values_are_not_shown) {
    TagPoint run;
    run.dir.write("Vor.Cfg", testing::dos(std::string(16, '\n') + "C:\\FIDO\n"));
    EXPECT_EQ(run.run({"--add", "NEW.AREA"}), 1);
    EXPECT_EQ(run.console.out,
              "Message Base limiter = -$m200\n"
              "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!\n"
              "Adding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n"
              "Adding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n"
              "Added NEW.AREA to squish.cfg, message base C:\\FIDO\\Msg\\NEW.AREA\n"
              "Backup written: squish.bak\n"
              "Added NEW.AREA to msged.cfg, message base C:\\FIDO\\Msg\\NEW.AREA\n"
              "Backup written: msged.bak\n"
              "Regenerated the maintenance sections of mail.bat\n"
              "Backup written: mail.bak\n"
              "Areas were added: exit code 1 asks for a new TOSS.\n");
    EXPECT_EQ(run.console.direct,
              "Warning: Vor.Cfg has only 17 lines; lines 25 and 47 are missing, so their values "
              "stay empty.\n");
}

// A disk that fails the replace of one control file, after its backup.
class FailingReplace final : public testing::ForwardingFileSystem {
  public:
    FailingReplace(FileSystem& next, std::string failing)
        : ForwardingFileSystem(next), failing_(std::move(failing)) {}
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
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
        std::vector<std::string> arguments;
        const char* failing;
        int exitCode;
        const char* outOfStep;  // the line, or nothing
    } cases[] = {
        {{"--add", "NEW.AREA"},
         "msged.cfg",
         1,
         "! The control files are out of step: squish.cfg was updated, msged.cfg and mail.bat "
         "were left behind.\n"},
        {{"--add", "NEW.AREA"},
         "mail.bat",
         1,
         "! The control files are out of step: squish.cfg and msged.cfg were updated, mail.bat "
         "was left behind.\n"},
        {{"--add", "NEW.AREA"}, "squish.cfg", 0, nullptr},
        {{"--remove", "local"},
         "msged.cfg",
         0,
         "! The control files are out of step: squish.cfg and mail.bat were updated, msged.cfg "
         "was left behind.\n"},
        {{"--remove", "local"}, "squish.cfg", 0, nullptr},
    };
    for (const auto& c : cases) {
        TagPoint run;
        const std::string before = run.dir.read(c.failing);
        FailingReplace files(run.files, c.failing);
        const std::string label = c.arguments.front() + " " + c.failing;
        EXPECT_EQ(runOrfzelk(c.arguments, run.console, files), c.exitCode) << label;
        EXPECT_EQ(run.dir.read(c.failing), before) << label;
        const std::string failing(c.failing);
        EXPECT_EQ(run.console.direct, "! Can't update " + failing +
                                          ": the new content could not be written (write failed: "
                                          "File too large); " +
                                          failing + " is unchanged.\n" +
                                          (c.outOfStep ? c.outOfStep : ""))
            << label;
    }
}

TEST(unattended_test, list_prints_tag_base_and_limit_by_tabs) {
    TagPoint run;
    EXPECT_EQ(run.run({"--list"}), 0);
    EXPECT_EQ(run.console.out,
              "FIDO.TEST\tC:\\FIDO\\Msg\\FIDOTEST\t-$M200\nLOCAL\tC:\\FIDO\\Msg\\LOCAL\t-$M100\n");
    EXPECT_FALSE(run.dir.exists("orfzelk.lck"));
}

// The report's lines: plain, on the stream their kind names, whatever the pieces they come in.
TEST(unattended_test, the_report_gives_plain_lines_on_the_stream_of_their_kind) {
    ScriptedConsole inner("yyy");
    {
        ReportSink report(inner, false);
        report.text("\n\aAdding areas");
        report.failure("\n\rCouldn't open Msged.Cfg!\n\r");
        report.text(" - done!\n\n");
        report.text("\n");
        report.warning("  ! Squish.Cfg line 3: a warning\n");
        report.text("  kept  ");
    }
    EXPECT_EQ(inner.out, "Adding areas - done!\nkept\n");
    EXPECT_EQ(inner.direct, "Couldn't open Msged.Cfg!\n! Squish.Cfg line 3: a warning\n");
    EXPECT_EQ(inner.keysRead(), 0u);
}

// A dry run's report passes on warnings and failures only.
TEST(unattended_test, a_quiet_report_keeps_only_warnings_and_failures) {
    ScriptedConsole inner;
    {
        ReportSink quiet(inner, true);
        for (int i = 0; i < 100000; ++i)
            quiet.text("\r\xB2 Searching C:\\FIDO\\Msg\\E" + std::to_string(i) + "    ");
        quiet.warning("\a! Cannot process area 7\n");
        quiet.text("\xB2 EchoArea X\n");
        quiet.warning("! split");
        quiet.warning(" warning\n");
        quiet.report("Matched!");
        quiet.failure("\n\rCouldn't open Msged.Cfg!\n\r");
    }
    EXPECT_EQ(inner.out, "");
    EXPECT_EQ(inner.direct, "! Cannot process area 7\n! split warning\nCouldn't open Msged.Cfg!\n");
}

}  // namespace
}  // namespace orfzelk
