/*
 * Checks how differences between squish.cfg, msged.cfg and mail.bat are found, and how a plan
 * brings the last two back in step with the first. Point holds the lines of a consistent set; a
 * test changes some, puts the files into a MemoryFileSystem and compares the findings by kind,
 * file, line and tag. The sync tests also compute a plan, look at what it adds, removes and
 * leaves, and in part apply it and check again. Point generates the region of mail.bat from its
 * own squish.cfg, so a region that is out of step has to be made by editing or swapping mail.bat
 * afterwards.
 */
#include "manual/drift_check.h"
#include "manual/drift_sync.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "common/point_files.h"
#include "main/site_config.h"
#include "support/in_process.h"
#include "support/memory_file_system.h"
#include "support/scripted_console.h"
#include "support/squish_base_writer.h"
#include "support/text_assertions.h"
#include "writers/maintenance_sections.h"
#include "writers/msged_writer.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::MemoryFileSystem;

// The directory given here is spelled out again in echoLine and in the lines of Point. They have
// to agree, or the point would no longer be in step.
const SiteConfig kSite = {"C:\\FIDO\\Msg", "2:2448/44", "DOS", false};

// Uses the program's own line writer, so the line is what the program would have written. Tag and
// base are separate so that a test can make them disagree.
std::string echoLine(const std::string& tag, const std::string& base) {
    return squishEchoLine(tag, "C:\\FIDO\\Msg\\" + base);
}

// A point in step: every EchoArea has its msged.cfg line (FILEFIND, passed through, needs
// none), and the region of mail.bat is written from squish.cfg as the run sets it up.
struct Point {
    std::vector<std::string> squish = {
        "; squish.cfg",
        "NetArea   NETMAIL   C:\\FIDO\\Msg\\NETMAIL  -$",
        "BadArea   BAD_MSGS  C:\\FIDO\\Msg\\Bad      -$",
        "EchoArea  FIDO.GER  C:\\FIDO\\Msg\\FIDO.GER  -$m300  2:2448/44",
        "EchoArea  DOS.GER   C:\\FIDO\\Msg\\DOS.GER   -$m500  2:2448/44",
        "EchoArea  FILEFIND  C:\\FIDO\\Msg\\FILEFIND  -$ -0  2:2448/44",
    };
    std::vector<std::string> msged = {
        "; msged.cfg",
        "Squish Mail  \"Netmail\"  C:\\FIDO\\Msg\\NETMAIL",
        echoLine("FIDO.GER", "FIDO.GER"),
        echoLine("DOS.GER", "DOS.GER"),
        "; end of the areas",
    };
    std::vector<std::string> mailHead = {"@echo off", "ORFZELK", "if errorlevel 1 goto toss"};
    bool region = true;
    // The ":dos" label ends the region. A test that drops it gets a region without an end,
    // reported at its first line.
    std::vector<std::string> mailTail = {":dos", "exit"};
    // The BadArea has both files of its base, the .Sqi empty like the list of messages. The echo
    // areas have no base files at all, which is no drift.
    std::map<std::string, std::string> disk = {
        {"C:\\FIDO\\Msg\\Bad.Sqd", testing::makeSquishBase({}).bytes},
        {"C:\\FIDO\\Msg\\Bad.Sqi", ""},
    };

    // Every line gets its CR LF, the last one too, so the parts of mail.bat can be put together
    // without running into each other.
    static std::string join(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    void putOn(MemoryFileSystem& files) const {
        // squish.cfg has to be there first: the region below is generated from the table read back
        // out of these same files.
        files.put(kSquishCfg, join(squish));
        files.put(kMsgedCfg, join(msged));
        std::string mail = join(mailHead);
        if (region) {
            LineWriter out;
            // The table is used without a check, so squish.cfg must be readable by now.
            writeMaintenanceSections(kSite, *readEchoAreaTable(files).table, out);
            // The region is followed by an empty line before ":dos". It has to match what a sync
            // writes, since one test compares the two files byte for byte.
            out.add("");
            mail += out.bytes();
        }
        files.put(kMailBat, mail + join(mailTail));
        for (const auto& [name, bytes] : disk)
            files.put(name, bytes);
    }
};

// What a test compares: the kind, the place and the tag.
struct Seen {
    DriftKind kind;
    std::string file;
    // Counted from 1; 0 stands for a finding about the file as a whole, such as a missing region
    // or an unreadable file.
    std::size_t line;
    std::string tag;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this function through the namespace of Seen, so it has to stay in the same one.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Seen& seen, std::ostream* os) {
    *os << driftKindName(seen.kind) << " " << seen.file << ":" << seen.line << " " << seen.tag;
}

// Keeps the order of the findings, so the tests fix that order as well. The texts of a differing
// region line are dropped here.
std::vector<Seen> seen(const std::vector<DriftFinding>& findings) {
    std::vector<Seen> out;
    out.reserve(findings.size());
    for (const DriftFinding& f : findings)
        out.push_back({f.kind, std::string(f.file), f.line, f.tag});
    return out;
}

// Each call starts from empty files, so nothing of an earlier point is left over.
std::vector<DriftFinding> check(const Point& point) {
    MemoryFileSystem files;
    point.putOn(files);
    return checkDrift(files, kSite);
}

// The line of mail.bat that holds `text`, counted from 1.
std::size_t mailLineOf(const Point& point, std::string_view text) {
    // Builds the same mail.bat that check() sees for this point, so a test need not write down how
    // long the generated region is.
    MemoryFileSystem files;
    point.putOn(files);
    std::size_t number = 0;
    for (const Line& line : splitLines(*files.get(kMailBat))) {
        ++number;
        if (line.text == text)
            return number;
    }
    // No line has the number 0, so a text that was not found cannot pass for a real position.
    return 0;
}

TEST(drift_check_test, a_point_in_step_finds_nothing) {
    EXPECT_EQ(seen(check(Point())), std::vector<Seen>());
}

// The change is a plain function pointer, so the lambdas in the table cannot capture anything and
// can only work on the Point they are given.
struct DriftCase {
    const char* name;
    void (*change)(Point& point);
    Seen expected;
};

// Each row causes exactly one finding. A row that adds an area therefore also adds its editor
// line, unless the missing line is the point of the row or another finding takes its place. Tags
// and bases are compared without regard to case, and a "." in a path is resolved:
// c:\fido\msg\.\dos.ger is the base of DOS.GER.
const DriftCase kCases[] = {
    {"an EchoArea tag again",
     [](Point& p) { p.squish.emplace_back("EchoArea  dos.ger  C:\\FIDO\\Msg\\DOS2  -$m500"); },
     {DriftKind::tagTwice, "squish.cfg", 7, "dos.ger"}},
    {"a tag again under another keyword",
     [](Point& p) { p.squish.emplace_back("DupeArea  FIDO.GER  C:\\FIDO\\Msg\\Dupes  -$"); },
     {DriftKind::tagTwice, "squish.cfg", 7, "FIDO.GER"}},
    {"one base under two tags, spelled otherwise",
     [](Point& p) { p.squish.emplace_back("DupeArea  DUPES  c:\\fido\\msg\\.\\dos.ger  -$"); },
     {DriftKind::baseTwice, "squish.cfg", 7, "DUPES"}},
    {"an EchoArea without an editor line",
     [](Point& p) { p.squish.emplace_back("EchoArea  NEW.AREA  C:\\FIDO\\Msg\\NEW.AREA  -$m200"); },
     {DriftKind::noEditorLine, "squish.cfg", 7, "NEW.AREA"}},
    {"an editor line of an undefined tag",
     [](Point& p) { p.msged.insert(p.msged.begin() + 4, echoLine("OLD.AREA", "OLD.AREA")); },
     {DriftKind::undefinedEditorLine, "msged.cfg", 5, "OLD.AREA"}},
    {"a tag whose base differs",
     [](Point& p) { p.msged[3] = echoLine("DOS.GER", "DOSGER"); },
     {DriftKind::baseDiffers, "msged.cfg", 4, "DOS.GER"}},
    {"mail.bat without the region",
     [](Point& p) { p.region = false; },
     {DriftKind::noRegion, "mail.bat", 0, ""}},
    {"mail.bat without the region's end",
     [](Point& p) { p.mailTail = {"exit"}; },
     {DriftKind::noRegion, "mail.bat", 4, ""}},
    {"a base in a directory that does not exist",
     [](Point& p) {
         // No file lies under C:\FIDO\Gone, so that directory does not exist in the memory file
         // system.
         p.squish.emplace_back("EchoArea  GONE  C:\\FIDO\\Gone\\GONE  -$m200");
         p.msged.push_back(squishEchoLine("GONE", "C:\\FIDO\\Gone\\GONE"));
     },
     {DriftKind::noDirectory, "squish.cfg", 7, "GONE"}},
    {"a .Sqd without its .Sqi",
     [](Point& p) { p.disk["C:\\FIDO\\Msg\\DOS.GER.Sqd"] = testing::makeSquishBase({}).bytes; },
     {DriftKind::noIndex, "squish.cfg", 5, "DOS.GER"}},
    {"a .Sqd without a base header",
     [](Point& p) {
         // 300 bytes of "x" cannot be a base header. The index is put beside it so that a missing
         // .Sqi is not reported instead.
         p.disk["C:\\FIDO\\Msg\\DOS.GER.sqd"] = std::string(300, 'x');
         p.disk["C:\\FIDO\\Msg\\DOS.GER.sqi"] = "";
     },
     {DriftKind::notSquishBase, "squish.cfg", 5, "DOS.GER"}},
    {"a call of the program below the region's start",
     [](Point& p) { p.mailTail.emplace_back("@C:\\FIDO\\ORFZELK.EXE -l"); },
     {DriftKind::callInRegion, "mail.bat", 0, ""}},
    {"a call of the program after the region",
     [](Point& p) { p.mailTail.emplace_back("@call orfzelk -a"); },
     {DriftKind::callInRegion, "mail.bat", 0, ""}},
    {"a path the region leaves out",
     [](Point& p) {
         // An "&" separates commands in a batch file, so the region does not carry this path.
         p.squish.emplace_back("EchoArea  ODD  C:\\FIDO\\Msg\\A&B  -$m200");
         p.msged.push_back(echoLine("ODD", "A&B"));
     },
     {DriftKind::batchUnsafePath, "squish.cfg", 7, "ODD"}},
    {"a base named as a device",
     [](Point& p) {
         // DOS takes PRN for the printer even with an extension, so such a base could not be a
         // file.
         p.squish.emplace_back("EchoArea  PRINTER  C:\\FIDO\\Msg\\prn.x  -$m200");
         p.msged.push_back(echoLine("PRINTER", "prn.x"));
     },
     {DriftKind::deviceName, "squish.cfg", 7, "PRINTER"}},
    {"a bare limit flag before a number",
     [](Point& p) {
         // The blank cuts the number off from its flag, so 200 becomes a word of its own where the
         // nodes stand. In the other rows the number is part of the flag, as in -$m200.
         p.squish.emplace_back("EchoArea  BIG  C:\\FIDO\\Msg\\BIG  -$ 200  2:2448/44");
         p.msged.push_back(echoLine("BIG", "BIG"));
     },
     {DriftKind::limitAsNode, "squish.cfg", 7, "BIG"}},
};

TEST(drift_check_test, each_drift_is_found_and_nothing_else) {
    for (const DriftCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new point for each case, so the changes do not add up.
        Point point;
        c.change(point);
        Seen expected = c.expected;
        // The rows for calls in mail.bat hold 0 as the line because the real one depends on the
        // length of the region. It is the line just appended to the tail.
        if (expected.kind == DriftKind::callInRegion)
            expected.line = mailLineOf(point, point.mailTail.back());
        // Compares with a list of one, so a second finding caused by the same change fails the
        // case.
        EXPECT_EQ(seen(check(point)), std::vector<Seen>{expected});
    }
}

TEST(drift_check_test, the_first_line_of_the_region_that_differs_is_named) {
    Point point;
    MemoryFileSystem files;
    point.putOn(files);
    std::string mail = *files.get(kMailBat);
    const std::string packed = "SQPack  C:\\FIDO\\Msg\\DOS.GER";
    const std::size_t at = mail.find(packed);
    ASSERT_NE(at, std::string::npos);
    // Taken before the edit, from the point itself. The edit swaps one line for another, so the
    // number still holds afterwards.
    const std::size_t line = mailLineOf(point, packed);
    mail.replace(at, packed.size(), "SQPack  C:\\FIDO\\Msg\\DOS.OLD");
    files.put(kMailBat, mail);
    const std::vector<DriftFinding> findings = checkDrift(files, kSite);
    ASSERT_EQ(findings.size(), 1u);
    // The last two values are the line that was found and the line the program would write, in
    // this order.
    EXPECT_EQ(findings[0], (DriftFinding{DriftKind::regionDiffers, kMailBat, line, "",
                                         "SQPack  C:\\FIDO\\Msg\\DOS.OLD", packed}));

    // A line fewer: the region ends where the program writes one more.
    mail = *files.get(kMailBat);
    // DOS.OLD is as long as DOS.GER, so the length of the old line still fits; the 2 is its CR LF.
    // What comes after moves up, so the first difference keeps the same line number.
    mail.erase(mail.find("SQPack  C:\\FIDO\\Msg\\DOS.OLD"), packed.size() + 2);
    files.put(kMailBat, mail);
    EXPECT_EQ(seen(checkDrift(files, kSite)),
              std::vector<Seen>({{DriftKind::regionDiffers, "mail.bat", line, ""}}));
}

TEST(drift_check_test, a_missing_file_is_named_and_the_others_are_checked) {
    Point point;
    // Gives squish.cfg a drift of its own, to show that it is still checked when msged.cfg is
    // missing.
    point.squish.emplace_back("EchoArea  dos.ger  C:\\FIDO\\Msg\\DOS2  -$m500");
    MemoryFileSystem files;
    point.putOn(files);
    MemoryFileSystem withoutEditor;
    for (const std::string_view name : {kSquishCfg, kMailBat})
        withoutEditor.put(name, *files.get(name));
    // These two entries repeat the disk files of Point, which the loop over the control files does
    // not copy.
    withoutEditor.put("C:\\FIDO\\Msg\\Bad.Sqd", testing::makeSquishBase({}).bytes);
    withoutEditor.put("C:\\FIDO\\Msg\\Bad.Sqi", "");
    // The missing file gives one finding of its own instead of a missing editor line for each
    // area.
    EXPECT_EQ(seen(checkDrift(withoutEditor, kSite)),
              std::vector<Seen>({{DriftKind::tagTwice, "squish.cfg", 7, "dos.ger"},
                                 {DriftKind::unreadable, "msged.cfg", 0, ""}}));
}

TEST(drift_check_test, the_sample_point_finds_nothing) {
    const std::string sample = std::string(ORFZELK_SOURCE_DIR) + "/examples";
    DriveMap drives;
    // Drive C is mapped to the examples directory, so the paths in the sample files lead into it.
    drives.set('C', sample);
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(sample, drives);
    ScriptedConsole console;
    // The settings come from the sample too, not from kSite, so the sample has to be consistent in
    // itself.
    const std::optional<SiteConfig> site = loadSiteConfig(console, *files);
    ASSERT_TRUE(site);
    EXPECT_EQ(seen(checkDrift(*files, *site)), std::vector<Seen>());
}

// A file the plan does not set stays as it is. squish.cfg is not written, since it is what the
// other two are mended from.
void apply(MemoryFileSystem& files, const SyncPlan& plan) {
    if (plan.msgedCfg)
        files.put(kMsgedCfg, *plan.msgedCfg);
    if (plan.mailBat)
        files.put(kMailBat, *plan.mailBat);
}

SyncPlan planFor(MemoryFileSystem& files) {
    return syncPlan(files, kSite, readDriftFiles(files));
}

TEST(drift_sync_test, a_point_in_step_needs_no_change) {
    MemoryFileSystem files;
    Point().putOn(files);
    // No change is shown by leaving the contents unset, not by giving the old bytes again.
    const SyncPlan plan = planFor(files);
    EXPECT_FALSE(plan.msgedCfg);
    EXPECT_FALSE(plan.mailBat);
    EXPECT_TRUE(plan.left.empty());
}

TEST(drift_sync_test, hand_edits_are_mended_from_squish_cfg) {
    Point point;
    // A hand-added EchoArea line, a hand-removed one (OLD.AREA keeps its lines elsewhere), and
    // the region edited by hand.
    point.squish.emplace_back("EchoArea  NEW.AREA  C:\\FIDO\\Msg\\NEW.AREA  -$m200  2:2448/44");
    MemoryFileSystem files;
    point.putOn(files);
    Point before = point;
    before.squish.emplace_back("EchoArea  OLD.AREA  C:\\FIDO\\Msg\\OLD.AREA  -$m200  2:2448/44");
    before.msged.insert(before.msged.begin() + 4, echoLine("OLD.AREA", "OLD.AREA"));
    // This set still has OLD.AREA beside NEW.AREA. Only its mail.bat is used, as the region from
    // before OLD.AREA was taken out.
    MemoryFileSystem older;
    before.putOn(older);
    std::string mail = *older.get(kMailBat);
    // Changes the first PAUSE of the region to another word of the same length, so no line moves.
    mail.replace(mail.find("PAUSE"), 5, "pause");
    files.put(kMailBat, mail);
    // The editor's file as the operator left it: a LF line, a line without the area, a Ctrl-Z.
    const std::string msged =
        dos("; msged.cfg\n") + "Name  Harald\n" +
        dos("Squish Mail  \"Netmail\"  C:\\FIDO\\Msg\\NETMAIL\n" +
            echoLine("FIDO.GER", "FIDO.GER") + "\n" + echoLine("OLD.AREA", "OLD.AREA") + "\n" +
            echoLine("DOS.GER", "DOS.GER") + "\n; end of the areas\n") +
        "\x1A";
    files.put(kMsgedCfg, msged);
    EXPECT_EQ(seen(checkDrift(files, kSite)),
              std::vector<Seen>({{DriftKind::noEditorLine, "squish.cfg", 7, "NEW.AREA"},
                                 {DriftKind::undefinedEditorLine, "msged.cfg", 5, "OLD.AREA"},
                                 {DriftKind::regionDiffers, "mail.bat", 10, ""}}));

    const SyncPlan plan = planFor(files);
    EXPECT_EQ(plan.added, std::vector<SyncedLine>({{"NEW.AREA", "C:\\FIDO\\Msg\\NEW.AREA"}}));
    EXPECT_EQ(plan.removed, std::vector<SyncedLine>({{"OLD.AREA", "C:\\FIDO\\Msg\\OLD.AREA"}}));
    EXPECT_TRUE(plan.regionWritten);
    EXPECT_TRUE(plan.left.empty());
    ASSERT_TRUE(plan.msgedCfg);
    // The new line goes behind the last echo area line and before the closing comment. The bare LF
    // of the second line and the Ctrl-Z at the end come through unchanged.
    EXPECT_EQ(*plan.msgedCfg,
              dos("; msged.cfg\n") + "Name  Harald\n" +
                  dos("Squish Mail  \"Netmail\"  C:\\FIDO\\Msg\\NETMAIL\n" +
                      echoLine("FIDO.GER", "FIDO.GER") + "\n" + echoLine("DOS.GER", "DOS.GER") +
                      "\n" + echoLine("NEW.AREA", "NEW.AREA") + "\n; end of the areas\n") +
                  "\x1A");
    apply(files, plan);
    EXPECT_EQ(seen(checkDrift(files, kSite)), std::vector<Seen>());

    // The region as a fresh point of those areas has it.
    MemoryFileSystem fresh;
    point.putOn(fresh);
    EXPECT_EQ(*files.get(kMailBat), *fresh.get(kMailBat));
}

TEST(drift_sync_test, what_it_cannot_mend_is_left_and_reported) {
    Point point;
    // An editor line of an undefined tag whose base the program would not have given it, a base
    // that differs, a *.MSG area without an editor line, and no region to write.
    point.msged.push_back(squishEchoLine("KEPT", "C:\\FIDO\\Other\\KEPT"));
    point.msged[3] = echoLine("DOS.GER", "DOSGER");
    // Has no -$ flag, which makes it a *.MSG area; no editor line is made up for it.
    point.squish.emplace_back("EchoArea  PLAIN  C:\\FIDO\\Msg\\PLAIN  2:2448/44");
    point.region = false;
    MemoryFileSystem files;
    point.putOn(files);
    const SyncPlan plan = planFor(files);
    EXPECT_FALSE(plan.msgedCfg);
    EXPECT_FALSE(plan.mailBat);
    // The findings that are left come in the order squish.cfg, msged.cfg, mail.bat, and within a
    // file by line.
    EXPECT_EQ(seen(plan.left),
              std::vector<Seen>({{DriftKind::noEditorLine, "squish.cfg", 7, "PLAIN"},
                                 {DriftKind::baseDiffers, "msged.cfg", 4, "DOS.GER"},
                                 {DriftKind::undefinedEditorLine, "msged.cfg", 6, "KEPT"},
                                 {DriftKind::noRegion, "mail.bat", 0, ""}}));
}

TEST(drift_sync_test, of_two_lines_of_one_undefined_tag_only_the_one_the_program_wrote_goes) {
    Point point;
    point.msged.push_back(echoLine("OLD", "OLD"));
    point.msged.push_back(squishEchoLine("OLD", "C:\\FIDO\\Other\\OLD"));
    MemoryFileSystem files;
    point.putOn(files);
    const SyncPlan plan = planFor(files);
    EXPECT_EQ(plan.removed, std::vector<SyncedLine>({{"OLD", "C:\\FIDO\\Msg\\OLD"}}));
    EXPECT_EQ(seen(plan.left),
              std::vector<Seen>({{DriftKind::undefinedEditorLine, "msged.cfg", 7, "OLD"}}));
    apply(files, plan);
    EXPECT_EQ(seen(checkDrift(files, kSite)),
              std::vector<Seen>({{DriftKind::undefinedEditorLine, "msged.cfg", 6, "OLD"}}));
}

TEST(drift_sync_test, finishing_a_run_adds_the_lines_of_its_own_areas_alone) {
    // The run added NEW.AREA to squish.cfg and failed before msged.cfg; the operator keeps
    // HIDDEN out of the editor and OLD.AREA's line in it by hand.
    Point point;
    point.squish.emplace_back("EchoArea  NEW.AREA  C:\\FIDO\\Msg\\NEW.AREA  -$m200  2:2448/44");
    point.squish.emplace_back("EchoArea  HIDDEN  C:\\FIDO\\Msg\\HIDDEN  -$m200  2:2448/44");
    point.msged.push_back(echoLine("OLD.AREA", "OLD.AREA"));
    MemoryFileSystem files;
    point.putOn(files);
    Point written = point;
    // Takes NEW.AREA and HIDDEN off again, so that mail.bat gets the region as it was before the
    // run.
    written.squish.pop_back();
    written.squish.pop_back();
    MemoryFileSystem before;
    written.putOn(before);
    files.put(kMailBat, *before.get(kMailBat));

    // The tag is given in lower case and still matches NEW.AREA; the added line takes the spelling
    // of squish.cfg.
    const SyncPlan plan = finishingPlan(files, kSite, readDriftFiles(files), {"new.area"});
    EXPECT_EQ(plan.added, std::vector<SyncedLine>({{"NEW.AREA", "C:\\FIDO\\Msg\\NEW.AREA"}}));
    // syncPlan would remove this line of OLD.AREA, as its base is the one the program writes.
    // Finishing a run leaves it and only reports it.
    EXPECT_TRUE(plan.removed.empty());
    // The region is written for all areas, not just those of the run: the check at the end finds
    // no difference although HIDDEN is defined.
    EXPECT_TRUE(plan.regionWritten);
    EXPECT_EQ(seen(plan.left),
              std::vector<Seen>({{DriftKind::noEditorLine, "squish.cfg", 8, "HIDDEN"},
                                 {DriftKind::undefinedEditorLine, "msged.cfg", 6, "OLD.AREA"}}));
    apply(files, plan);
    // The added line comes before OLD.AREA's, after the block of echo area lines.
    EXPECT_EQ(seen(checkDrift(files, kSite)),
              std::vector<Seen>({{DriftKind::noEditorLine, "squish.cfg", 8, "HIDDEN"},
                                 {DriftKind::undefinedEditorLine, "msged.cfg", 7, "OLD.AREA"}}));
}

}  // namespace
}  // namespace orfzelk
