/*
 * Runs the program from its arguments to its exit code and compares the complete console text.
 * parseSwitch picks the tool and its modes from the first argument; then come the banner,
 * loadSiteConfig with its line of site values, and the tool. The removal tools and the help screen
 * skip the banner and do not need Vor.Cfg. The expected screens are put together from the
 * constants below, so a change to one text shows in several tests. Most runs get no keys and end
 * because every prompt meets the end of input.
 */
#include "main/startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/outcome.h"
#include "main/site_config.h"
#include "orphan_point.h"
#include "support/help_screen.h"
#include "support/in_process.h"
#include "support/memory_file_system.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;
using testing::vorCfg;

// This banner also stands for arguments that choose nothing, such as "-z" or a word without a dash
// or slash.
const std::string kScannerBanner =
    "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n";
const std::string kListBanner = "           SHOWZELK v1.46 - lists the echo areas of Squish.Cfg\n";
const std::string kAddBanner = "            PUTZELK v1.46 - adds echo areas by name\n";
const std::string kSizeBanner =
    "           TRIMZELK v1.46 - sets the message limits of echo areas\n";

// Fits the values C:\FIDO, 2:240/5853 and DOS, which many tests write to Vor.Cfg. The "\Msg" is
// added to the root when the file is loaded.
const std::string kSiteLine =
    "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:240/5853 - DOS\n";

// The modes as the first tool sees them; 'x' stands for the removal tool, which starts before
// the banner.
std::string modesOf(const SwitchChoice& choice) {
    // Each mode has a fixed place and a dash when it is off, so "-ls" reads as "-ls-" and "/xs" as
    // "--sx".
    const ModeFlags& m = choice.modes;
    // Removal is read from the chosen tool, not from the mode flags, and both removal tools count.
    const bool removal = choice.tool == Tool::removal || choice.tool == Tool::removalLimits;
    std::string s;
    s += m.addMode ? 'a' : '-';
    s += m.listMode ? 'l' : '-';
    s += m.sizeMode ? 's' : '-';
    s += removal ? 'x' : '-';
    return s;
}

const std::string kRemovalTitle =
    "\nQZELK 1.46 - Echo Area de-reference - takes areas out of your control files\n";

// What the tools show on a point with nothing but Vor.Cfg, at the end of input.
const std::string kAccessFailure = "\n\rAccess Failure!\n\r";
// The listing for a point without squish.cfg: the total is 0 and the table has a heading but no
// rows. The rule is 15 bytes of 0xC4.
const std::string kEmptyListing =
    "\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = 0\n\n"
    "    #  EchoName  *  actual name may exceed 8 characters\n" +
    std::string(15, '\xC4') +
    "      Static limit\n"
    "\nEnd of listing .. press a key \n";
// Must stay below kAccessFailure and kEmptyListing. Objects in one source file are initialised in
// the order of their definitions, and joining a string that is not yet built is undefined.
const std::string kNoticeToEditor =
    "\nCAREFULLY! record the area number of the area(s) you wish to set a static\n"
    "message limit for. You will be asked to supply the number of the area and\n"
    "a maximum number of messages for that area.\n\nPress a key to continue .. " +
    kAccessFailure + kEmptyListing + "\nEnd of input - Total areas defined for change = 0\n";
const std::string kNoRemoval =
    "\nType the number of each area you wish to remove.\n"
    "Press Enter on a blank line when you are finshed.\n\n"
    "\nEnd of input - Total areas defined for deletion = 0\n";

// Gives what a tool shows after its title or site line when the point has no control files and no
// key is pressed. The directory is needed because the scanner's message holds the host path.
std::string emptyPointRun(Tool tool, const testing::TempDir& dir) {
    switch (tool) {
        case Tool::orphanScanner:
            // The message names the DOS path, the host path it became, the drive setting behind
            // that and the system's reason, so it differs from run to run.
            return "\n\r\aOpen C:\\FIDO\\Msg\\Bad.Sqd (" + dir.file("FIDO/Msg/Bad.Sqd") +
                   "; C: is ORFZELK_DRIVE_C=" + dir.path() +
                   ") failed: No such file or directory\n\r";
        case Tool::listing:
            return kAccessFailure + kEmptyListing;
        case Tool::manualEntry:
            return kAccessFailure + kEmptyListing +
                   "\nCarefully enter the exact area name you wish to istall into your setup.\n"
                   "Press ENTER on an empty line when you are finished:\n\n"
                   "+ New Area #1 _ \nNo Message area defined .. Input aborted .. Press a key to "
                   "continue \n\n";
        // With the size letter both tools show the same screens; just the text in front of them
        // differs.
        case Tool::limitEditor:
        case Tool::removalLimits:
            return kNoticeToEditor;
        case Tool::removal:
            return kAccessFailure + kEmptyListing + kNoRemoval;
        // Help ends up here. It has a test of its own, and no case below asks for it.
        default:
            return "";
    }
}

TEST(startup_test, switch_chooses_banner_modes_and_tools) {
    const Tool add = Tool::manualEntry;
    const Tool list = Tool::listing;
    const Tool listAndLimits = Tool::limitEditor;
    const Tool scanner = Tool::orphanScanner;
    // The argument needs a dash or slash somewhere, so "x-a" counts and "sal" does not. Its
    // letters are then looked for in any place and case. The letter a wins over l, and both win
    // over x: "-la" and "-xa" add, "-xl" lists. The letter s joins the others and leads to the
    // limits. "-help" lists because its l wins over its h. Arguments after the first are not
    // looked at.
    const struct {
        std::vector<std::string> arguments;
        std::string banner;  // empty: no banner (help screen, removal tool)
        std::string modes;
        Tool tool;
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
        {{"-x"}, "", "---x", Tool::removal},
        {{"/xs"}, "", "--sx", Tool::removalLimits},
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
        // The choice is checked on its own before the whole run, so a failure shows whether the
        // switch was misread or the tool went wrong.
        const SwitchChoice choice = parseSwitch(c.arguments);
        EXPECT_EQ(choice.tool, c.tool) << label;
        EXPECT_EQ(modesOf(choice), c.modes) << label;

        // The whole run on a point with nothing but Vor.Cfg.
        InProcess run;
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        EXPECT_EQ(runOrfzelk(c.arguments, run.console, run.files), kExitDone) << label;
        // An empty banner here means a removal tool, because no case asks for help. Its title
        // comes first and the site line is missing, although Vor.Cfg is there.
        if (c.banner.empty()) {
            // The removal tool starts before the banner and before Vor.Cfg is read.
            EXPECT_EQ(run.console.transcript, kRemovalTitle + emptyPointRun(c.tool, run.dir))
                << label;
        } else {
            // The screen is cleared once on the way to the banner.
            EXPECT_EQ(run.console.clears, 1) << label;
            EXPECT_EQ(run.console.transcript, c.banner + kSiteLine + emptyPointRun(c.tool, run.dir))
                << label;
        }
    }
}

TEST(startup_test, help_screen_shows_text_and_waits_for_one_key) {
    // The last two arguments show that the help letters win over s.
    for (const std::string argument : {"-h", "-?", "/H", "-sh", "-s?"}) {
        EXPECT_EQ(parseSwitch({argument}).tool, Tool::help) << argument;
        // Two keys are offered so that the count below can show that just one is taken.
        InProcess run("kq");
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        EXPECT_EQ(runOrfzelk({argument}, run.console, run.files), kExitDone) << argument;
        EXPECT_EQ(run.console.clears, 1) << argument;
        EXPECT_EQ(run.console.transcript, testing::kHelpScreen + "\n") << argument;
        EXPECT_EQ(run.console.keysRead(), 1u) << argument;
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
        EXPECT_EQ(runOrfzelk({argument}, run.console, run.files), kExitDone);
        // An empty argument falls through to the scanner's banner.
        const std::string banner = argument == "-a"   ? kAddBanner
                                   : argument == "-l" ? kListBanner
                                   : argument == "-s" ? kSizeBanner
                                                      : kScannerBanner;
        // The message uses the name Vor.Cfg for the reader and the spelling found on disk in the
        // path. Nothing follows it: no site line and no tool.
        EXPECT_EQ(run.console.out, banner + "\aOpen Vor.Cfg (" + run.dir.file("vor.cfg") +
                                       ") failed: it is a directory\n\r")
            << argument;
        // This failure goes to out, unlike the tools' access failure, which goes to direct.
        EXPECT_EQ(run.console.direct, "") << argument;
    }
    // The removal tool does not need it: its listing follows its title.
    InProcess run;
    EXPECT_EQ(runOrfzelk({"-x"}, run.console, run.files), kExitDone);
    // Compared with the full transcript of the same run, kAccessFailure is missing because it was
    // written to direct.
    EXPECT_EQ(run.console.out, kRemovalTitle + kEmptyListing + kNoRemoval);
}

TEST(startup_test, a_root_or_boss_address_that_would_not_stand_as_one_word_ends_the_run) {
    // Refused before any tool runs, so nothing is written; the message names the line.
    const std::string refusal17 =
        "\aVor.Cfg line 17, the message root, holds a blank or one of & | < > ^ % , ; = \": ";
    // The names of the two lines differ, but the list of refused characters is the same for the
    // root and the address.
    const std::string refusal25 =
        "\aVor.Cfg line 25, the boss node address, holds a blank or one of & | < > ^ % , ; = "
        "\": ";
    const std::string fix = "\nPlease correct that line: nothing was changed.\n";
    // The refused value is shown with blanks and tabs as escapes, so "C:\Fido Point" appears as
    // "C:\Fido\x20Point", while the other refused characters appear as they are. If both lines are
    // wrong, both are reported in the order of the file, each with its own closing sentence.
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
            // Gives the tools a file they could have changed, so that leaving it as the only
            // control file means something.
            run.dir.write("squish.cfg", "EchoArea LOCAL C:\\FIDO\\Msg\\LOCAL\r\n");
            EXPECT_EQ(runOrfzelk({argument}, run.console, run.files), kExitDone);
            // The refusal follows the banner directly: the site line is not shown for values that
            // were refused.
            EXPECT_EQ(run.console.out, (argument.empty() ? kScannerBanner : kAddBanner) + c.refusal)
                << c.values.messageRoot;
            // The lock file may be there because both tools lock the point even when the run is
            // then refused. A backup or temporary file would fail this check.
            EXPECT_TRUE(run.dir.holdsOnly({"Vor.Cfg", "squish.cfg", "orfzelk.lck"}))
                << c.values.messageRoot;
        }
    }
}

TEST(startup_test, the_exit_code_of_the_orphan_dialogue_ends_the_run) {
    for (const testing::point::AnswerPath& path : testing::point::answerPaths()) {
        // Every path of answers needs a point of its own, since some answers change the control
        // files.
        InProcess run(path.keys);
        run.dir.write("Vor.Cfg", testing::point::vorCfg());
        // The directories are in lower case while Vor.Cfg leads to C:\FIDO\Msg, so the file has to
        // be found whatever its letter case. Drive C: is the run's own directory.
        run.dir.write("fido/msg/Bad.Sqd", testing::point::badSqd());
        run.dir.write("squish.cfg", testing::point::kSquishCfg);
        run.dir.write("msged.cfg", testing::point::kMsgedCfg);
        run.dir.write("mail.bat", testing::point::kMailBat);
        // The code comes from the dialogue and reaches the caller unchanged; the other tools in
        // these tests end with kExitDone.
        EXPECT_EQ(runOrfzelk({}, run.console, run.files), path.exitCode) << path.name;
        EXPECT_EQ(run.console.out,
                  kScannerBanner +
                      "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:2448/41 - DOS\n"
                      "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n" +
                      path.console)
            << path.name;
    }
}

TEST(startup_test, the_size_letter_shows_the_notice_the_listing_and_the_limit_editor) {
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
        // One key answers the notice and the other the listing. The editor then meets the end of
        // input and ends with no area chosen.
        InProcess run("kk");
        run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
        EXPECT_EQ(runOrfzelk({c.argument}, run.console, run.files), kExitDone) << c.argument;
        // This is the same text as in a run without keys, so the keys pressed at the two prompts
        // are not echoed.
        EXPECT_EQ(run.console.transcript, c.before + kNoticeToEditor) << c.argument;
        EXPECT_EQ(run.console.keysRead(), 2u) << c.argument;
    }
}

TEST(startup_test, site_values_are_whole_lines) {
    // This root has 128 characters: 3 for the drive, 120 letters and 5 for the last part. It must
    // come through uncut with "\Msg" behind it.
    const std::string longPath = "C:\\" + std::string(120, 'P') + "\\FIDO";
    // The system name turns on the OS/2 tools if it starts with "OS/2" in any letter case: "OS/2
    // Warp 4" does, but "OS2" and " OS/2" with a leading blank do not. After the root, blanks,
    // tabs and backslashes are dropped before "\Msg" is added, so "C:\" becomes "C:" and then
    // "C:\Msg", with one backslash.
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
                 // The 48th line stays without an end.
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
        const std::optional<SiteConfig> loaded = loadSiteConfig(run.console, run.files);
        // The value is dereferenced next, so the test must stop here if nothing was loaded.
        ASSERT_TRUE(loaded) << c.site.messagePath;
        const SiteConfig& site = *loaded;
        EXPECT_EQ(site.messagePath, c.site.messagePath);
        EXPECT_EQ(site.bossNodeAddress, c.site.bossNodeAddress);
        EXPECT_EQ(site.osName, c.site.osName);
        EXPECT_EQ(site.useOs2Tools, c.site.useOs2Tools) << c.site.osName;
        // loadSiteConfig writes this line itself, which is why it stands between banner and tool
        // in the whole runs.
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
        const std::optional<SiteConfig> loaded = loadSiteConfig(run.console, run.files);
        // A short file is loaded all the same, even an empty one. Just a file that can't be read,
        // or a refused value, ends the run.
        ASSERT_TRUE(loaded) << c.warning;
        const SiteConfig& site = *loaded;
        EXPECT_EQ(site.messagePath, c.site.messagePath) << c.warning;
        EXPECT_EQ(site.bossNodeAddress, c.site.bossNodeAddress) << c.warning;
        EXPECT_EQ(site.osName, c.site.osName) << c.warning;
        // The warning comes after the site line, which already shows the gaps.
        EXPECT_EQ(run.console.out, "\nMESSAGE PATH = " + c.site.messagePath +
                                       " - BOSSNODE ADDRESS = " + c.site.bossNodeAddress + " - " +
                                       c.site.osName + "\n" + c.warning);
    }
}

// The point is read once under the lock: a default run that adds the sample's three areas opens
// squish.cfg and msged.cfg for that read and for each update's own three looks (its read, before
// the backup, right before the rename), and for nothing else; a file that msged.cfg includes is
// opened by that read alone.
TEST(startup_test, a_default_run_opens_squish_cfg_four_times) {
    const std::string examples = std::string(ORFZELK_SOURCE_DIR) + "/examples/";
    // The file system in memory counts how often a name is opened, which the checks at the end
    // need.
    testing::MemoryFileSystem files;
    for (const char* name : {"Vor.Cfg", "squish.cfg", "mail.bat"})
        files.put(name, testing::readFileOrMissing(examples + name));
    // The added line makes msged.cfg include a second file, whose opens are counted apart from its
    // own.
    files.put("msged.cfg",
              testing::readFileOrMissing(examples + "msged.cfg") + "Include areas.cfg\r\n");
    files.put("areas.cfg", "; more areas\r\n");
    // The file is stored under its full DOS path, the same text that the scanner builds from the
    // message path.
    files.put("C:\\FIDO\\Msg\\Bad.Sqd", testing::readFileOrMissing(examples + "FIDO/Msg/Bad.Sqd"));
    // One Y for each question: squish.cfg, msged.cfg, mail.bat and the new toss.
    ScriptedConsole console("YYYY");
    // The Y to the last question turns the result into kExitTossAgain.
    EXPECT_EQ(runOrfzelk({}, console, files), kExitTossAgain);
    // The first number counts messages, not areas: five messages belong to three areas, and each
    // area is listed once.
    EXPECT_EQ(console.out,
              kScannerBanner +
                  "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:2448/44 - DOS\n"
                  "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n"
                  "\n5 homeless messages found in BAD.SQD\n\n"
                  "* OrfZelk 1 = FIDO.HAM\n* OrfZelk 2 = R50.SYSOP\n* OrfZelk 3 = PASCAL\n" +
                  testing::point::kSquishQuestion + "Y" + testing::point::kSquishDone +
                  testing::point::kMsgedQuestion + "Y" + testing::point::kMsgedDone +
                  testing::point::kMailQuestion + "Y" + testing::point::kMailDone +
                  testing::point::kTossQuestion + "Y\n");
    // One read under the lock and three looks by the update make four. A further open would mean
    // that some step reads the file again and could see another state of it.
    EXPECT_EQ(files.opensOf("squish.cfg"), 4u);
    EXPECT_EQ(files.opensOf("msged.cfg"), 4u);
    EXPECT_EQ(files.opensOf("areas.cfg"), 1u);
}

TEST(startup_test, default_tool_scans_bad_sqd_under_the_message_path) {
    InProcess run;
    run.dir.write("Vor.Cfg", vorCfg({"C:\\FIDO", "2:240/5853", "DOS"}));
    // The length is given because the text ends in a zero byte, at which a plain C string would
    // stop: 1 for \x01, 5 for "AREA:", 9 for the name and 1 for the zero make 16. The literal is
    // split because the A would otherwise be read as a digit of the hex escape.
    run.dir.write("fido/msg/BAD.SQD", std::string("\x01"
                                                  "AREA:FIDO.TEST\0",
                                                  16));
    // No keys are given, so each question meets the end of input and counts as a no. The run still
    // goes through all three questions and ends with kExitDone.
    EXPECT_EQ(runOrfzelk({}, run.console, run.files), kExitDone);
    // The dialogue gets the count and the names that the scan found.
    EXPECT_EQ(run.console.out,
              kScannerBanner + kSiteLine +
                  "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n"
                  "\n1 homeless messages found in BAD.SQD\n\n* OrfZelk 1 = FIDO.TEST\n" +
                  testing::point::kSquishQuestion + testing::point::kSquishDeclined +
                  testing::point::kMsgedQuestion + testing::point::kMsgedDeclined +
                  testing::point::kMailQuestion + "\n" + testing::point::kClosingNotices);
}

}  // namespace
}  // namespace orfzelk
