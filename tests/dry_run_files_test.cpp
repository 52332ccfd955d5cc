/*
 * Checks that a dry run reports the same file changes as a real run while the directory itself
 * stays as it was. Helpers write a small set of control files into a temporary directory and take
 * snapshots of it by content and time. Line edits go through updateShown either to a
 * DryRunFileSystem laid over the host's file system or to the host's file system itself. The tests
 * then compare the snapshots, the reads through the overlay, the diffs made from its recorded
 * changes, and the outcome and console text of refused replaces.
 */
#include "common/dry_run_files.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_file.h"
#include "common/file_system.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"
#include "common/unified_diff.h"
#include "support/in_process.h"
#include "support/scripted_console.h"
#include "support/shown_steps.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;
using testing::TempDir;

constexpr std::array<std::string_view, 3> kControlNames = {kSquishCfg, kMsgedCfg, kMailBat};

// The host's file system, which the dry run overlays.
SharedFileSystem& shared(FileSystem& files) {
    return dynamic_cast<SharedFileSystem&>(files);
}

const std::string kSquish = dos("; areas\nEchoArea ONE C:\\Msg\\One -$m200\n");
const std::string kMsged = dos("Squish Echo ONE C:\\Msg\\One ONE\n");
const std::string kMail = dos("@echo off\n:sqp\nSQPack C:\\Msg\\One\n:dos\n");

// The disk has Squish.Cfg and MAIL.BAT while the tools ask for lower-case names, so lookups must
// ignore case. Of the backups only mail.bak exists beforehand, so one is replaced and the others
// are made new.
void writePoint(const TempDir& dir) {
    dir.write("Squish.Cfg", kSquish);
    dir.write("msged.cfg", kMsged);
    dir.write("MAIL.BAT", kMail);
    dir.write("mail.bak", "older backup\r\n");
    dir.write(".squish.cfg.orfzelk-AbC123", "a killed run's temporary");
}

// Every entry under the directory with its content and modification time, set back an hour
// first, so that any write shows.
struct Entry {
    bool directory = false;
    std::string bytes;
    std::filesystem::file_time_type written;
    // Compares the time as well as the bytes, so a file rewritten with the same content still
    // counts as changed.
    bool operator==(const Entry&) const = default;
};
using Tree = std::map<std::string, Entry>;

void ageTree(const TempDir& dir) {
    // Without the hour, a write right after the set-up could get the same time as the set-up
    // itself on a file system with coarse times.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        std::filesystem::last_write_time(entry.path(), past);
}

Tree treeOf(const TempDir& dir) {
    Tree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        Entry seen;
        seen.directory = entry.is_directory();
        if (!seen.directory)
            seen.bytes = testing::readFileOrMissing(entry.path().string());
        seen.written = entry.last_write_time();
        tree[std::filesystem::relative(entry.path(), dir.path()).generic_string()] = seen;
    }
    return tree;
}

// The lock file names the run that holds it.
Tree withoutLockFile(Tree tree) {
    tree.erase(std::string(kRunLockFile));
    return tree;
}

LineEdit appending(const std::string& line) {
    // Captures the line by value, because callers pass temporaries and the edit runs after this
    // function has returned.
    return [line](const LineList& current, LineWriter& out) {
        for (const Line& each : current)
            out.copy(each);
        out.add(line);
        return EditDecision::commit;
    };
}

LineEdit dropping(std::string_view word) {
    return [word](const LineList& current, LineWriter& out) {
        for (const Line& each : current) {
            if (!containsWord(each.text, word))
                out.copy(each);
        }
        return EditDecision::commit;
    };
}

EditDecision copying(const LineList& current, LineWriter& out) {
    for (const Line& each : current)
        out.copy(each);
    return EditDecision::commit;
}

// A run's changes as the tools make them: squish.cfg twice (the second edit works on the first's
// result), the limit editor's work copy, msged.cfg rewritten as it is, mail.bat once.
std::vector<UpdateStatus> runTools(FileSystem& files, ScriptedConsole& console) {
    for (const std::string_view name : kReplacedFiles)
        files.removeLeftoverTemporaries(name);
    // A braced list is evaluated from left to right, so the four updates run in this order and
    // each status keeps its place. In squish.cfg the first adds TWO and the last drops ONE, which
    // leaves the comment line and TWO.
    return {
        testing::updateShown(files, console, kSquishCfg, kSquishBak,
                             appending("EchoArea TWO C:\\Msg\\Two -$m200")),
        testing::updateShown(files, console, kMailBat, kMailBak, appending("SQPack C:\\Msg\\Two")),
        testing::updateShown(files, console, kMsgedCfg, kMsgedBak, copying),
        testing::updateShown(files, console, kSquishCfg, kLimitEditorBackup, dropping("ONE")),
    };
}

// An existing lock file is locked for real, so that a real run cannot start meanwhile, and names
// the dry run while it holds it; a missing one is not made.
TEST(dry_run_files_test, a_dry_run_leaves_the_tree_as_it_was) {
    for (const bool lockFileBefore : {false, true}) {
        InProcess run;
        writePoint(run.dir);
        if (lockFileBefore)
            run.dir.write(kRunLockFile, "4242\n");
        // Has to come before the snapshot, or the set-back times would themselves look like
        // writes.
        ageTree(run.dir);
        const Tree before = treeOf(run.dir);
        {
            // The inner scope ends the dry run and its lock, so the checks after it also cover
            // what their destructors do.
            DryRunFileSystem dry(shared(run.files));
            const RunLockAttempt lock = dry.lockRun(kRunLockFile, LockFileWrites::note);
            ASSERT_EQ(lock.status, RunLockAttempt::Status::acquired) << lock.reason;
            std::unique_ptr<FileSystem> other =
                makeHostFileSystem(run.dir.path(), run.drivesAtDir());
            if (lockFileBefore) {
                EXPECT_EQ(other->lockRun(kRunLockFile, LockFileWrites::note).status,
                          RunLockAttempt::Status::busy);
            }
            EXPECT_EQ(runTools(dry, run.console),
                      (std::vector<UpdateStatus>{UpdateStatus::changed, UpdateStatus::changed,
                                                 UpdateStatus::unchanged, UpdateStatus::changed}))
                << lockFileBefore;
            // The lock file is left out since its content differs while the run holds it: the
            // check below shows it no longer says 4242.
            EXPECT_EQ(withoutLockFile(treeOf(run.dir)), withoutLockFile(before)) << lockFileBefore;
            if (lockFileBefore) {
                EXPECT_NE(run.dir.read(kRunLockFile), "4242\n");
            }
        }
        EXPECT_EQ(withoutLockFile(treeOf(run.dir)), withoutLockFile(before)) << lockFileBefore;
        EXPECT_EQ(run.dir.exists(kRunLockFile), lockFileBefore);
        EXPECT_EQ(run.console.transcript, "");
    }
}

TEST(dry_run_files_test, reads_see_what_the_run_replaced_before) {
    InProcess run;
    writePoint(run.dir);
    DryRunFileSystem dry(shared(run.files));
    ASSERT_EQ(testing::updateShown(dry, run.console, "squish.cfg", "squish.bak",
                                   appending("EchoArea TWO C:\\Msg\\Two")),
              UpdateStatus::changed);
    const std::string once = kSquish + "EchoArea TWO C:\\Msg\\Two\r\n";
    std::vector<std::string> seen;
    // This edit notes the lines it is given before it appends, which shows that the second update
    // starts from the first one's result and not from the disk.
    ASSERT_EQ(testing::updateShown(dry, run.console, "squish.cfg", "squish.bak",
                                   [&](const LineList& current, LineWriter& out) {
                                       for (const Line& line : current)
                                           seen.emplace_back(line.text);
                                       return appending("EchoArea THREE C:\\Msg\\Three")(current,
                                                                                         out);
                                   }),
              UpdateStatus::changed);
    EXPECT_EQ(seen.back(), "EchoArea TWO C:\\Msg\\Two");
    const std::string twice = once + "EchoArea THREE C:\\Msg\\Three\r\n";

    // Any spelling, whole or in blocks with a jump; a backup this run made exists now.
    std::string bytes;
    ASSERT_TRUE(dry.readFile("SQUISH.CFG", bytes).ok());
    EXPECT_EQ(bytes, twice);
    std::unique_ptr<ByteReader> reader;
    ASSERT_TRUE(dry.openReader("squish.cfg", reader).ok());
    EXPECT_EQ(reader->size(), twice.size());
    char block[5];
    // The content ends in Three and CR LF, so four bytes before the end the reader stands at ee.
    // The block has room for five, but the read returns 4 because it stops at the end of the file.
    ASSERT_TRUE(reader->seek(twice.size() - 4));
    ASSERT_EQ(reader->read(block, sizeof block), 4u);
    EXPECT_EQ(std::string_view(block, 4), "ee\r\n");
    // A name that lies where the replaced file lies is that file, however it is written.
    for (const char* name : {".\\squish.cfg", "C:\\SQUISH.CFG"}) {
        ASSERT_TRUE(dry.readFile(name, bytes).ok()) << name;
        EXPECT_EQ(bytes, twice) << name;
    }
    EXPECT_TRUE(dry.exists("Squish.Bak"));
    EXPECT_TRUE(dry.isWritable("squish.bak"));
    ASSERT_TRUE(dry.readFile("squish.bak", bytes).ok());
    // The second update replaced the backup too, so it holds the content between the two updates,
    // not the first content kSquish.
    EXPECT_EQ(bytes, once);

    // A killed run's temporary is gone for the run, and only for the run.
    const std::string temporary = ".squish.cfg.orfzelk-AbC123";
    ASSERT_TRUE(dry.exists(temporary));
    dry.removeLeftoverTemporaries("SQUISH.CFG");
    EXPECT_FALSE(dry.exists(temporary));
    EXPECT_FALSE(dry.readFile(temporary, bytes).ok());

    EXPECT_EQ(run.dir.read("Squish.Cfg"), kSquish);
    EXPECT_TRUE(run.dir.exists(temporary));
    EXPECT_FALSE(run.dir.exists("squish.bak"));
    // Four replaces, two of squish.bak and two of squish.cfg, fold into one entry per file. The
    // backup comes first because it is written before the file it saves. An entry keeps the bytes
    // from before the first replace and those after the last: for squish.cfg, kSquish and twice.
    ASSERT_EQ(dry.changes().size(), 2u);
    EXPECT_EQ(dry.changes()[0].name, "squish.bak");
    EXPECT_FALSE(dry.changes()[0].existed);
    EXPECT_EQ(dry.changes()[1].before, kSquish);
    EXPECT_EQ(dry.changes()[1].after, twice);
}

TEST(dry_run_files_test, the_diff_is_the_change_the_real_run_then_makes) {
    InProcess run;
    writePoint(run.dir);
    DryRunFileSystem dry(shared(run.files));
    // The dry run goes first on the shared directory: once the real run has changed the files, the
    // two would no longer start from the same content.
    const std::vector<UpdateStatus> dryOutcomes = runTools(dry, run.console);
    const std::string shown = dryRunDiffs(dry.changes(), kControlNames);

    const Tree before = treeOf(run.dir);
    EXPECT_EQ(runTools(run.files, run.console), dryOutcomes);
    // The trees are keyed by the spelling on disk, so the lookups below also need the real run to
    // keep the names Squish.Cfg and MAIL.BAT. Both edits of squish.cfg show as one diff in which
    // ONE goes and TWO comes.
    const Tree after = treeOf(run.dir);
    // In the order the run first replaces them: squish.cfg, mail.bat; msged.cfg stays, and no
    // backup is shown.
    const std::string squishCfg =
        unifiedDiff("squish.cfg", before.at("Squish.Cfg").bytes, after.at("Squish.Cfg").bytes);
    const std::string mailBat =
        unifiedDiff("mail.bat", before.at("MAIL.BAT").bytes, after.at("MAIL.BAT").bytes);
    // Keeps the comparison below from passing with two empty diffs.
    EXPECT_NE(squishCfg, "");
    EXPECT_NE(mailBat, "");
    EXPECT_EQ(before.at("msged.cfg"), after.at("msged.cfg"));
    EXPECT_EQ(shown, squishCfg + mailBat);
    EXPECT_EQ(run.console.transcript, "");
}

// A replace the real run refuses before it writes is refused in the dry run, in its words.
TEST(dry_run_files_test, refuses_what_the_real_run_refuses) {
    const struct {
        const char* what;
        std::function<void(const TempDir&)> setUp;
        std::function<UpdateStatus(FileSystem&, ScriptedConsole&, const TempDir&)> act;
    } cases[] = {
        {"read-only backup", [](const TempDir& dir) { dir.setMode("mail.bak", 0444); },
         [](FileSystem& files, ScriptedConsole& console, const TempDir&) {
             return testing::updateShown(files, console, kMailBat, kMailBak, appending("x"));
         }},
        {"saved by an editor meanwhile", [](const TempDir&) {},
         [](FileSystem& files, ScriptedConsole& console, const TempDir& dir) {
             return testing::updateShown(files, console, kMsgedCfg, kMsgedBak,
                                         [&](const LineList& current, LineWriter& out) {
                                             // Writes in the middle of the edit, after the lines
                                             // were read and before the replace, so what the tool
                                             // read no longer matches the file.
                                             dir.write("msged.cfg", "editor\r\n");
                                             return appending("x")(current, out);
                                         });
         }},
        {"changed before the last look", [](const TempDir&) {},
         [](FileSystem& files, ScriptedConsole&, const TempDir&) {
             // squish.cfg does not hold the text other, so the replace must report that the file
             // changed. That is mapped to failed, and any other result to UpdateStatus::changed,
             // which the first check in the loop below catches.
             const FileResult result = files.replaceFileIfUnchanged("squish.cfg", "new", "other");
             return result.changed() ? UpdateStatus::failed : UpdateStatus::changed;
         }},
        {"a model that does not exist", [](const TempDir&) {},
         [](FileSystem& files, ScriptedConsole&, const TempDir&) {
             const FileResult result = files.replaceFileLike("squish.bak", "x", "gone.cfg");
             return result.missing() ? UpdateStatus::failed : UpdateStatus::changed;
         }},
    };
    for (const auto& c : cases) {
        InProcess real;
        InProcess dryRun;
        // Each run gets a directory of its own, so the real run's writes cannot affect the dry
        // one. setUp follows writePoint because it may change the mode of a file written there.
        for (InProcess* run : {&real, &dryRun}) {
            writePoint(run->dir);
            c.setUp(run->dir);
        }
        DryRunFileSystem dry(shared(dryRun.files));
        const UpdateStatus expected = c.act(real.files, real.console, real.dir);
        // Makes sure that the real run does refuse; otherwise two equal successes would pass.
        EXPECT_NE(expected, UpdateStatus::changed) << c.what;
        EXPECT_EQ(c.act(dry, dryRun.console, dryRun.dir), expected) << c.what;
        EXPECT_EQ(dryRun.console.transcript, real.console.transcript) << c.what;
        // A refused update must not leave even its backup among the changes.
        EXPECT_TRUE(dry.changes().empty()) << c.what;
    }
}

}  // namespace
}  // namespace orfzelk
