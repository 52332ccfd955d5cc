#include "main/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/process_end.h"
#include "main/site_config.h"
#include "support/help_screen.h"
#include "support/in_process.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;
using testing::vorCfg;

const std::string kScannerBanner =
    "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n";
const std::string kListBanner = "           SHOWZELK v1.46 - lists the echo areas of Squish.Cfg\n";
const std::string kAddBanner = "            PUTZELK v1.46 - adds echo areas by name\n";
const std::string kSizeBanner =
    "           TRIMZELK v1.46 - sets the message limits of echo areas\n";

const std::string kSiteLine =
    "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:240/5853 - DOS\n";

std::string modesOf(const ModeFlags& m) {
    std::string s;
    s += m.addMode ? 'a' : '-';
    s += m.listMode ? 'l' : '-';
    s += m.sizeMode ? 's' : '-';
    s += m.removeMode ? 'x' : '-';
    return s;
}

// Stand-ins for the tools that keep their own contracts: the removal tool, the limit editor and
// the orphan dialogue end the run; the listing, its notice and manual entry return.
struct Recorder {
    std::vector<std::string> calls;
    std::string modes;  // as the first tool saw them
    SiteConfig site;

    void note(const Session& session, std::string call) {
        if (calls.empty()) {
            modes = modesOf(session.modes);
            site = session.site;
        }
        calls.push_back(std::move(call));
    }

    Tools keepingContracts() {
        Tools tools;
        tools.removal = [this](Session& s) {
            note(s, "removal");
            endProcess(kExitDone);
        };
        tools.removalTitle = [this](Session& s) { note(s, "removalTitle"); };
        tools.listing = [this](Session& s) { note(s, "listing"); };
        tools.limitNotice = [this](Session& s) { note(s, "limitNotice"); };
        tools.limits = [this](Session& s) {
            note(s, "limits");
            endProcess(kExitDone);
        };
        tools.manualEntry = [this](Session& s) { note(s, "manualEntry"); };
        tools.scan = [this](Session& s) {
            note(s, "scan");
            return 7;
        };
        tools.orphanDialogue = [this](Session& s, int count) {
            note(s, "dialogue " + std::to_string(count));
            endProcess(kExitDone);
        };
        return tools;
    }

    // Tools that all come back to start-up.
    Tools returning() {
        Tools tools;
        tools.removal = [this](Session& s) { note(s, "removal"); };
        tools.removalTitle = [this](Session& s) { note(s, "removalTitle"); };
        tools.listing = [this](Session& s) { note(s, "listing"); };
        tools.limitNotice = [this](Session& s) { note(s, "limitNotice"); };
        tools.limits = [this](Session& s) { note(s, "limits"); };
        tools.manualEntry = [this](Session& s) { note(s, "manualEntry"); };
        tools.scan = [this](Session& s) {
            note(s, "scan");
            return 3;
        };
        tools.orphanDialogue = [this](Session& s, int count) {
            note(s, "dialogue " + std::to_string(count));
        };
        return tools;
    }
};

using Calls = std::vector<std::string>;

TEST(startup_test, switch_chooses_banner_modes_and_tools) {
    const Calls add = {"listing", "manualEntry"};
    const Calls list = {"listing"};
    const Calls listAndLimits = {"limitNotice", "listing", "limits"};
    const Calls scanner = {"scan", "dialogue 7"};
    const struct {
        std::vector<std::string> arguments;
        std::string banner;  // empty: no banner (help screen, removal tool)
        std::string modes;
        Calls calls;
    } cases[] = {
        {{}, kScannerBanner, "----", scanner},
        {{"-A"}, kAddBanner, "a---", add},
        {{"/a"}, kAddBanner, "a---", add},
        {{"-a"}, kAddBanner, "a---", add},
        {{"x-a"}, kAddBanner, "a---", add},
        {{"-help"}, kListBanner, "-l--", list},
        {{"-la"}, kAddBanner, "a---", add},
        {{"-xa"}, kAddBanner, "a---", add},
        {{"-xl"}, kListBanner, "-l--", list},
        {{"-L"}, kListBanner, "-l--", list},
        {{"-sa"}, kAddBanner, "a-s-", listAndLimits},
        {{"-ls"}, kListBanner, "-ls-", listAndLimits},
        {{"/S"}, kSizeBanner, "--s-", listAndLimits},
        {{"-x"}, "", "---x", {"removal"}},
        {{"/xs"}, "", "--sx", {"removalTitle", "limitNotice", "listing", "limits"}},
        {{"abc"}, kScannerBanner, "----", scanner},
        {{"sal"}, kScannerBanner, "----", scanner},
        {{"-"}, kScannerBanner, "----", scanner},
        {{"-z"}, kScannerBanner, "----", scanner},
        {{""}, kScannerBanner, "----", scanner},
        {{"-q", "-a"}, kScannerBanner, "----", scanner},
        {{"abc", "-l"}, kScannerBanner, "----", scanner},
    };
    for (const auto& c : cases) {
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        InProcess run;
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        Recorder recorder;
        EXPECT_EQ(runOrfzelk(c.arguments, run.console, run.files, recorder.keepingContracts()),
                  kExitDone)
            << label;
        EXPECT_EQ(recorder.calls, c.calls) << label;
        EXPECT_EQ(recorder.modes, c.modes) << label;
        if (c.banner.empty()) {
            // The removal tool starts before the banner and before Vor.Cfg is read.
            EXPECT_EQ(run.console.clears, 0) << label;
            EXPECT_EQ(run.console.transcript, "") << label;
            EXPECT_EQ(recorder.site.messagePath, "") << label;
            EXPECT_EQ(recorder.site.osName, "") << label;
        } else {
            EXPECT_EQ(run.console.clears, 1) << label;
            EXPECT_EQ(run.console.transcript, c.banner + kSiteLine) << label;
            EXPECT_EQ(recorder.site.messagePath, "C:\\FIDO\\Msg") << label;
        }
    }
}

TEST(startup_test, help_screen_shows_text_and_waits_for_one_key) {
    for (const std::string argument : {"-h", "-?", "/H", "-sh", "-s?"}) {
        InProcess run("kq");
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        Recorder recorder;
        EXPECT_EQ(runOrfzelk({argument}, run.console, run.files, recorder.keepingContracts()),
                  kExitDone)
            << argument;
        EXPECT_EQ(run.console.clears, 1) << argument;
        EXPECT_EQ(run.console.transcript, testing::kHelpScreen + "\n") << argument;
        EXPECT_EQ(run.console.keysRead(), 1u) << argument;
        EXPECT_TRUE(recorder.calls.empty()) << argument;
    }
    // Without Vor.Cfg and at the end of input the help screen still ends.
    InProcess run;
    EXPECT_EQ(runOrfzelk({"-h"}, run.console, run.files), kExitDone);
    EXPECT_EQ(run.console.out, testing::kHelpScreen + "\n");
}

TEST(startup_test, missing_vor_cfg_ends_after_the_banner) {
    for (const std::string argument : {"", "-a", "-l", "-s"}) {
        InProcess run;
        run.dir.makeDirectory("vor.cfg");  // a directory is no Vor.Cfg
        Recorder recorder;
        EXPECT_EQ(runOrfzelk({argument}, run.console, run.files, recorder.keepingContracts()),
                  kExitDone);
        const std::string banner = argument == "-a"   ? kAddBanner
                                   : argument == "-l" ? kListBanner
                                   : argument == "-s" ? kSizeBanner
                                                      : kScannerBanner;
        EXPECT_EQ(run.console.out, banner + "\aVor.Cfg open failed!\n\r") << argument;
        EXPECT_EQ(run.console.direct, "") << argument;
        EXPECT_TRUE(recorder.calls.empty()) << argument;
    }
    // The removal tool does not need it.
    InProcess run;
    Recorder recorder;
    EXPECT_EQ(runOrfzelk({"-x"}, run.console, run.files, recorder.keepingContracts()), kExitDone);
    EXPECT_EQ(recorder.calls, Calls{"removal"});
}

TEST(startup_test, a_root_or_boss_address_that_would_not_stand_as_one_word_ends_the_run) {
    // Refused before any tool runs, so nothing is written; the message names the line.
    const std::string refusal17 =
        "\aVor.Cfg line 17, the message root, holds a blank or one of & | < > ^ % , ; = \": ";
    const std::string refusal25 =
        "\aVor.Cfg line 25, the boss node address, holds a blank or one of & | < > ^ % , ; = "
        "\": ";
    const std::string fix = "\nPlease correct that line: nothing was changed.\n";
    const struct {
        testing::VorCfgValues values;
        std::string refusal;
    } cases[] = {
        {{"C:\\Fido Point", "2:240/5853", "DOS"}, refusal17 + "C:\\Fido\\x20Point" + fix},
        {{"C:\\FIDO\t\\X", "2:240/5853", "DOS"}, refusal17 + "C:\\FIDO\\x09\\X" + fix},
        {{"C:\\FIDO&del", "2:240/5853", "DOS"}, refusal17 + "C:\\FIDO&del" + fix},
        {{"C:\\FI%DO%", "2:240/5853", "DOS"}, refusal17 + "C:\\FI%DO%" + fix},
        {{"C:\\FIDO", "2:240/5853 2:2448/44", "DOS"}, refusal25 + "2:240/5853\\x202:2448/44" + fix},
        {{"C:\\F;O", "2:240/5853|x", "DOS"},
         refusal17 + "C:\\F;O" + fix + refusal25 + "2:240/5853|x" + fix},
    };
    for (const auto& c : cases) {
        for (const std::string argument : {"", "-a"}) {
            InProcess run;
            run.dir.write("Vor.Cfg", vorCfg(c.values));
            Recorder recorder;
            EXPECT_EQ(runOrfzelk({argument}, run.console, run.files, recorder.keepingContracts()),
                      kExitDone);
            EXPECT_EQ(run.console.out, (argument.empty() ? kScannerBanner : kAddBanner) + c.refusal)
                << c.values.messageRoot;
            EXPECT_TRUE(recorder.calls.empty()) << c.values.messageRoot;
        }
    }
}

TEST(startup_test, a_tool_that_returns_ends_the_run_and_exit_codes_pass_through) {
    const struct {
        std::string argument;
        Calls calls;
    } cases[] = {
        {"-l", {"listing"}},
        {"-s", {"limitNotice", "listing", "limits"}},
        {"-a", {"listing", "manualEntry"}},
        {"-x", {"removal"}},
        {"-xs", {"removalTitle", "limitNotice", "listing", "limits"}},
        {"", {"scan", "dialogue 3"}},
    };
    for (const auto& c : cases) {
        InProcess run;
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        Recorder recorder;
        EXPECT_EQ(runOrfzelk({c.argument}, run.console, run.files, recorder.returning()), kExitDone)
            << c.argument;
        EXPECT_EQ(recorder.calls, c.calls) << c.argument;
    }

    InProcess run;
    run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
    Recorder recorder;
    Tools tools = recorder.returning();
    tools.orphanDialogue = [](Session&, int) { endProcess(kExitTossAgain); };
    EXPECT_EQ(runOrfzelk({}, run.console, run.files, tools), kExitTossAgain);
}

// With the program's own tools: the limit editor's notice and its key come before squish.cfg is
// read, then the listing, then the editor, whichever other letter stands beside the size letter.
TEST(startup_test, the_size_letter_shows_the_notice_the_listing_and_the_limit_editor) {
    const std::string kNoticeToEditor =
        "\nCAREFULLY! record the area number of the area(s) you wish to set a static\n"
        "message limit for. You will be asked to supply the number of the area and\n"
        "a maximum number of messages for that area.\n\nPress a key to continue .. "
        "\n\rAccess Failure!\n\r"
        "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 0\n\n"
        "    #  EchoName  *  actual name may exceed 8 characters\n" +
        std::string(15, '\xC4') +
        "      Static limit\n"
        "\nEnd of listing .. press a key \n"
        "\nEnd of input - Total areas defined for change = 0\n";
    const std::string kRemovalTitle =
        "\nQZELK 1.46 - Echo Area de-reference - takes areas out of your control files\n";
    const struct {
        std::string argument;
        std::string before;
    } cases[] = {
        {"-s", kSizeBanner + kSiteLine},
        {"-ls", kListBanner + kSiteLine},
        {"-sa", kAddBanner + kSiteLine},
        {"-xs", kRemovalTitle},
    };
    for (const auto& c : cases) {
        InProcess run("kk");
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        EXPECT_EQ(runOrfzelk({c.argument}, run.console, run.files), kExitDone) << c.argument;
        EXPECT_EQ(run.console.transcript, c.before + kNoticeToEditor) << c.argument;
        EXPECT_EQ(run.console.keysRead(), 2u) << c.argument;
    }
}

TEST(startup_test, site_values_are_whole_lines) {
    const std::string longPath = "C:\\" + std::string(120, 'P') + "\\FIDO";
    const struct {
        std::string fileName;
        std::string bytes;
        SiteConfig site;
    } cases[] = {
        {"Vor.Cfg",
         vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}),
         {"C:\\FIDO\\Msg", "2:240/5853", "DOS", false}},
        {"VOR.CFG",
         vorCfg({"D:\\Mail", "2:2/0", "os/2"}),
         {"D:\\Mail\\Msg", "2:2/0", "os/2", true}},
        {"vor.cfg",
         vorCfg({"C:\\FIDO", "2:240/5853.12@fidonet", "OS/2 Warp 4"}),
         {"C:\\FIDO\\Msg", "2:240/5853.12@fidonet", "OS/2 Warp 4", true}},
        {"Vor.Cfg",
         vorCfg({longPath, "21:1/100", "OS2"}),
         {longPath + "\\Msg", "21:1/100", "OS2", false}},
        {"Vor.Cfg", vorCfg({"C:\\FIDO", "", ""}), {"C:\\FIDO\\Msg", "", "", false}},
        // Blanks, tabs and backslashes after the root are dropped.
        {"Vor.Cfg",
         vorCfg({"C:\\FIDO ", "1:1/1", "DOS"}),
         {"C:\\FIDO\\Msg", "1:1/1", "DOS", false}},
        {"Vor.Cfg",
         vorCfg({"C:\\FIDO\\ \t\\\\", "1:1/1", "DOS"}),
         {"C:\\FIDO\\Msg", "1:1/1", "DOS", false}},
        {"Vor.Cfg", vorCfg({"C:\\", "1:1/1", "DOS"}), {"C:\\Msg", "1:1/1", "DOS", false}},
        {"Vor.Cfg",
         vorCfg({"C:\\FIDO", "1:1/1", " OS/2"}),
         {"C:\\FIDO\\Msg", "1:1/1", " OS/2", false}},
        // A value ends at a bare CR: it never reaches a new line of a control file.
        {"Vor.Cfg",
         vorCfg({"C:\\FIDO\r\\EVIL", "2:240/5853\r   2:2448/44", "DOS\rbox"}),
         {"C:\\FIDO\\Msg", "2:240/5853", "DOS", false}},
        // Lines with LF alone, and a 48th line without a line end.
        {"Vor.Cfg",
         [] {
             std::string text;
             for (int line = 1; line <= 48; ++line) {
                 text += line == 17 ? "C:\\BOX" : line == 47 ? "Os/2" : "x";
                 if (line < 48)
                     text += "\n";
             }
             return text;
         }(),
         {"C:\\BOX\\Msg", "x", "Os/2", true}},
    };
    for (const auto& c : cases) {
        InProcess run;
        run.dir.write(c.fileName, c.bytes);
        EXPECT_EQ(run.run(loadSiteConfig), std::nullopt) << c.site.messagePath;
        const SiteConfig& site = run.session.site;
        EXPECT_EQ(site.messagePath, c.site.messagePath);
        EXPECT_EQ(site.bossNodeAddress, c.site.bossNodeAddress);
        EXPECT_EQ(site.osName, c.site.osName);
        EXPECT_EQ(site.useOs2Tools, c.site.useOs2Tools) << c.site.osName;
        EXPECT_EQ(run.console.transcript, "\nMESSAGE PATH = " + c.site.messagePath +
                                              " - BOSSNODE ADDRESS = " + c.site.bossNodeAddress +
                                              " - " + c.site.osName + "\n");
    }
}

TEST(startup_test, short_vor_cfg_leaves_missing_values_empty_and_names_them) {
    const struct {
        std::string bytes;
        SiteConfig site;
        std::string warning;
    } cases[] = {
        {vorCfg({"C:\\FIDO", "2:240/5853", "DOS", 47}),
         {"C:\\FIDO\\Msg", "2:240/5853", "DOS", false},
         ""},
        {vorCfg({"C:\\FIDO", "2:240/5853", "DOS", 46}),
         {"C:\\FIDO\\Msg", "2:240/5853", "", false},
         "Warning: Vor.Cfg has only 46 lines; line 47 is missing, so its value stays empty.\n"},
        // Ctrl-Z closes the text: it is no 47th line.
        {vorCfg({"C:\\FIDO", "2:240/5853", "DOS", 46}) + "\x1a",
         {"C:\\FIDO\\Msg", "2:240/5853", "", false},
         "Warning: Vor.Cfg has only 46 lines; line 47 is missing, so its value stays empty.\n"},
        {vorCfg({"C:\\FIDO", "", "", 20}),
         {"C:\\FIDO\\Msg", "", "", false},
         "Warning: Vor.Cfg has only 20 lines; lines 25 and 47 are missing, so their values stay "
         "empty.\n"},
        {vorCfg({"", "", "", 1}),
         {"", "", "", false},
         "Warning: Vor.Cfg has only 1 line; lines 17, 25 and 47 are missing, so their values stay "
         "empty.\n"},
        {"",
         {"", "", "", false},
         "Warning: Vor.Cfg has no lines; lines 17, 25 and 47 are missing, so their values stay "
         "empty.\n"},
    };
    for (const auto& c : cases) {
        InProcess run;
        run.dir.write("Vor.Cfg", c.bytes);
        EXPECT_EQ(run.run(loadSiteConfig), std::nullopt);
        const SiteConfig& site = run.session.site;
        EXPECT_EQ(site.messagePath, c.site.messagePath) << c.warning;
        EXPECT_EQ(site.bossNodeAddress, c.site.bossNodeAddress) << c.warning;
        EXPECT_EQ(site.osName, c.site.osName) << c.warning;
        EXPECT_EQ(run.console.out, "\nMESSAGE PATH = " + c.site.messagePath +
                                       " - BOSSNODE ADDRESS = " + c.site.bossNodeAddress + " - " +
                                       c.site.osName + "\n" + c.warning);
    }
}

TEST(startup_test, default_tool_scans_bad_sqd_under_the_message_path) {
    InProcess run;
    run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
    run.dir.write("fido/msg/BAD.SQD", std::string("\x01"
                                                  "AREA:FIDO.TEST\0",
                                                  16));
    int seenCount = -1;
    std::vector<std::string> seenNames;
    Tools tools = Tools::real();
    tools.orphanDialogue = [&](Session& session, int count) {
        seenCount = count;
        seenNames = session.pendingAreas.names;
    };
    EXPECT_EQ(runOrfzelk({}, run.console, run.files, tools), kExitDone);
    EXPECT_EQ(seenCount, 1);
    EXPECT_EQ(seenNames, std::vector<std::string>{"FIDO.TEST"});
    EXPECT_EQ(run.console.out,
              kScannerBanner + kSiteLine +
                  "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n");
}

}  // namespace
}  // namespace orfzelk
