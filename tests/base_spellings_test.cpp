// The many ways of writing one message base, in the writers (a new area's base is taken) and in
// removal (an area's lines are found), on the host the tests run on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "main/adding_dialogues.h"
#include "manual/control_file_removal.h"
#include "support/host.h"
#include "support/in_process.h"
#include "support/shown_steps.h"
#include "writers/new_areas.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

// The point lies at the root of drive C (InProcess maps C: to it). The message root exists in
// this spelling; its first directory has a long name, so that a host of short names gives it one.
constexpr const char* kRootDirectory = "FidoNetwork";
constexpr const char* kMessagePath = "C:\\FidoNetwork\\Msg";
// The base a new area PASCAL gets when the name is free. The messages of the writers and of
// removal quote this spelling, whichever one a control file uses.
constexpr const char* kBase = "C:\\FidoNetwork\\Msg\\PASCAL";

struct Spelling {
    std::string what;
    std::string path;
    bool same;  // names kBase
};

// A temporary point with its message directory. That directory must exist before spellings() asks
// for its short name or links to it.
struct Point : InProcess {
    Point() { dir.makeDirectory(std::string(kRootDirectory) + "/Msg"); }

    // Call it once for each Point: where links are made, it creates "Linked" on disk, and a second
    // call would throw because that name is taken.
    std::vector<Spelling> spellings() const {
        // Serves the last case of the list. Since ".." stops at the root of the drive, "..\" plus
        // this name means a directory below C:\, although on the host the same steps would lead
        // back into the point.
        const std::string point = std::filesystem::path(dir.path()).filename().string();
        std::vector<Spelling> list = {
            {"as the writers write it", kBase, true},
            {"in other letter case", "c:\\FIDONETWORK\\msg\\Pascal", true},
            {"with slashes", "C:/FidoNetwork/Msg/PASCAL", true},
            {"with slashes among the backslashes", "C:\\FidoNetwork/Msg\\PASCAL", true},
            {"with a doubled and a trailing backslash", "C:\\FidoNetwork\\\\Msg\\PASCAL\\", true},
            {"with . and ..", "C:\\FidoNetwork\\.\\Old\\..\\Msg\\PASCAL", true},
            {"ending in . and ..", "C:\\FidoNetwork\\Msg\\PASCAL\\SUB\\..\\.", true},
            {"relative to the point", "FidoNetwork\\Msg\\PASCAL", true},
            {"relative to the point on its drive", "C:FidoNetwork\\Msg\\PASCAL", true},
            {"from the root of the current drive", "\\FidoNetwork\\Msg\\PASCAL", true},
            {"above the drive's root, which stops there", "..\\FidoNetwork\\Msg\\PASCAL", true},
            {"another name", "C:\\FidoNetwork\\Msg\\PASCAL2", false},
            {"a directory below the base", "C:\\FidoNetwork\\Msg\\PASCAL\\SUB", false},
            {"another directory", "C:\\FidoNetwork\\PASCAL", false},
            {"another drive", "D:\\FidoNetwork\\Msg\\PASCAL", false},
            {"under a directory named like the point",
             "..\\" + point + "\\FidoNetwork\\Msg\\PASCAL", false},
        };
        const std::string shortened = testing::host::shortPath(dir.file(kRootDirectory));
        const std::string shortName = std::filesystem::path(shortened).filename().string();
        // A host that gives no short name, or returns the long one, has no such case, so the
        // length of the list depends on the host.
        if (!shortName.empty() && shortName != kRootDirectory) {
            list.push_back(
                {"with the short name " + shortName, "C:\\" + shortName + "\\Msg\\PASCAL", true});
        }
#ifndef _WIN32
        // Windows spells a path through a link as written.
        std::filesystem::create_directory_symlink(dir.file(kRootDirectory), dir.file("Linked"));
        list.push_back({"through a link to its directory", "C:\\Linked\\Msg\\PASCAL", true});
#endif
        return list;
    }

    SiteConfig site() const {
        SiteConfig config;
        config.messagePath = kMessagePath;
        config.bossNodeAddress = "9:99/99";
        return config;
    }
};

// Each case runs in a point of its own: the spellings of one point name its own directories.
std::size_t spellingCount() {
    // The temporary point is gone after the count. Every point on one host yields the same cases
    // in the same order, so the index is enough to find a case again in a new point.
    return Point().spellings().size();
}

TEST(base_spellings_test, a_new_area_never_takes_a_base_in_use_however_it_is_spelled) {
    // The base named by squish.cfg, by msged.cfg, and by a file that msged.cfg includes.
    enum class Where { squishCfg, msgedCfg, included };
    // Indexed by the value of Where, so both must keep the same order.
    constexpr const char* kWhere[] = {"squish.cfg", "msged.cfg", "a file msged.cfg includes"};
    const std::size_t count = spellingCount();
    for (std::size_t i = 0; i < count; ++i) {
        for (const Where where : {Where::squishCfg, Where::msgedCfg, Where::included}) {
            Point run;
            const Spelling spelling = run.spellings()[i];
            const std::string msgedLine = "Squish Echo \"OLD\" " + spelling.path + " OLD\r\n";
            // Exactly one of the three places names the base; the other files are written empty,
            // so a base found in use can only come from the place under test.
            run.dir.write("squish.cfg", where == Where::squishCfg
                                            ? "EchoArea OLD " + spelling.path + " -$m200\r\n"
                                            : "");
            run.dir.write("msged.cfg", where == Where::msgedCfg   ? msgedLine
                                       : where == Where::included ? "Include Areas\\private.cfg\r\n"
                                                                  : "");
            run.dir.write("Areas/private.cfg", where == Where::included ? msgedLine : "");
            PendingAreas pending;
            pending.names = {"PASCAL"};
            const NewAreas newAreas =
                settleShowing(run.console, run.files, run.site(), pending, readSquishCfg(run.files),
                              readMsgedCfg(run.files));
            const std::string what =
                spelling.what + " (" + spelling.path + ") in " + kWhere[static_cast<int>(where)];
            // The element is read next, so a wrong size must end the test.
            ASSERT_EQ(newAreas.size(), 1u) << what;
            // The substitute keeps the length of the name and puts a digit in place of its last
            // character: PASCAL becomes PASCA1. A base that merely looks alike, such as PASCAL2,
            // must leave the name as it is.
            EXPECT_EQ(newAreas[0].shortName, spelling.same ? "PASCA1" : "PASCAL") << what;
            EXPECT_EQ(run.console.out, spelling.same ? "Area PASCAL gets the message base "
                                                       "C:\\FidoNetwork\\Msg\\PASCA1: " +
                                                           std::string(kBase) + " is in use.\n"
                                                     : "")
                << what;
        }
    }
}

TEST(base_spellings_test, a_removed_area_loses_its_lines_however_they_spell_its_base) {
    const std::string squishCfg =
        dos("EchoArea PASCAL C:\\FidoNetwork\\Msg\\PASCAL -$m200 9:99/99\n"
            "EchoArea KEEP C:\\FidoNetwork\\Msg\\KEEP -$m200 9:99/99\n");
    const std::size_t count = spellingCount();
    for (std::size_t i = 0; i < count; ++i) {
        Point run;
        const Spelling spelling = run.spellings()[i];
        // Only the spelling of the base varies. The area's name stays PASCAL in every case, so a
        // match by name instead of by base would show where the bases differ.
        const std::string msgedCfg = dos("Squish Echo \"PASCAL\" " + spelling.path +
                                         " PASCAL\n"
                                         "Squish Echo \"KEEP\" C:\\FidoNetwork\\Msg\\KEEP KEEP\n");
        const std::string mailBat =
            dos(":sqp\nSQPack  " + spelling.path + "\nSQPack  C:\\FidoNetwork\\Msg\\KEEP\n:dos\n");
        run.dir.write("squish.cfg", squishCfg);
        run.dir.write("msged.cfg", msgedCfg);
        run.dir.write("mail.bat", mailBat);
        // The table is read before anything is removed and serves all three removals. The later
        // two still need the base of the area, whose line in squish.cfg is gone by then.
        const EchoAreaRead read = readEchoAreaTable(run.files);
        ASSERT_TRUE(read.table);
        ChosenAreas chosen;
        // Index 0 is PASCAL, the first area in squish.cfg.
        chosen.areas.push_back({0, {}});
        testing::removeAreasFromSquishCfgShown(run.console, run.files, *read.table, chosen);
        const FileUpdate msged =
            testing::removeAreasFromMsgedCfgShown(run.console, run.files, *read.table, chosen);
        const FileUpdate mail =
            testing::removeAreasFromMailBatShown(run.console, run.files, *read.table, chosen);
        if (spelling.same) {
            EXPECT_EQ(run.dir.read("msged.cfg"),
                      dos("Squish Echo \"KEEP\" C:\\FidoNetwork\\Msg\\KEEP KEEP\n"))
                << spelling.what << ": " << spelling.path;
            // Only the area's own SQPack line goes; the labels and the line of KEEP stay in their
            // order.
            EXPECT_EQ(run.dir.read("mail.bat"),
                      dos(":sqp\nSQPack  C:\\FidoNetwork\\Msg\\KEEP\n:dos\n"))
                << spelling.what;
            // The removed area is reported by its base as squish.cfg spells it, not as msged.cfg
            // does.
            EXPECT_EQ(msged.areas, std::vector<std::string>{kBase}) << spelling.what;
            EXPECT_EQ(run.console.out, "") << spelling.what;
        } else {
            // The line names the area PASCAL but another base, so it must stay: the base decides.
            // A file without a match keeps its bytes.
            EXPECT_EQ(run.dir.read("msged.cfg"), msgedCfg) << spelling.what;
            EXPECT_EQ(run.dir.read("mail.bat"), mailBat) << spelling.what;
            // For msged.cfg the missing area is named as well; mail.bat is only reported as
            // unchanged.
            EXPECT_EQ(run.console.out, "  Area " + std::string(kBase) +
                                           " was not found in Msged.Cfg\n"
                                           "  Msged.Cfg left unchanged: nothing in it changes!\n"
                                           "  Mail.bat left unchanged: nothing in it changes!\n")
                << spelling.what;
        }
        EXPECT_EQ(mail.update.status,
                  spelling.same ? UpdateStatus::changed : UpdateStatus::unchanged)
            << spelling.what;
    }
}

TEST(base_spellings_test, included_files_are_read_once_each_and_where_they_lie) {
    // msged.cfg includes one file twice (in two spellings) and one that includes another by a
    // drive path; the last includes msged.cfg again. A missing file adds nothing.
    Point run;
    run.dir.write("squish.cfg", "");
    // The two spellings of first.cfg mean one file. The line behind the semicolon is no include,
    // and the missing file must neither stop the reading nor cause a message.
    run.dir.write("msged.cfg", dos("Include first.cfg\n"
                                   "  include FIRST.CFG\n"
                                   "; Include commented.cfg\n"
                                   "Include missing.cfg\n"
                                   "INCLUDE sub/second.cfg\n"));
    run.dir.write("first.cfg", dos("Squish Echo \"A\" C:\\FidoNetwork\\Msg\\AREA_A A\n"));
    run.dir.write("sub/second.cfg", dos("Include C:\\sub\\third.cfg\n"));
    // The base is written relative to the point and must be taken so, although this file lies in
    // sub. The include of msged.cfg closes a circle, which the reading has to break in order to
    // end.
    run.dir.write("sub/third.cfg", dos("Squish Local \"B\" FidoNetwork\\Msg\\AREA_B\n"
                                       "Include msged.cfg\n"));
    // This file exists and would claim AREA_C, so obeying the commented include would change the
    // third result.
    run.dir.write("commented.cfg", dos("Squish Echo \"C\" C:\\FidoNetwork\\Msg\\AREA_C C\n"));
    PendingAreas pending;
    pending.names = {"AREA_A", "AREA_B", "AREA_C"};
    const NewAreas newAreas = settleShowing(run.console, run.files, run.site(), pending,
                                            readSquishCfg(run.files), readMsgedCfg(run.files));
    ASSERT_EQ(newAreas.size(), 3u);
    EXPECT_EQ(newAreas[0].shortName, "AREA_1");
    // AREA_B is in use too, and AREA_1 has just been given to the first new area, so the next
    // digit is taken. Bases handed out in the same run count as used.
    EXPECT_EQ(newAreas[1].shortName, "AREA_2");
    // Nothing that was read claims this base, so the name is kept and no message is printed for
    // it.
    EXPECT_EQ(newAreas[2].shortName, "AREA_C");
    EXPECT_EQ(run.console.out,
              "Area AREA_A gets the message base C:\\FidoNetwork\\Msg\\AREA_1: "
              "C:\\FidoNetwork\\Msg\\AREA_A is in use.\n"
              "Area AREA_B gets the message base C:\\FidoNetwork\\Msg\\AREA_2: "
              "C:\\FidoNetwork\\Msg\\AREA_B is in use.\n");
}

}  // namespace
}  // namespace orfzelk
