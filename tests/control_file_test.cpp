#include "common/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "common/lines.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;

TEST(lines_test, split_and_join_keep_every_byte) {
    const char* samples[] = {"",    "a",    "a\r\nb\r\n",         "a\nb", "a\r\n\r\nb", "a\r\rb\n",
                             "x\r", "\n\n", "mixed\r\nunix\nlast"};
    for (const char* sample : samples) {
        std::string joined;
        for (const Line& line : splitLines(sample)) {
            joined += line.text;
            joined += line.end;
        }
        EXPECT_EQ(joined, sample);
    }
    const LineList list("one\r\ntwo\nthree");
    const std::vector<Line> lines(list.begin(), list.end());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[0].end, "\r\n");
    EXPECT_EQ(lines[1].end, "\n");
    EXPECT_EQ(lines[2].text, "three");
    EXPECT_EQ(lines[2].end, "");
}

TEST(lines_test, new_lines_take_the_style_of_the_first_line) {
    EXPECT_EQ(lineEndStyle(splitLines("a\nb\r\n")), "\n");
    EXPECT_EQ(lineEndStyle(splitLines("a\r\nb\n")), "\r\n");
    EXPECT_EQ(lineEndStyle(splitLines("no end")), "\r\n");
    EXPECT_EQ(lineEndStyle(splitLines("")), "\r\n");
}

TEST(lines_test, a_last_line_without_end_gets_one_before_anything_follows) {
    const auto lines = splitLines("a\nlast");
    LineWriter out(lineEndStyle(lines));
    for (const Line& line : lines)
        out.copy(line);
    EXPECT_EQ(out.bytes(), "a\nlast");
    out.add("new");
    EXPECT_EQ(out.bytes(), "a\nlast\nnew\n");

    LineWriter moved("\r\n");
    moved.copy({"was last", ""});
    moved.copy({"copied after it", "\n"});
    EXPECT_EQ(moved.bytes(), "was last\r\ncopied after it\n");
}

EditDecision appendLine(const LineList& current, LineWriter& out) {
    for (const Line& line : current)
        out.copy(line);
    out.add("added");
    return EditDecision::commit;
}

TEST(control_file_test, backs_up_byte_for_byte_and_replaces) {
    InProcess run;
    run.dir.write("Squish.Cfg", "keep\r\nunix\nlast");
    run.dir.write("squish.bak", "stale backup");
    EXPECT_EQ(updateControlFile(run.files, run.console, "squish.cfg", "squish.bak", appendLine),
              UpdateOutcome::updated);
    EXPECT_EQ(run.dir.read("squish.bak"), "keep\r\nunix\nlast");
    EXPECT_EQ(run.dir.read("Squish.Cfg"), "keep\r\nunix\nlast\r\nadded\r\n");
    EXPECT_EQ(run.console.transcript, "");
}

TEST(control_file_test, missing_and_abandoned_touch_nothing) {
    InProcess run;
    bool called = false;
    auto edit = [&](const LineList&, LineWriter&) {
        called = true;
        return EditDecision::abandon;
    };
    EXPECT_EQ(updateControlFile(run.files, run.console, "msged.cfg", "msged.bak", edit),
              UpdateOutcome::missing);
    EXPECT_FALSE(called);
    run.dir.write("msged.cfg", "x\r\n");
    EXPECT_EQ(updateControlFile(run.files, run.console, "msged.cfg", "msged.bak", edit),
              UpdateOutcome::abandoned);
    EXPECT_TRUE(called);
    EXPECT_FALSE(run.dir.exists("msged.bak"));
    EXPECT_EQ(run.dir.read("msged.cfg"), "x\r\n");
    EXPECT_EQ(run.console.transcript, "");
}

TEST(control_file_test, failures_name_the_file_and_leave_it_byte_identical) {
    {
        InProcess run;
        run.dir.write("mail.bat", "old\r\n");
        run.dir.setMode("mail.bat", 0444);
        EXPECT_EQ(updateControlFile(run.files, run.console, "mail.bat", "mail.bak", appendLine),
                  UpdateOutcome::failed);
        EXPECT_EQ(run.console.direct,
                  "\n\r! Can't update mail.bat: the file is read-only; mail.bat is unchanged.\n\r");
        EXPECT_EQ(run.dir.read("mail.bat"), "old\r\n");
        EXPECT_FALSE(run.dir.exists("mail.bak"));
    }
    {
        InProcess run;
        run.dir.write("mail.bat", "old\r\n");
        run.dir.write("mail.bak", "previous\r\n");
        run.dir.setMode("mail.bak", 0444);
        EXPECT_EQ(updateControlFile(run.files, run.console, "mail.bat", "mail.bak", appendLine),
                  UpdateOutcome::failed);
        EXPECT_EQ(run.console.direct,
                  "\n\r! Can't update mail.bat: the backup mail.bak could not be written (the "
                  "file is read-only); mail.bat is unchanged.\n\r");
        EXPECT_EQ(run.dir.read("mail.bat"), "old\r\n");
        EXPECT_EQ(run.dir.read("mail.bak"), "previous\r\n");
    }
    if (testing::host::readOnlyDirectoriesExist()) {
        InProcess run;
        run.dir.write("mail.bat", "old\r\n");
        run.dir.setMode(".", 0555);
        EXPECT_EQ(updateControlFile(run.files, run.console, "mail.bat", "mail.bak", appendLine),
                  UpdateOutcome::failed);
        run.dir.setMode(".", 0755);
        EXPECT_NE(run.console.direct.find("the directory is read-only"), std::string::npos);
        EXPECT_EQ(run.dir.read("mail.bat"), "old\r\n");
        EXPECT_FALSE(run.dir.exists("mail.bak"));
    }
}

// A disk that takes the backup and then fails the control file's own replace.
class FailingControlFileReplace final : public FileSystem {
  public:
    explicit FailingControlFileReplace(FileSystem& disk) : disk_(disk) {}
    bool exists(std::string_view name) override { return disk_.exists(name); }
    bool isWritable(std::string_view name) override { return disk_.isWritable(name); }
    FileResult readFile(std::string_view name, std::string& bytes) override {
        return disk_.readFile(name, bytes);
    }
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        return disk_.openReader(name, reader);
    }
    FileResult replaceFile(std::string_view name, std::string_view bytes) override {
        if (name == "mail.bat")
            return FileResult::failure("rename failed: No space left on device");
        return disk_.replaceFile(name, bytes);
    }
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override {
        return disk_.replaceFileLike(name, bytes, like);
    }
    RunLockAttempt lockRun(std::string_view name) override { return disk_.lockRun(name); }
    void removeLeftoverTemporaries(std::string_view name) override {
        disk_.removeLeftoverTemporaries(name);
    }

  private:
    FileSystem& disk_;
};

TEST(control_file_test, failed_replace_after_the_backup_keeps_the_control_file) {
    InProcess run;
    run.dir.write("mail.bat", "old\r\nlast");
    FailingControlFileReplace files(run.files);
    EXPECT_EQ(updateControlFile(files, run.console, "mail.bat", "mail.bak", appendLine),
              UpdateOutcome::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update mail.bat: the new content could not be written (rename "
              "failed: No space left on device); mail.bat is unchanged.\n\r");
    EXPECT_EQ(run.console.out, "");
    EXPECT_EQ(run.dir.read("mail.bat"), "old\r\nlast");
    EXPECT_EQ(run.dir.read("mail.bak"), "old\r\nlast");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(run.dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "no temporary file is left behind";
}

// The point's files, with a hook that runs after each replace: an editor or a peer writing a
// control file while this run works.
class PeerWrites final : public FileSystem {
  public:
    PeerWrites(FileSystem& real, std::function<void(std::string_view replaced)> afterReplace)
        : real_(real), afterReplace_(std::move(afterReplace)) {}

    bool exists(std::string_view name) override { return real_.exists(name); }
    bool isWritable(std::string_view name) override { return real_.isWritable(name); }
    FileResult readFile(std::string_view name, std::string& bytes) override {
        return real_.readFile(name, bytes);
    }
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        return real_.openReader(name, reader);
    }
    FileResult replaceFile(std::string_view name, std::string_view bytes) override {
        FileResult result = real_.replaceFile(name, bytes);
        afterReplace_(name);
        return result;
    }
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override {
        FileResult result = real_.replaceFileLike(name, bytes, like);
        afterReplace_(name);
        return result;
    }
    RunLockAttempt lockRun(std::string_view name) override { return real_.lockRun(name); }
    void removeLeftoverTemporaries(std::string_view name) override {
        real_.removeLeftoverTemporaries(name);
    }

  private:
    FileSystem& real_;
    std::function<void(std::string_view)> afterReplace_;
};

const char* const kChanged =
    "\n\r! Can't update msged.cfg: the file changed while the program was working; msged.cfg "
    "is unchanged. Run the program again.\n\r";

TEST(control_file_test, a_file_changed_after_it_was_read_is_left_alone) {
    {
        // The editor saves while the new lines are being made: no backup, no replace.
        InProcess run;
        run.dir.write("msged.cfg", "old\r\n");
        run.dir.write("msged.bak", "previous\r\n");
        auto edit = [&](const LineList& current, LineWriter& out) {
            run.dir.write("msged.cfg", "old\r\neditor's line\r\n");
            return appendLine(current, out);
        };
        EXPECT_EQ(updateControlFile(run.files, run.console, "msged.cfg", "msged.bak", edit),
                  UpdateOutcome::failed);
        EXPECT_EQ(run.console.transcript, kChanged);
        EXPECT_EQ(run.dir.read("msged.cfg"), "old\r\neditor's line\r\n");
        EXPECT_EQ(run.dir.read("msged.bak"), "previous\r\n");
    }
    {
        // The editor saves right after the backup: the control file keeps the editor's bytes.
        InProcess run;
        run.dir.write("msged.cfg", "old\r\n");
        PeerWrites files(run.files, [&](std::string_view replaced) {
            if (replaced == "msged.bak")
                run.dir.write("msged.cfg", "editor's content\r\n");
        });
        EXPECT_EQ(updateControlFile(files, run.console, "msged.cfg", "msged.bak", appendLine),
                  UpdateOutcome::failed);
        EXPECT_EQ(run.console.transcript, kChanged);
        EXPECT_EQ(run.dir.read("msged.cfg"), "editor's content\r\n");
        EXPECT_EQ(run.dir.read("msged.bak"), "old\r\n");
    }
}

}  // namespace
}  // namespace orfzelk
