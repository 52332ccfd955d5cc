#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/unified_diff.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_assertions.h"

namespace orfzelk::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The lock file's note is written by every run that may write; it is no control file.
constexpr const char* kLockFile = "orfzelk.lck";

// The line end of the unattended forms' output: the host's own, redirected or not. The stored
// runs hold LF alone.
#if defined(_WIN32)
#define kLineEnd "\r\n"
#else
#define kLineEnd "\n"
#endif

std::string hostText(std::string_view stored) {
    return withLineEnds(stored, kLineEnd);
}

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Every file of the point: its bytes and its time of last change.
struct FileState {
    std::string bytes;
    fs::file_time_type changed;
    bool operator==(const FileState&) const = default;
};
using Tree = std::map<std::string, FileState>;

Tree treeOf(const TempDir& dir) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), dir.path()).generic_string();
        tree[name] = {readFileOrMissing(entry.path().string()), entry.last_write_time()};
    }
    return tree;
}

Tree withoutLock(Tree tree) {
    tree.erase(kLockFile);
    return tree;
}

// The sample point of the repository, copied.
void copySample(const TempDir& dir) {
    fs::copy(fs::path(ORFZELK_SOURCE_DIR) / "examples", dir.path(), fs::copy_options::recursive);
}

ProgramRun runIn(const TempDir& dir, const std::vector<std::string>& arguments) {
    return runOrfzelkBinary(arguments, {dir.path(), "", {{"ORFZELK_DRIVE_C", dir.path()}}, 10s});
}

// What a run changed in the three control files, as the dry run shows it.
std::string changeOf(const Tree& before, const Tree& after) {
    std::string diffs;
    for (const char* name : {"squish.cfg", "msged.cfg", "mail.bat"})
        diffs += unifiedDiff(name, before.at(name).bytes, after.at(name).bytes);
    // A removal writes the refuse file too, which the sample does not have.
    const auto bytesIn = [](const Tree& tree, const char* name) {
        const auto found = tree.find(name);
        return found == tree.end() ? std::string() : found->second.bytes;
    };
    diffs +=
        unifiedDiff("orfzelk.ref", bytesIn(before, "orfzelk.ref"), bytesIn(after, "orfzelk.ref"));
    return diffs;
}

// The text with the time of each removal that the refuse file notes written <date>, as the
// stored runs hold it: a dry run and the real run after it note their own.
std::string withRemovalDatesShown(std::string text) {
    constexpr std::string_view kRemoved = "; removed ";
    constexpr std::string_view kShown = "<date>";
    constexpr std::size_t kDateSize = 18;  // "01 Jan 27 03:12:44"
    for (std::size_t at = text.find(kRemoved); at != std::string::npos;
         at = text.find(kRemoved, at + 1)) {
        const std::size_t date = at + kRemoved.size();
        if (text.compare(date, kShown.size(), kShown) != 0 && text.size() - date >= kDateSize)
            text.replace(date, kDateSize, kShown);
    }
    return text;
}

TEST(unattended_tool_test, yes_adds_the_sample_areas_without_a_screen_or_a_key) {
    TempDir dir;
    copySample(dir);
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = runIn(dir, {"--yes"});
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The report and every file as the stored run has them.
    const GoldenRun stored{"sample_yes"};
    EXPECT_EQ(run.out, hostText(stored.out()));
    // Every line ends as the host's text lines do, redirected as here.
    EXPECT_EQ(withLineEnds(withoutCarriageReturns(run.out), kLineEnd), run.out);
    for (const char* name :
         {"squish.cfg", "squish.bak", "msged.cfg", "msged.bak", "mail.bat", "mail.bak"})
        EXPECT_EQ(dir.read(name), stored.file(name)) << name;
    // Whatever the stored report says when it is written anew: no screen, no key, no bell.
    for (const std::string& text : {run.out, run.err}) {
        EXPECT_TRUE(lacks(text, "\x1b")) << text;
        EXPECT_TRUE(lacks(text, "Press")) << text;
        EXPECT_TRUE(lacks(text, "\a")) << text;
    }
    // The sample's squish.cfg holds TossBadMsgs: no notice is needed.
    EXPECT_EQ(run.err, "");
#if defined(_WIN32)
    // Under wine the start of a Windows process alone takes part of a second.
    EXPECT_LT(took, 3s);
#else
    EXPECT_LT(took, 1s);
#endif
}

TEST(unattended_tool_test, yes_with_nothing_to_do_ends_at_once_and_changes_nothing) {
    // No homeless message at all, and only messages of areas that squish.cfg defines: after a
    // first run has added them, a second one finds nothing to add and writes nothing. The
    // stored runs start from these two points (tests/golden/points/no_homeless and added).
    TempDir empty;
    copySample(empty);
    empty.write("FIDO/Msg/Bad.Sqd", "SD no kludge here");
    TempDir defined;
    copySample(defined);
    ASSERT_EQ(runIn(defined, {"--yes"}).exitCode, 1);
    const std::pair<const TempDir*, GoldenRun> cases[] = {{&empty, {"no_homeless_yes"}},
                                                          {&defined, {"added_yes"}}};
    for (const auto& [dir, stored] : cases) {
        const Tree before = withoutLock(treeOf(*dir));
        const ProgramRun run = runIn(*dir, {"--yes"});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.out, hostText(stored.out())) << stored.name;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(withoutLock(treeOf(*dir)) == before) << run.out;
    }
}

TEST(unattended_tool_test, a_dry_run_shows_exactly_the_change_of_the_real_run_and_writes_nothing) {
    // The stored runs of each form, real and dry.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        GoldenRun stored;
    } cases[] = {
        {{"--yes"}, 1, {"sample_yes"}},
        {{"--add", "fido.ham", "Pascal"}, 1, {"sample_add_long"}},
        {{"--remove", "fido.sysop", "MSGED"}, 0, {"sample_remove_long"}},
        {{"--limit", "fido.ger=77", "squish=5"}, 0, {"sample_limit_long"}},
    };
    for (const auto& c : cases) {
        const std::string label = c.arguments.front();
        TempDir dir;
        copySample(dir);
        const Tree before = treeOf(dir);
        std::vector<std::string> dry = c.arguments;
        dry.emplace_back("--dry-run");
        const ProgramRun shown = runIn(dir, dry);
        EXPECT_EQ(shown.exitCode, 0) << label;
        EXPECT_EQ(withRemovalDatesShown(shown.out),
                  hostText(GoldenRun{c.stored.name + "_dry_run"}.out()))
            << label;
        EXPECT_EQ(shown.err, hostText(GoldenRun{c.stored.name + "_dry_run"}.err())) << label;
        // Not a byte, not a time, not a new file: not even the lock file.
        EXPECT_TRUE(treeOf(dir) == before) << label;

        // A lock file left by an earlier run is taken, and names the dry run while it holds it.
        dir.write(kLockFile, "4242\n");
        const Tree locked = withoutLock(treeOf(dir));
        const ProgramRun shownLocked = runIn(dir, dry);
        EXPECT_EQ(shownLocked.exitCode, 0) << label;
        EXPECT_EQ(shownLocked.err, shown.err) << label;
        EXPECT_EQ(withRemovalDatesShown(shownLocked.out), withRemovalDatesShown(shown.out))
            << label;
        EXPECT_TRUE(withoutLock(treeOf(dir)) == locked) << label;
        EXPECT_NE(dir.read(kLockFile), "4242\n") << label;

        const ProgramRun real = runIn(dir, c.arguments);
        EXPECT_EQ(real.exitCode, c.exitCode) << label << real.out << real.err;
        EXPECT_EQ(real.out, hostText(c.stored.out())) << label;
        for (const char* name : {"squish.cfg", "msged.cfg", "mail.bat"})
            EXPECT_EQ(dir.read(name), c.stored.file(name)) << label << " " << name;
        // The dry run shows the change first, then the facts the run reports.
        const std::string change = changeOf(before, withoutLock(treeOf(dir)));
        ASSERT_NE(change, "") << label;
        EXPECT_EQ(withRemovalDatesShown(shown.out),
                  withRemovalDatesShown(hostText(change) + real.out))
            << label;
    }
}

TEST(unattended_tool_test, help_version_and_a_wrong_option_run_no_tool) {
    const struct {
        std::vector<std::string> arguments;
        GoldenRun stored;
    } cases[] = {
        {{"--help"}, {"sample_help_long"}},
        {{"--version"}, {"sample_version"}},
        {{"--yes", "--verbose"}, {"sample_yes_unknown_option"}},
        {{"--limit", "fido.ger=12345"}, {"sample_limit_long_bad_value"}},
        {{"--remove"}, {"sample_remove_long_no_tag"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        copySample(dir);
        const Tree before = treeOf(dir);
        const ProgramRun run = runIn(dir, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments.front();
        EXPECT_EQ(run.out, hostText(c.stored.out())) << c.stored.name;
        EXPECT_EQ(run.err, hostText(c.stored.err())) << c.stored.name;
        // Not a byte, not a time, not even the lock file.
        EXPECT_TRUE(treeOf(dir) == before) << c.arguments.front();
    }
}

TEST(unattended_tool_test, the_toss_notice_comes_only_without_toss_bad_msgs) {
    for (const bool tosses : {true, false}) {
        TempDir dir;
        copySample(dir);
        if (!tosses) {
            std::string squishCfg = dir.read("squish.cfg");
            squishCfg.erase(squishCfg.find("TossBadMsgs\r\n"), 13);
            dir.write("squish.cfg", squishCfg);
        }
        const ProgramRun run = runIn(dir, {"--yes"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, tosses
                               ? ""
                               : "orfzelk: squish.cfg has no TossBadMsgs line: the homeless "
                                 "messages stay in Bad.Sqd unless the toss runs with -u" kLineEnd);
    }
}

}  // namespace
}  // namespace orfzelk::testing
