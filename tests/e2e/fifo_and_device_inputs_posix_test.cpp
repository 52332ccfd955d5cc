// Inputs that are no regular file of their own: a fifo or a device in a file's place, and a lock
// file that is another name of some file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/run_lock.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orfzelk::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every regular file under the directory: its bytes and its time of last change.
struct FileState {
    std::string bytes;
    fs::file_time_type changed;
    bool operator==(const FileState&) const = default;
};
using Tree = std::map<std::string, FileState>;

Tree treeOf(const std::string& directory) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        tree[entry.path().string()] = {readFileOrMissing(entry.path().string()),
                                       entry.last_write_time()};
    }
    return tree;
}

void copySample(const TempDir& dir) {
    fs::copy(fs::path(ORFZELK_SOURCE_DIR) / "examples", dir.path(), fs::copy_options::recursive);
}

struct TimedRun {
    ProgramRun run;
    std::chrono::steady_clock::duration took;
};

TimedRun runIn(const TempDir& dir, const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run =
        runOrfzelkBinary(arguments, {dir.path(), "yyyy", {{"ORFZELK_DRIVE_C", dir.path()}}, 5s});
    return {std::move(run), std::chrono::steady_clock::now() - start};
}

// The forms that read every input before they write: the dialogue and the unattended one.
const std::vector<std::vector<std::string>> kAddingForms = {{}, {"--yes"}, {"--yes", "--dry-run"}};

// The banner and the site, which the dialogue shows before it opens Bad.Sqd.
const std::string kBanner =
    "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n\n"
    "MESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = 2:2448/44 - DOS\n";

// The arguments of a form, as one key ("dialogue" for none).
std::string formName(const std::vector<std::string>& form) {
    std::string name = form.empty() ? "dialogue" : "";
    for (const std::string& argument : form)
        name += (name.empty() ? "" : " ") + argument;
    return name;
}

// Whether a form is one of the dialogues, which are started by no option or by a short one.
bool isDialogue(const std::vector<std::string>& form) {
    return form.empty() || !form.front().starts_with("--");
}

// The dialogue shows the refusal on its own line between CRs, after a bell and the banner for
// Bad.Sqd. The unattended forms' report is compared whole with the test's table under
// tests/golden/tables (scripts/update-golden.sh writes it anew), as are the other tools' screens.
void expectRefused(GoldenTable& reported, const std::string& what,
                   const std::vector<std::string>& form, const ProgramRun& run, std::string refusal,
                   bool badSqd, const TempDir& dir) {
    // A failure to open Bad.Sqd names the host path tried and the drive's mapping.
    const std::string where = "C:\\FIDO\\Msg\\Bad.Sqd (" + dir.file("FIDO/Msg/Bad.Sqd") +
                              "; C: is ORFZELK_DRIVE_C=" + dir.path() + ")";
    if (const std::size_t at = refusal.find("<where>"); at != std::string::npos)
        refusal.replace(at, 7, where);
    if (isDialogue(form)) {
        EXPECT_EQ(run.out, badSqd ? kBanner : "") << what;
        EXPECT_EQ(run.err, (badSqd ? "\n\r\a" : "\n\r") + refusal + "\n\r") << what;
        return;
    }
    EXPECT_TRUE(reported.matches(what + " stdout", run.out));
    EXPECT_TRUE(reported.matches(what + " stderr", run.err));
}

TEST(fifo_and_device_inputs_test,
     a_fifo_or_a_device_as_any_input_is_refused_at_once_and_nothing_is_written) {
    GoldenTable reported;
    // A user other than root reaches a device only through a link to root's file, which is
    // refused as such.
    const bool root = geteuid() == 0;
    const struct {
        const char* name;
        std::string refusal;
        std::string linkRefusal;
    } inputs[] = {
        {"Vor.Cfg", "! Can't read Vor.Cfg: it is not a regular file; nothing was changed.",
         "! Can't read Vor.Cfg: it is a link to a file of another owner; nothing was changed."},
        {"squish.cfg", "! Can't read squish.cfg: it is not a regular file; nothing was changed.",
         "! Can't read squish.cfg: it is a link to a file of another owner; nothing was changed."},
        {"msged.cfg", "! Can't read msged.cfg: it is not a regular file; nothing was changed.",
         "! Can't read msged.cfg: it is a link to a file of another owner; nothing was changed."},
        {"mail.bat", "! Can't read mail.bat: it is not a regular file; nothing was changed.",
         "! Can't read mail.bat: it is a link to a file of another owner; nothing was changed."},
        {"FIDO/Msg/Bad.Sqd", "Open <where> failed: it is not a regular file",
         "Open <where> failed: it is a link to a file of another owner"},
    };
    for (const auto& input : inputs) {
        for (const bool fifo : {true, false}) {
            for (const auto& form : kAddingForms) {
                const std::string what =
                    std::string(input.name) + (fifo ? " fifo " : " device ") + formName(form);
                TempDir dir;
                copySample(dir);
                const std::string path = dir.file(input.name);
                fs::remove(path);
                ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0644) : symlink("/dev/zero", path.c_str()),
                          0);
                const Tree before = treeOf(dir.path());

                const TimedRun timed = runIn(dir, form);
                ASSERT_FALSE(timed.run.timedOut) << what;
                EXPECT_LT(timed.took, 1s) << what;
                EXPECT_EQ(timed.run.exitCode, 0) << what;
                expectRefused(reported, what, form, timed.run,
                              fifo || root ? input.refusal : input.linkRefusal,
                              input.name == std::string("FIDO/Msg/Bad.Sqd"), dir);
                Tree after = treeOf(dir.path());
                after.erase(dir.file("orfzelk.lck"));  // the run lock, made by the run
                after.erase(dir.file("orfzelk.log"));  // the log of the failure
                EXPECT_EQ(after, before) << what;
                // The lock went with the run.
                const RunLockAttempt lock =
                    tryRunLock(dir.file("orfzelk.lck"), LockFileWrites::note);
                EXPECT_EQ(lock.status, RunLockAttempt::Status::acquired) << what;
            }
        }
    }
}

TEST(fifo_and_device_inputs_test, the_other_tools_read_no_fifo_either) {
    GoldenTable reported;
    // The listing reads squish.cfg without the lock; the fifo stops it no more than the others.
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{"-l"}, {"--list"}, {"-s"}, {"-x"}, {"--remove", "PASCAL"}}) {
        TempDir dir;
        copySample(dir);
        fs::remove(dir.file("squish.cfg"));
        ASSERT_EQ(mkfifo(dir.file("squish.cfg").c_str(), 0644), 0);
        const Tree before = treeOf(dir.path());
        const TimedRun timed = runIn(dir, form);
        ASSERT_FALSE(timed.run.timedOut) << form.front();
        EXPECT_LT(timed.took, 1s) << form.front();
        // Each tool in its own words, as the stored table has them.
        const std::string what = "squish.cfg fifo " + formName(form);
        EXPECT_TRUE(reported.matches(what + " stdout", timed.run.out));
        EXPECT_TRUE(reported.matches(what + " stderr", timed.run.err));
        Tree after = treeOf(dir.path());
        after.erase(dir.file("orfzelk.lck"));
        after.erase(dir.file("orfzelk.log"));  // the log of the failure
        EXPECT_EQ(after, before) << form.front();
    }
}

TEST(fifo_and_device_inputs_test, a_lock_file_that_is_another_name_of_a_file_is_never_written) {
    GoldenTable reported;
    // Each control file, and a private file outside the point (root's, when root runs this).
    TempDir outside;
    outside.write("private", "secret\n");
    outside.setMode("private", 0600);
    std::vector<std::string> targets = {"Vor.Cfg", "squish.cfg", "msged.cfg", "mail.bat"};
    targets.push_back(outside.file("private"));
    for (const std::string& target : targets) {
        for (const auto& form : kAddingForms) {
            const std::string what = target + " " + formName(form);
            TempDir dir;
            copySample(dir);
            const std::string linked = target.front() == '/' ? target : dir.file(target);
            ASSERT_EQ(link(linked.c_str(), dir.file("orfzelk.lck").c_str()), 0) << what;
            const Tree before = treeOf(dir.path());
            const std::string privateBefore = outside.read("private");

            const TimedRun timed = runIn(dir, form);
            ASSERT_FALSE(timed.run.timedOut) << what;
            EXPECT_EQ(timed.run.exitCode, 0) << what;
            // The private file's path differs from run to run; its key is "private".
            const std::string key = (target.front() == '/' ? std::string("private") : target) +
                                    " lock link " + formName(form);
            expectRefused(reported, key, form, timed.run,
                          "! Can't lock orfzelk.lck: the file has another name (a hard link); "
                          "nothing was changed.",
                          false, dir);
            EXPECT_EQ(treeOf(dir.path()), before) << what;
            EXPECT_EQ(outside.read("private"), privateBefore) << what;
        }
    }
}

// Gives a point and everything in it, its links themselves included, to `owner`.
void giveTo(const TempDir& dir, uid_t owner) {
    ASSERT_EQ(lchown(dir.path().c_str(), owner, owner), 0);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        ASSERT_EQ(lchown(entry.path().c_str(), owner, owner), 0) << entry.path();
}

// Run as root in a point of another user, who made an input a link to a private file of root's:
// the file is never read (Vor.Cfg's lines would have become the message root and the boss
// address), the run refuses, and nothing is written.
TEST(fifo_and_device_inputs_test,
     run_as_root_an_input_linked_to_a_file_of_another_owner_is_never_read) {
    GoldenTable reported;
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a point and its links to another owner";
    constexpr uid_t kPointOwner = 65534;
    const std::string secret = "ROOTSECRET";
    TempDir root;
    std::string lines;
    for (int i = 1; i <= 60; ++i)
        lines += secret + std::to_string(i) + "\r\n";
    root.write("private", lines);
    root.setMode("private", 0600);
    const struct {
        const char* name;
        std::string refusal;
    } inputs[] = {
        {"Vor.Cfg",
         "! Can't read Vor.Cfg: it is a link to a file of another owner; nothing was changed."},
        {"squish.cfg",
         "! Can't read squish.cfg: it is a link to a file of another owner; nothing was changed."},
        {"msged.cfg",
         "! Can't read msged.cfg: it is a link to a file of another owner; nothing was changed."},
        {"FIDO/Msg/Bad.Sqd", "Open <where> failed: it is a link to a file of another owner"},
    };
    for (const auto& input : inputs) {
        for (const auto& form : kAddingForms) {
            const std::string what = std::string(input.name) + " " + formName(form);
            TempDir dir;
            copySample(dir);
            fs::remove(dir.file(input.name));
            ASSERT_EQ(symlink(root.file("private").c_str(), dir.file(input.name).c_str()), 0);
            giveTo(dir, kPointOwner);
            const Tree before = treeOf(dir.path());

            const TimedRun timed = runIn(dir, form);
            ASSERT_FALSE(timed.run.timedOut) << what;
            EXPECT_EQ(timed.run.exitCode, 0) << what;
            expectRefused(reported, what + " owned by another", form, timed.run, input.refusal,
                          input.name == std::string("FIDO/Msg/Bad.Sqd"), dir);
            // Whatever the stored report says: not a byte of the private file.
            EXPECT_EQ(timed.run.out.find(secret), std::string::npos) << what;
            EXPECT_EQ(timed.run.err.find(secret), std::string::npos) << what;
            Tree after = treeOf(dir.path());
            after.erase(dir.file("orfzelk.lck"));
            after.erase(dir.file("orfzelk.log"));  // the log of the failure
            EXPECT_EQ(after, before) << what;
        }
    }
    EXPECT_EQ(root.read("private"), lines);
}

}  // namespace
}  // namespace orfzelk::testing
