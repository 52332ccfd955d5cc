#include "writers/new_areas.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "main/adding_dialogues.h"
#include "main/update_dialogue.h"
#include "support/in_process.h"
#include "support/memory_point.h"
#include "writers/update_questions.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

// Secure has a base, limit, flag and downlinks unlike those of a new line, so rewriting it would
// show. The last line is an area line, so new lines are expected at the very end and a test can
// compare with this text plus its additions.
const std::string kSquishCfg =
    dos("; VOR MaxMsg -$m200\n"
        "BadArea BAD_MSGS C:\\MAIL\\Msg\\Bad\n"
        "EchoArea FIDO.SYSOP c:\\mail\\msg\\fidoysop -$m200 9:99/99\n"
        "EchoArea Secure C:\\MAIL\\Priv\\SECURE -$m50 -0 9:99/99 9:99/100\n");
const std::string kMsgedCfg =
    dos("Squish Echo \"FIDO.SYSOP\" C:\\MAIL\\Msg\\FIDOYSOP FIDO.SYSOP\n"
        "Squish Echo \"Secure\" C:\\MAIL\\Priv\\SECURE Secure\n");

// Both adding dialogues end in these questions; squish.cfg and msged.cfg are answered Y. The
// point is in memory, so that a test sees every file the run wrote.
struct AddingRun : testing::InMemory {
    explicit AddingRun(std::vector<std::string> names) : InMemory("yyn") {
        site.messagePath = "C:\\MAIL\\Msg";
        site.bossNodeAddress = "9:99/99";
        pending.names = std::move(names);
        dir.write("squish.cfg", kSquishCfg);
        dir.write("msged.cfg", kMsgedCfg);
    }
    NewAreas settle() {
        return settleShowing(console, files, site, pending, readSquishCfg(files),
                             readMsgedCfg(files));
    }
    void answer() {
        EXPECT_FALSE(askControlFileUpdates(console, files, site, settle(), {"S? ", "M? ", "B? "},
                                           readSquishCfg(files))
                         .failed);
    }
    SiteConfig site;
    PendingAreas pending;
};

// What the questions show after the notices of settling, answered Y, Y, N.
const std::string kAnswered =
    "S? y\n\nMessage Base limiter = -$m200\n\n"
    "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!"
    "M? y\nAdding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n"
    "B? n\n";

TEST(new_areas_test, colliding_short_names_get_distinct_bases_in_both_files) {
    // FIDO.EVIL.SYSOP and FIDO.BAD.SYSOP both shorten to FIDOYSOP, the base of FIDO.SYSOP (in
    // another letter case); the second also meets the first one's new base. BAD would take the
    // base of the bad-message area.
    AddingRun run({"FIDO.EVIL.SYSOP", "FIDO.BAD.SYSOP", "BAD", "OTHER"});
    run.answer();
    EXPECT_EQ(
        run.dir.read("squish.cfg"),
        kSquishCfg + dos("EchoArea  FIDO.EVIL.SYSOP  C:\\MAIL\\Msg\\FIDOYSO1  -$m200    9:99/99\n"
                         "EchoArea  FIDO.BAD.SYSOP  C:\\MAIL\\Msg\\FIDOYSO2  -$m200    9:99/99\n"
                         "EchoArea  BAD          C:\\MAIL\\Msg\\BA1       -$m200    9:99/99\n"
                         "EchoArea  OTHER        C:\\MAIL\\Msg\\OTHER     -$m200    9:99/99\n"));
    EXPECT_EQ(
        run.dir.read("msged.cfg"),
        kMsgedCfg +
            dos("Squish Echo  \"FIDO.EVIL.SYSOP  Echo\"  C:\\MAIL\\Msg\\FIDOYSO1  "
                "FIDO.EVIL.SYSOP\n"
                "Squish Echo  \"FIDO.BAD.SYSOP   Echo\"  C:\\MAIL\\Msg\\FIDOYSO2  "
                "FIDO.BAD.SYSOP\n"
                "Squish Echo  \"BAD              Echo\"  C:\\MAIL\\Msg\\BA1         BAD\n"
                "Squish Echo  \"OTHER            Echo\"  C:\\MAIL\\Msg\\OTHER       OTHER\n"));
    EXPECT_EQ(run.console.out,
              "Area FIDO.EVIL.SYSOP gets the message base C:\\MAIL\\Msg\\FIDOYSO1: "
              "C:\\MAIL\\Msg\\FIDOYSOP is in use.\n"
              "Area FIDO.BAD.SYSOP gets the message base C:\\MAIL\\Msg\\FIDOYSO2: "
              "C:\\MAIL\\Msg\\FIDOYSOP is in use.\n"
              "Area BAD gets the message base C:\\MAIL\\Msg\\BA1: C:\\MAIL\\Msg\\BAD is in use.\n" +
                  kAnswered);
    // Each file answered Y after its backup; mail.bat, answered N, is not written.
    EXPECT_EQ(run.memory.written(),
              (std::vector<std::string>{"squish.bak", "squish.cfg", "msged.bak", "msged.cfg"}));
}

TEST(new_areas_test, a_defined_area_keeps_its_lines_byte_for_byte) {
    // A name from Bad.Sqd that squish.cfg defines, in another letter case: its line with its own
    // base, limit, flag and downlinks stays, and so does its msged.cfg line.
    AddingRun run({"SECURE", "NEW"});
    run.answer();
    EXPECT_EQ(
        run.dir.read("squish.cfg"),
        kSquishCfg + dos("EchoArea  NEW          C:\\MAIL\\Msg\\NEW       -$m200    9:99/99\n"));
    EXPECT_EQ(run.dir.read("msged.cfg"),
              kMsgedCfg +
                  dos("Squish Echo  \"NEW              Echo\"  C:\\MAIL\\Msg\\NEW         NEW\n"));
    EXPECT_EQ(
        run.console.out,
        "Area SECURE is defined in Squish.Cfg already: its lines stay as they are.\n" + kAnswered);
}

TEST(new_areas_test, the_names_are_settled_once_before_the_questions) {
    // The squish.cfg writer makes the new area an area of squish.cfg; the msged.cfg writer still
    // adds it, with the same base.
    AddingRun run({"FIDO.EVIL.SYSOP"});
    const NewAreas newAreas = run.settle();
    ASSERT_EQ(newAreas.size(), 1u);
    EXPECT_EQ(newAreas[0].shortName, "FIDOYSO1");
    EXPECT_FALSE(askControlFileUpdates(run.console, run.files, run.site, newAreas,
                                       {"S? ", "M? ", "B? "}, readSquishCfg(run.files))
                     .failed);
    EXPECT_EQ(run.dir.read("msged.cfg"),
              kMsgedCfg + dos("Squish Echo  \"FIDO.EVIL.SYSOP  Echo\"  C:\\MAIL\\Msg\\FIDOYSO1  "
                              "FIDO.EVIL.SYSOP\n"));
}

TEST(new_areas_test, a_base_is_taken_however_it_is_written_and_whichever_file_names_it) {
    // The new area FIDO.NEW.SYSOP shortens to FIDOYSOP; each case names that base, or not.
    const struct {
        const char* what;
        const char* messagePath;
        std::string squishCfg;
        std::string msgedCfg;
        const char* shortName;
    } cases[] = {
        {"a message root with a trailing backslash", "C:\\FIDO\\\\Msg",
         "EchoArea FIDO.SYSOP C:\\FIDO\\Msg\\FIDOYSOP -$m200\r\n", "", "FIDOYSO1"},
        {"an area path without drive", "C:\\FIDO\\Msg",
         "EchoArea FIDO.SYSOP \\FIDO\\Msg\\FIDOYSOP -$m200\r\n", "", "FIDOYSO1"},
        {"a message root without drive, on the current drive", "\\FIDO\\Msg",
         "EchoArea FIDO.SYSOP C:\\FIDO\\Msg\\FIDOYSOP\r\n", "", "FIDOYSO1"},
        {"a message root without drive, and another drive", "\\FIDO\\Msg",
         "EchoArea FIDO.SYSOP D:\\FIDO\\Msg\\FIDOYSOP\r\n", "", "FIDOYSOP"},
        {"dots, doubled backslashes and letter case", "C:\\FIDO\\Msg",
         "EchoArea FIDO.SYSOP c:\\fido\\.\\OLD\\..\\msg\\\\FidoYsop\\\r\n", "", "FIDOYSO1"},
        {"the base of a netmail area", "C:\\FIDO\\Msg",
         "NetArea NETMAIL C:\\FIDO\\Msg\\FIDOYSOP\r\n", "", "FIDOYSO1"},
        {"a private base of msged.cfg", "C:\\FIDO\\Msg", "",
         "Squish Local \"Private notes\" C:\\FIDO\\Msg\\FIDOYSOP\r\n", "FIDOYSO1"},
        {"an indented Fido area of msged.cfg", "C:\\FIDO\\Msg", "",
         "  Fido Netmail Mail c:\\FIDO\\MSG\\fidoysop\r\n", "FIDOYSO1"},
        {"the msged.cfg echo line of the new area itself, which is replaced", "C:\\FIDO\\Msg", "",
         "Squish Echo \"FIDO.NEW.SYSOP\" C:\\FIDO\\Msg\\FIDOYSOP FIDO.NEW.SYSOP\r\n", "FIDOYSOP"},
        {"the indented msged.cfg echo line of the new area itself, which stays", "C:\\FIDO\\Msg",
         "", "  Squish Echo \"FIDO.NEW.SYSOP\" C:\\FIDO\\Msg\\FIDOYSOP FIDO.NEW.SYSOP\r\n",
         "FIDOYSOP"},
        {"an indented msged.cfg echo line of another area", "C:\\FIDO\\Msg", "",
         "\tSquish Echo \"OLD\" C:\\FIDO\\Msg\\FIDOYSOP OLD\r\n", "FIDOYSO1"},
        {"another drive", "C:\\FIDO\\Msg", "EchoArea FIDO.SYSOP D:\\FIDO\\Msg\\FIDOYSOP\r\n", "",
         "FIDOYSOP"},
        {"a comment of msged.cfg", "C:\\FIDO\\Msg", "",
         "; Squish Echo \"OLD\" C:\\FIDO\\Msg\\FIDOYSOP OLD\r\n", "FIDOYSOP"},
        {"a directory below the base", "C:\\FIDO\\Msg",
         "EchoArea FIDO.SYSOP C:\\FIDO\\Msg\\FIDOYSOP\\SUB\r\n", "", "FIDOYSOP"},
    };
    for (const auto& c : cases) {
        InProcess run;
        SiteConfig site;
        site.messagePath = c.messagePath;
        PendingAreas pending;
        pending.names = {"FIDO.NEW.SYSOP"};
        run.dir.write("squish.cfg", c.squishCfg);
        run.dir.write("msged.cfg", c.msgedCfg);
        const NewAreas newAreas = settleShowing(run.console, run.files, site, pending,
                                                readSquishCfg(run.files), readMsgedCfg(run.files));
        ASSERT_EQ(newAreas.size(), 1u) << c.what;
        EXPECT_EQ(newAreas[0].shortName, c.shortName) << c.what;
        // A base in use is named as the message root spells it.
        const std::string root = c.messagePath;
        EXPECT_EQ(run.console.out, std::string_view(c.shortName) == "FIDOYSOP"
                                       ? ""
                                       : "Area FIDO.NEW.SYSOP gets the message base " + root +
                                             "\\FIDOYSO1: " + root + "\\FIDOYSOP is in use.\n")
            << c.what;
    }
}

TEST(new_areas_test, the_tags_of_every_kind_of_area_are_defined) {
    // The netmail, bad-message, dupe and local areas of squish.cfg are no new areas.
    InProcess run;
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    PendingAreas pending;
    pending.names = {"NETMAIL", "BAD_MSGS", "DUPES", "PRIVATE", "NEW"};
    run.dir.write("squish.cfg", dos("NetArea NETMAIL C:\\FIDO\\Msg\\NET\n"
                                    "BadArea BAD_MSGS C:\\FIDO\\Msg\\BAD\n"
                                    "DupeArea DUPES C:\\FIDO\\Msg\\DUPES\n"
                                    "LocalArea Private C:\\FIDO\\Msg\\PRIV\n"));
    const NewAreas newAreas = settleShowing(run.console, run.files, site, pending,
                                            readSquishCfg(run.files), readMsgedCfg(run.files));
    ASSERT_EQ(newAreas.size(), 1u);
    EXPECT_EQ(newAreas[0].name, "NEW");
    std::string notices;
    for (const char* name : {"NETMAIL", "BAD_MSGS", "DUPES", "PRIVATE"})
        notices += std::string("Area ") + name +
                   " is defined in Squish.Cfg already: its lines stay as they are.\n";
    EXPECT_EQ(run.console.out, notices);
}

TEST(new_areas_test, variants_replace_the_last_character_and_are_never_a_device) {
    const std::vector<std::string> variants = shortNameVariants("FIDOYSO_");
    // The digits 1 to 9 come first, then A to Z, which makes 35; index 9 is therefore the first
    // letter. The underscore being replaced is not among them, so nothing is left out here.
    ASSERT_EQ(variants.size(), 35u);
    EXPECT_EQ(variants.front(), "FIDOYSO1");
    EXPECT_EQ(variants[9], "FIDOYSOA");
    EXPECT_EQ(variants.back(), "FIDOYSOZ");
    // COM1-COM9 and LPT1-LPT9 are devices: those variants are left out.
    EXPECT_EQ(shortNameVariants("COMX").front(), "COMA");
    // LPT.1 is kept because the dot sets it apart from the device LPT1. For LPT_ in the next line
    // all nine digits would give a device, so the 26 letters remain.
    EXPECT_EQ(shortNameVariants("LPT.X").front(), "LPT.1");
    EXPECT_EQ(shortNameVariants("LPT_").size(), 26u);
    // The variant equal to the name itself is no variant; an empty name gets one character.
    EXPECT_EQ(shortNameVariants("AREA1").size(), 34u);
    EXPECT_EQ(shortNameVariants("").front(), "1");
}

}  // namespace
}  // namespace orfzelk
