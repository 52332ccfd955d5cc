/*
 * Runs the update of a control file from start to finish: an edit function gets the current lines
 * and a writer, and its decision, together with what happens on disk, gives the status. The tests
 * put files into the directory of an InProcess, run the update and compare the status, the console
 * text and the bytes of the control file and its backup. Two file systems that forward to the real
 * one step in during the update, one with a failing replace, one with a write by somebody else.
 * The order they rely on is read, edit, backup, replace.
 */
#include "common/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "common/lines.h"
#include "support/forwarding_file_system.h"
#include "support/host.h"
#include "support/in_process.h"
#include "support/line_edits.h"
#include "support/shown_steps.h"

namespace orfzelk {
namespace {

using testing::appendLine;
using testing::InProcess;

TEST(control_file_test, backs_up_byte_for_byte_and_replaces) {
    InProcess run;
    // The update asks for squish.cfg while the disk has Squish.Cfg: the file must be found without
    // regard to case and keep its own spelling. The content mixes a CR LF line, a bare LF line and
    // a last line without a line end.
    run.dir.write("Squish.Cfg", "keep\r\nunix\nlast");
    run.dir.write("squish.bak", "stale backup");
    EXPECT_EQ(testing::updateShown(run.files, run.console, "squish.cfg", "squish.bak", appendLine),
              UpdateStatus::changed);
    EXPECT_EQ(run.dir.read("squish.bak"), "keep\r\nunix\nlast");
    // Only the last line changes: it gets the CR LF it lacked, because "added" would otherwise run
    // on behind "last". The bare LF after "unix" stays as it was.
    EXPECT_EQ(run.dir.read("Squish.Cfg"), "keep\r\nunix\nlast\r\nadded\r\n");
    EXPECT_EQ(run.console.transcript, "");
}

TEST(control_file_test, missing_and_abandoned_touch_nothing) {
    InProcess run;
    bool called = false;
    // The flag tells two cases apart that both leave the disk alone: a missing file fails before
    // the edit is called, an abandoned edit has run.
    auto edit = [&](const LineList&, LineWriter&) {
        called = true;
        return EditDecision::abandon;
    };
    EXPECT_EQ(testing::updateShown(run.files, run.console, "msged.cfg", "msged.bak", edit),
              UpdateStatus::failed);
    EXPECT_FALSE(called);
    run.dir.write("msged.cfg", "x\r\n");
    EXPECT_EQ(testing::updateShown(run.files, run.console, "msged.cfg", "msged.bak", edit),
              UpdateStatus::abandoned);
    EXPECT_TRUE(called);
    EXPECT_FALSE(run.dir.exists("msged.bak"));
    EXPECT_EQ(run.dir.read("msged.cfg"), "x\r\n");
    EXPECT_EQ(run.console.transcript, "");
}

// A copy of every line, the tail after a Ctrl-Z and a last line without line end included,
// writes neither the file nor its backup: the older backup stays the only copy of older content.
TEST(control_file_test, new_content_equal_to_the_old_writes_nothing) {
    // The second literal is split because a hex escape takes in every hex digit that follows:
    // "\x1aafter" would read the "a" and "f" of "after" as part of the number. The third content
    // is an empty file, for which the edit has no line to copy.
    const std::string contents[] = {"keep\r\nunix\nlast",
                                    "one\r\n\x1a"
                                    "after\r\n",
                                    ""};
    for (const std::string& before : contents) {
        InProcess run;
        run.dir.write("squish.cfg", before);
        run.dir.write("squish.bak", "older backup");
        // The edit commits, so the status "unchanged" comes from comparing the bytes and not from
        // the decision. The lines handed over end before the Ctrl-Z, so the update itself has to
        // put the tail back for the content to be equal.
        const auto copy = [](const LineList& current, LineWriter& out) {
            for (const Line& line : current)
                out.copy(line);
            return EditDecision::commit;
        };
        EXPECT_EQ(testing::updateShown(run.files, run.console, "squish.cfg", "squish.bak", copy),
                  UpdateStatus::unchanged);
        EXPECT_EQ(run.dir.read("squish.cfg"), before);
        EXPECT_EQ(run.dir.read("squish.bak"), "older backup");
        // Would also catch a temporary file left in the directory.
        EXPECT_TRUE(run.dir.holdsOnly({"squish.cfg", "squish.bak"}));
        EXPECT_EQ(run.console.transcript, "");
    }
}

TEST(control_file_test, failures_name_the_file_and_leave_it_byte_identical) {
    const struct {
        const char* what;
        // Runs after mail.bat was written, so a case can take away permissions from a file that
        // already exists.
        std::function<void(const testing::TempDir&)> setUp;
        std::string message;
        std::optional<std::string> backupAfter;  // none: no backup is written
        bool needsReadOnlyDirectories = false;
    } cases[] = {
        {"read-only control file",
         [](const testing::TempDir& dir) { dir.setMode("mail.bat", 0444); },
         "\n\r! Can't update mail.bat: the file is read-only; mail.bat is unchanged.\n\r",
         std::nullopt},
        {"read-only backup",
         [](const testing::TempDir& dir) {
             // The older backup has to exist before its mode can be set. Its content must survive
             // the failed update, as backupAfter of this case says.
             dir.write("mail.bak", "previous\r\n");
             dir.setMode("mail.bak", 0444);
         },
         "\n\r! Can't update mail.bat: the backup mail.bak could not be written (the file is "
         "read-only); mail.bat is unchanged.\n\r",
         "previous\r\n"},
        {"read-only directory", [](const testing::TempDir& dir) { dir.setMode(".", 0555); },
         "\n\r! Can't update mail.bat: the backup mail.bak could not be written (the directory "
         "is read-only); mail.bat is unchanged.\n\r",
         std::nullopt, true},
    };
    for (const auto& c : cases) {
        // Where the host cannot make a directory read-only the update would succeed, so the case
        // is skipped there.
        if (c.needsReadOnlyDirectories && !testing::host::readOnlyDirectoriesExist())
            continue;
        InProcess run;
        run.dir.write("mail.bat", "old\r\n");
        c.setUp(run.dir);
        EXPECT_EQ(testing::updateShown(run.files, run.console, "mail.bat", "mail.bak", appendLine),
                  UpdateStatus::failed)
            << c.what;
        // Takes back the 0555 of the directory case, so that entries can be made and removed in
        // the directory again.
        run.dir.setMode(".", 0755);
        EXPECT_EQ(run.console.direct, c.message) << c.what;
        EXPECT_EQ(run.dir.read("mail.bat"), "old\r\n") << c.what;
        // A value means the backup that was there before is still whole; no value means that the
        // failed update must not have made one.
        if (c.backupAfter)
            EXPECT_EQ(run.dir.read("mail.bak"), *c.backupAfter) << c.what;
        else
            EXPECT_FALSE(run.dir.exists("mail.bak")) << c.what;
    }
}

// A disk that takes the backup and then fails the control file's own replace.
class FailingControlFileReplace final : public testing::ForwardingFileSystem {
  public:
    using ForwardingFileSystem::ForwardingFileSystem;
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
        // Fails before anything is forwarded, so the disk is not touched for this name. Other
        // names go on to the real file system, which lets the backup through.
        if (name == "mail.bat")
            return FileResult::failure("rename failed: No space left on device");
        return ForwardingFileSystem::replaceFileIfUnchanged(name, bytes, expected);
    }
};

TEST(control_file_test, failed_replace_after_the_backup_keeps_the_control_file) {
    InProcess run;
    run.dir.write("mail.bat", "old\r\nlast");
    // Wraps the file system of the run, so run.dir shows what the update did through the wrapper.
    FailingControlFileReplace files(run.files);
    EXPECT_EQ(testing::updateShown(files, run.console, "mail.bat", "mail.bak", appendLine),
              UpdateStatus::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update mail.bat: the new content could not be written (rename "
              "failed: No space left on device); mail.bat is unchanged.\n\r");
    EXPECT_EQ(run.console.out, "");
    EXPECT_EQ(run.dir.read("mail.bat"), "old\r\nlast");
    // The backup was already made when the replace failed, so both files now hold the old content,
    // the missing last line end included.
    EXPECT_EQ(run.dir.read("mail.bak"), "old\r\nlast");
    std::size_t entries = 0;
    // Counts the entries in the directory itself, so that a leftover shows up whatever its name
    // is: mail.bat and mail.bak make two.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(run.dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "no temporary file is left behind";
}

// The point's files, with a hook that runs after each replace: an editor or a peer writing a
// control file while this run works.
class PeerWrites final : public testing::ForwardingFileSystem {
  public:
    // The hook is called without a test for an empty function, which would throw, so a callable
    // has to be passed.
    PeerWrites(FileSystem& real, std::function<void(std::string_view replaced)> afterReplace)
        : ForwardingFileSystem(real), afterReplace_(std::move(afterReplace)) {}

    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
        // The real replace is finished before the hook runs, so a write by the hook lands on top
        // of it. The result was taken earlier and is returned as it was, and the hook runs after a
        // failed replace too.
        FileResult result = ForwardingFileSystem::replaceFileIfUnchanged(name, bytes, expected);
        afterReplace_(name);
        return result;
    }
    // Both ways to replace a file are covered, so the hook sees the write whichever of them the
    // update uses.
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override {
        FileResult result = ForwardingFileSystem::replaceFileLike(name, bytes, like);
        afterReplace_(name);
        return result;
    }

  private:
    std::function<void(std::string_view)> afterReplace_;
};

// The same message is expected at each of the three moments below, and it is compared with the
// whole transcript, so no second message may appear.
const char* const kChanged =
    "\n\r! Can't update msged.cfg: the file changed while the program was working; msged.cfg "
    "is unchanged. Run the program again.\n\r";

TEST(control_file_test, a_file_changed_after_it_was_read_is_left_alone) {
    {
        // The editor saves while the new lines are being made: no backup, no replace.
        InProcess run;
        run.dir.write("msged.cfg", "old\r\n");
        run.dir.write("msged.bak", "previous\r\n");
        // The write happens inside the edit, when the old lines have been read and the new content
        // is not yet committed. The edit still works on the old lines, so its result would drop
        // the editor's line if it were written.
        auto edit = [&](const LineList& current, LineWriter& out) {
            run.dir.write("msged.cfg", "old\r\neditor's line\r\n");
            return appendLine(current, out);
        };
        EXPECT_EQ(testing::updateShown(run.files, run.console, "msged.cfg", "msged.bak", edit),
                  UpdateStatus::failed);
        EXPECT_EQ(run.console.transcript, kChanged);
        EXPECT_EQ(run.dir.read("msged.cfg"), "old\r\neditor's line\r\n");
        EXPECT_EQ(run.dir.read("msged.bak"), "previous\r\n");
    }
    {
        // Another program removes it meanwhile: no backup, and nothing is made in its place.
        InProcess run;
        run.dir.write("msged.cfg", "old\r\n");
        auto edit = [&](const LineList& current, LineWriter& out) {
            std::filesystem::remove(run.dir.file("msged.cfg"));
            return appendLine(current, out);
        };
        EXPECT_EQ(testing::updateShown(run.files, run.console, "msged.cfg", "msged.bak", edit),
                  UpdateStatus::failed);
        EXPECT_EQ(run.console.transcript, kChanged);
        EXPECT_TRUE(run.dir.holdsOnly({}));
    }
    {
        // The editor saves right after the backup: the control file keeps the editor's bytes.
        InProcess run;
        run.dir.write("msged.cfg", "old\r\n");
        // Only the replace of msged.bak sets off the write, which puts it between the backup and
        // the control file's own replace. It goes straight to the directory and not through this
        // wrapper, so the hook does not call itself.
        PeerWrites files(run.files, [&](std::string_view replaced) {
            if (replaced == "msged.bak")
                run.dir.write("msged.cfg", "editor's content\r\n");
        });
        EXPECT_EQ(testing::updateShown(files, run.console, "msged.cfg", "msged.bak", appendLine),
                  UpdateStatus::failed);
        EXPECT_EQ(run.console.transcript, kChanged);
        EXPECT_EQ(run.dir.read("msged.cfg"), "editor's content\r\n");
        // The backup holds what was read at the start, not what the editor saved.
        EXPECT_EQ(run.dir.read("msged.bak"), "old\r\n");
    }
}

}  // namespace
}  // namespace orfzelk
