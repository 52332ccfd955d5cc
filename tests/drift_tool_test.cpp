// --check and --sync as a script runs them: the fact lines, the summary, the exit code, and the
// files that --sync leaves, compared with what the writers make of the same change.
#include "main/drift_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/outcome.h"
#include "main/startup.h"
#include "orphan_point.h"
#include "support/forwarding_file_system.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;
namespace point = testing::point;

// The sample point in step: mail.bat's region written from squish.cfg as it stands.
struct DriftPoint : InProcess {
    DriftPoint() {
        dir.write("Vor.Cfg", point::vorCfg());
        dir.write("FIDO/Msg/Bad.Sqd", point::badSqd());
        dir.write("squish.cfg", point::kSquishCfg);
        dir.write("msged.cfg", point::kMsgedCfg);
        dir.write("mail.bat", point::kMailBatWithOldAreas);
    }
    // Clears the console first, so what a test then reads comes from the latest run alone. The
    // directory is not reset: each run works on the files the one before it left.
    int run(const std::vector<std::string>& arguments) {
        console.out.clear();
        console.direct.clear();
        return runOrfzelk(arguments, console, files);
    }
    // Joins the files in a fixed order, so one comparison covers the bytes of all three. Backups
    // are not part of it and need their own checks.
    std::string files3() const {
        return dir.read("squish.cfg") + dir.read("msged.cfg") + dir.read("mail.bat");
    }
};

TEST(drift_tool_test, check_says_nothing_or_each_finding_and_a_summary_per_kind) {
    DriftPoint point;
    EXPECT_EQ(point.run({"--check"}), kExitInStep);
    EXPECT_EQ(point.console.out, "nothing\tthe control files and the bases are in step\n");
    EXPECT_EQ(point.console.direct, "");
    EXPECT_EQ(point.run({"--check", "--quiet"}), kExitInStep);
    // The sum is empty only if both streams are, so --quiet drops even the line that says nothing
    // was found.
    EXPECT_EQ(point.console.out + point.console.direct, "");

    point.dir.write("squish.cfg",
                    point::kSquishCfg + testing::dos("DupeArea local  C:\\FIDO\\Msg\\LOCAL2\n"
                                                     "EchoArea BIG  C:\\FIDO\\Msg\\BIG  -$ 50\n"));
    const std::string before = point.files3();
    EXPECT_EQ(point.run({"--check", "--quiet"}), kExitDrift);
    // Tabs split the fields: kind, file, line, tag, what stands there and what belongs there. The
    // region finding has no tag, hence the two tabs in a row after 20: at that line PAUSE stands
    // where the SQPack line for BIG belongs. --quiet does not hold back findings.
    EXPECT_EQ(point.console.out,
              "tag-twice\tsquish.cfg\t10\tlocal\ta second definition\tone definition, at line 7\n"
              "limit-as-node\tsquish.cfg\t11\tBIG\t-$ 50\t-$m50\n"
              "no-editor-line\tsquish.cfg\t11\tBIG\tno line in msged.cfg\t"
              "Squish Echo  \"BIG              Echo\"  C:\\FIDO\\Msg\\BIG         BIG\n"
              "region-differs\tmail.bat\t20\t\tPAUSE\tSQPack  C:\\FIDO\\Msg\\BIG\n");
    // The summary goes to the direct stream, apart from the facts, and in its own order:
    // limit-as-node is second among the facts and last here.
    EXPECT_EQ(point.console.direct,
              "orfzelk: 1 tag-twice found\norfzelk: 1 no-editor-line found\n"
              "orfzelk: 1 region-differs found\norfzelk: 1 limit-as-node found\n");
    EXPECT_EQ(point.files3(), before) << "--check writes nothing";
    EXPECT_FALSE(point.dir.exists("orfzelk.lck")) << "--check takes no lock";
}

// Each hand edit, mended by --sync, leaves the files as the tool that makes the same change
// writes them; --check then finds nothing.
TEST(drift_tool_test, sync_after_a_hand_edit_leaves_the_files_as_the_writers_make_them) {
    const struct {
        const char* name;
        std::vector<std::string> tool;  // the same change made by the program
        bool regionEdited;
        std::string facts;
    } cases[] = {
        {"an EchoArea added by hand",
         {"--add", "NEW.AREA"},
         false,
         "added\tNEW.AREA\tmsged.cfg\tC:\\FIDO\\Msg\\NEW.AREA\n"
         "backup\tmsged.cfg\tmsged.bak\n"
         "region\tmail.bat\twritten anew from squish.cfg\nbackup\tmail.bat\tmail.bak\n"},
        {"an EchoArea removed by hand",
         {"--remove", "FIDO.TEST"},
         false,
         "removed\tFIDO.TEST\tmsged.cfg\tC:\\FIDO\\Msg\\FIDOTEST\n"
         "backup\tmsged.cfg\tmsged.bak\n"
         "region\tmail.bat\twritten anew from squish.cfg\nbackup\tmail.bat\tmail.bak\n"},
        {"the region edited by hand",
         {},
         true,
         "region\tmail.bat\twritten anew from squish.cfg\nbackup\tmail.bat\tmail.bak\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriftPoint tool;
        if (!c.tool.empty())
            tool.run(c.tool);
        DriftPoint hand;
        // Only squish.cfg is taken over, so msged.cfg and mail.bat still describe the areas as
        // they were before the change, just as after a hand edit.
        hand.dir.write("squish.cfg", tool.dir.read("squish.cfg"));
        if (c.regionEdited) {
            std::string mail = hand.dir.read("mail.bat");
            // The 6 is the length of SQInfo. Should the word not be in mail.bat, find gives npos
            // and replace throws, so the case cannot pass without its edit.
            mail.replace(mail.find("SQInfo"), 6, "rem SQInfo");
            hand.dir.write("mail.bat", mail);
        }
        // Taken after the hand edit, since the backups must hold what --sync found, not the
        // sample's first content.
        const std::string msgedBefore = hand.dir.read("msged.cfg");
        const std::string mailBefore = hand.dir.read("mail.bat");
        // The exit code is that of a --sync that mends everything, though nothing is written yet.
        // Each case changes mail.bat, so its diff header is the one to look for.
        EXPECT_EQ(hand.run({"--sync", "--dry-run"}), kExitInStep);
        EXPECT_NE(hand.console.out.find("+++ mail.bat"), std::string::npos) << hand.console.out;
        EXPECT_EQ(hand.dir.read("mail.bat"), mailBefore) << "a dry run writes nothing";

        EXPECT_EQ(hand.run({"--sync"}), kExitInStep);
        EXPECT_EQ(hand.console.out, c.facts);
        EXPECT_EQ(hand.console.direct, "");
        EXPECT_EQ(hand.files3(), tool.files3());
        EXPECT_EQ(hand.dir.read("mail.bak"), mailBefore);
        // In the region case msged.cfg is already right and is not replaced, so there is no backup
        // to compare.
        if (hand.dir.exists("msged.bak")) {
            EXPECT_EQ(hand.dir.read("msged.bak"), msgedBefore);
        }
        EXPECT_EQ(hand.run({"--check", "--quiet"}), kExitInStep) << hand.console.out;
        EXPECT_EQ(hand.run({"--sync"}), kExitInStep);
        EXPECT_EQ(hand.console.out, "nothing\tthe control files and the bases are in step\n");
    }
}

TEST(drift_tool_test, sync_reports_and_leaves_what_it_cannot_mend) {
    DriftPoint point;
    point.dir.write("squish.cfg",
                    point::kSquishCfg + testing::dos("DupeArea local  C:\\FIDO\\Msg\\LOCAL2\n"));
    const std::string before = point.files3();
    EXPECT_EQ(point.run({"--sync"}), kExitDrift);
    EXPECT_EQ(point.console.out,
              "tag-twice\tsquish.cfg\t10\tlocal\ta second definition\tone definition, at line 7\n");
    EXPECT_EQ(point.console.direct, "orfzelk: 1 tag-twice left\n");
    EXPECT_EQ(point.files3(), before);
}

class FailingReplace final : public testing::ForwardingFileSystem {
  public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // Fails before anything is forwarded, so msged.cfg keeps its bytes on disk, while a replace of
    // another file still happens for real. The name is compared exactly, so just this spelling is
    // caught.
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
        if (name == "msged.cfg")
            return FileResult::failure("write failed: File too large");
        return ForwardingFileSystem::replaceFileIfUnchanged(name, bytes, expected);
    }
};

// A run that added an area to squish.cfg and could not replace msged.cfg leaves its log saying
// so; the next --yes finishes it, as --sync would, but gives no editor line to an area that the
// operator keeps out of the editor, and a later --yes finds nothing more to finish.
TEST(drift_tool_test, yes_finishes_what_the_last_run_left_half_done) {
    DriftPoint tool;
    tool.run({"--add", "NEW.AREA"});
    DriftPoint point;
    FailingReplace failing(point.files);
    // Called directly because run always passes the point's own file system. squish.cfg is
    // replaced although msged.cfg fails, which leaves the new area in one file and not in the
    // other.
    EXPECT_EQ(runOrfzelk({"--add", "NEW.AREA"}, point.console, failing), kExitTossAgain);
    EXPECT_EQ(point.dir.read("squish.cfg"), tool.dir.read("squish.cfg"));
    EXPECT_EQ(point.dir.read("msged.cfg"), point::kMsgedCfg);
    // The operator keeps HIDDEN out of the editor; no homeless mail came in.
    const std::string hidden = testing::dos("EchoArea HIDDEN  C:\\FIDO\\Msg\\HIDDEN  -$m200\n");
    point.dir.write("squish.cfg", point.dir.read("squish.cfg") + hidden);
    std::filesystem::remove(point.dir.file("FIDO/Msg/Bad.Sqd"));

    // Marks where the ordinary work of --yes starts to report. What stands before it in the output
    // comes from finishing the earlier run.
    const std::string noBadSqd = "nothing\tno Bad.Sqd: no homeless mail at ";
    point.run({"--yes"});
    EXPECT_EQ(point.console.out.substr(0, point.console.out.find(noBadSqd)),
              "added\tNEW.AREA\tmsged.cfg\tC:\\FIDO\\Msg\\NEW.AREA\n"
              "backup\tmsged.cfg\tmsged.bak\n"
              "region\tmail.bat\twritten anew from squish.cfg\nbackup\tmail.bat\tmail.bak\n");
    // Compared before tool gets HIDDEN and runs --sync: that run also gives HIDDEN an editor line,
    // which point must not have. After it only mail.bat is compared, as its region covers HIDDEN
    // in both.
    EXPECT_EQ(point.dir.read("msged.cfg"), tool.dir.read("msged.cfg"));
    tool.dir.write("squish.cfg", tool.dir.read("squish.cfg") + hidden);
    tool.run({"--sync", "--log", "-"});
    EXPECT_EQ(point.dir.read("mail.bat"), tool.dir.read("mail.bat"));

    const std::string msged = point.dir.read("msged.cfg");
    // Takes away every editor line, NEW.AREA's too. The run before completed the change, so --yes
    // must now treat the gaps as the operator's choice and leave them.
    point.dir.write("msged.cfg", testing::dos("; no areas at all\n"));
    point.run({"--yes"});
    EXPECT_EQ(point.dir.read("msged.cfg"), testing::dos("; no areas at all\n"));
    EXPECT_EQ(point.console.out.find(noBadSqd), 0u) << point.console.out;
}

// A file that cannot be replaced keeps its findings, the other is still mended, and the run
// says which; --quiet leaves out only the line of a point in step.
TEST(drift_tool_test, a_file_that_cannot_be_replaced_keeps_its_findings) {
    DriftPoint point;
    point.dir.write("squish.cfg", point.dir.read("squish.cfg") +
                                      testing::dos("EchoArea NEW  C:\\FIDO\\Msg\\NEW  -$m200\n"));
    FailingReplace failing(point.files);
    EXPECT_EQ(runOrfzelk({"--sync", "--quiet"}, point.console, failing), kExitDrift);
    EXPECT_EQ(point.console.out,
              "unchanged\tmsged.cfg\tthe new content could not be written: write failed: File "
              "too large\n"
              "region\tmail.bat\twritten anew from squish.cfg\nbackup\tmail.bat\tmail.bak\n"
              "no-editor-line\tsquish.cfg\t10\tNEW\tno line in msged.cfg\t"
              "Squish Echo  \"NEW              Echo\"  C:\\FIDO\\Msg\\NEW         NEW\n");
    EXPECT_EQ(point.console.direct, "orfzelk: 1 no-editor-line left\n");
    EXPECT_EQ(point.dir.read("msged.cfg"), point::kMsgedCfg);

    EXPECT_EQ(point.run({"--sync", "--quiet"}), kExitInStep);
    EXPECT_NE(point.console.out.find("added\tNEW\tmsged.cfg\t"), std::string::npos);
    EXPECT_EQ(point.run({"--sync", "--quiet"}), kExitInStep);
    EXPECT_EQ(point.console.out + point.console.direct, "");
}

}  // namespace
}  // namespace orfzelk
