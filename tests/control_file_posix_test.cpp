// The control-file update on POSIX: permission bits and owners, and the links of a point of
// another user, written and read as root.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/control_file.h"
#include "common/file_system_posix.h"
#include "support/in_process.h"
#include "support/line_edits.h"
#include "support/shown_steps.h"

namespace orfzelk {
namespace {

// The owner of a point that root runs in: nobody.
constexpr uid_t kPointOwner = 65534;

using testing::appendLine;
using testing::InProcess;

// Keeps the permission, set-id and sticky bits and drops the file type, so the result compares
// directly with values such as 0600. If stat fails, the test is marked failed and the zeroed
// structure gives 0.
mode_t modeOf(const testing::TempDir& dir, const char* name) {
    struct stat info {};
    EXPECT_EQ(stat(dir.file(name).c_str(), &info), 0) << name;
    return info.st_mode & 07777;
}

TEST(control_file_posix_test, a_backup_is_as_private_as_its_control_file) {
    const struct {
        const char* backup;
        mode_t oldBackupMode;  // 0: no old backup
    } cases[] = {{"squish.bak", 0}, {"squish.bak", 0644}, {"squish.wrk", 0666}};
    for (const auto& c : cases) {
        InProcess run;
        run.dir.write("squish.cfg", "Password secret\r\n");
        run.dir.setMode("squish.cfg", 0600);
        if (c.oldBackupMode) {
            run.dir.write(c.backup, "older\r\n");
            run.dir.setMode(c.backup, c.oldBackupMode);
        }
        ASSERT_EQ(testing::updateShown(run.files, run.console, "squish.cfg", c.backup, appendLine),
                  UpdateStatus::changed);
        EXPECT_EQ(modeOf(run.dir, c.backup), 0600u) << c.backup << " " << c.oldBackupMode;
        EXPECT_EQ(modeOf(run.dir, "squish.cfg"), 0600u);
        EXPECT_EQ(run.dir.read(c.backup), "Password secret\r\n");
    }
}

TEST(control_file_posix_test, run_as_root_the_files_keep_their_owner_and_group) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    constexpr uid_t kOperator = 4321;
    constexpr gid_t kGroup = 8765;
    InProcess run;
    run.dir.write("mail.bat", "old\r\n");
    run.dir.write("mail.bak", "root's old backup\r\n");
    ASSERT_EQ(chown(run.dir.file("mail.bat").c_str(), kOperator, kGroup), 0);
    ASSERT_EQ(testing::updateShown(run.files, run.console, "mail.bat", "mail.bak", appendLine),
              UpdateStatus::changed);
    for (const char* name : {"mail.bat", "mail.bak"}) {
        struct stat info {};
        ASSERT_EQ(stat(run.dir.file(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kOperator) << name;
        EXPECT_EQ(info.st_gid, kGroup) << name;
    }
    EXPECT_EQ(run.dir.read("mail.bat"), "old\r\nadded\r\n");
}

// A slow disk: while the control file's new content is synced (the backup's is the sync before),
// a peer appends a line to it.
std::string g_peerTarget;
// How many syncs pass before the peer writes. With 1, the first call finds 1 and lowers it to 0,
// the second finds 0 and appends, and later calls see negative numbers, so the peer writes once.
int g_syncsBeforeThePeer = 0;
int syncWhileAPeerAppends(int fd) {
    // The real sync comes first: the peer's line arrives when the new content is on disk but has
    // not yet taken the control file's place.
    const int result = ::fsync(fd);
    if (g_syncsBeforeThePeer-- == 0)
        testing::appendToFile(g_peerTarget, "peer's line\r\n");
    return result;
}

TEST(control_file_posix_test, a_line_appended_during_the_sync_is_never_lost) {
    InProcess run;
    run.dir.write("squish.cfg", "old\r\n");
    run.dir.write("squish.bak", "previous\r\n");
    PosixFileSystem files(run.dir.path(), DriveMap(), {::write, syncWhileAPeerAppends, ::renameat});
    g_peerTarget = run.dir.file("squish.cfg");
    g_syncsBeforeThePeer = 1;
    EXPECT_EQ(testing::updateShown(files, run.console, "squish.cfg", "squish.bak", appendLine),
              UpdateStatus::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update squish.cfg: the file changed while the program was working; "
              "squish.cfg is unchanged. Run the program again.\n\r");
    EXPECT_EQ(run.dir.read("squish.cfg"), "old\r\npeer's line\r\n");
    EXPECT_EQ(run.dir.read("squish.bak"), "old\r\n");
    EXPECT_TRUE(run.dir.holdsOnly({"squish.cfg", "squish.bak"}));
}

// Run as root in a point of another user, who planted links to root's private files.
TEST(control_file_posix_test, run_as_root_no_planted_link_gets_its_target_written) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a point and its links to another owner";
    testing::TempDir root;  // root's own files, 0600
    for (const char* name : {"lock", "bak", "wrk", "cfg"}) {
        root.write(name, "root's secret\n");
        root.setMode(name, 0600);
    }
    InProcess run;
    ASSERT_EQ(chown(run.dir.path().c_str(), kPointOwner, kPointOwner), 0);
    run.dir.write("squish.cfg", "old\r\n");
    run.dir.write("own/mail.bat", "own\r\n");
    ASSERT_EQ(chown(run.dir.file("squish.cfg").c_str(), kPointOwner, kPointOwner), 0);
    ASSERT_EQ(chown(run.dir.file("own/mail.bat").c_str(), kPointOwner, kPointOwner), 0);
    const struct {
        const char* link;
        std::string target;
    } planted[] = {{"orfzelk.lck", root.file("lock")},
                   {"squish.bak", root.file("bak")},
                   {"squish.wrk", root.file("wrk")},
                   {"msged.cfg", root.file("cfg")},
                   {"mail.bat", run.dir.file("own/mail.bat")}};
    for (const auto& p : planted) {
        ASSERT_EQ(symlink(p.target.c_str(), run.dir.file(p.link).c_str()), 0) << p.link;
        ASSERT_EQ(lchown(run.dir.file(p.link).c_str(), kPointOwner, kPointOwner), 0) << p.link;
    }

    const RunLockAttempt lock = run.files.lockRun("orfzelk.lck", LockFileWrites::note);
    EXPECT_EQ(lock.status, RunLockAttempt::Status::failed);
    EXPECT_EQ(lock.reason, "it is a symbolic link");
    for (const char* backup : {"squish.bak", "squish.wrk"}) {
        EXPECT_EQ(testing::updateShown(run.files, run.console, "squish.cfg", backup, appendLine),
                  UpdateStatus::changed)
            << backup;
        struct stat info {};
        ASSERT_EQ(lstat(run.dir.file(backup).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << backup << " is the backup itself, not a link";
        EXPECT_EQ(info.st_uid, kPointOwner) << backup;
    }
    EXPECT_EQ(run.dir.read("squish.wrk"), "old\r\nadded\r\n");
    EXPECT_EQ(testing::updateShown(run.files, run.console, "msged.cfg", "msged.bak", appendLine),
              UpdateStatus::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update msged.cfg: it is a link to a file of another owner; msged.cfg "
              "is unchanged.\n\r");
    EXPECT_FALSE(run.dir.exists("msged.bak"));
    for (const char* name : {"lock", "bak", "wrk", "cfg"}) {
        EXPECT_EQ(root.read(name), "root's secret\n") << name;
        EXPECT_EQ(modeOf(root, name), 0600u) << name;
    }
    // A link to a file of the link's own owner is followed, and stays a link.
    EXPECT_EQ(testing::updateShown(run.files, run.console, "mail.bat", "mail.bak", appendLine),
              UpdateStatus::changed);
    EXPECT_EQ(run.dir.read("own/mail.bat"), "own\r\nadded\r\n");
    EXPECT_TRUE(run.dir.isLink("mail.bat"));
}

// Run as root in a point of another user, whose links lead to root's private files: none is
// read, at whatever hop of a chain the link of another owner stands; the owner's own chain is.
TEST(control_file_posix_test, run_as_root_no_planted_link_gets_its_target_read) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a point and its links to another owner";
    testing::TempDir root;
    root.write("secret", "root's secret\n");
    root.setMode("secret", 0600);
    InProcess run;
    run.dir.write("own/file", "own\r\n");
    run.dir.makeDirectory("hops");
    const auto plant = [&](const std::string& target, const char* link, uid_t owner) {
        ASSERT_EQ(symlink(target.c_str(), run.dir.file(link).c_str()), 0) << link;
        ASSERT_EQ(lchown(run.dir.file(link).c_str(), owner, owner), 0) << link;
    };
    plant(root.file("secret"), "direct", kPointOwner);
    plant(root.file("secret"), "hops/owners", kPointOwner);
    plant("hops/owners", "second", kPointOwner);  // the second hop is the other owner's
    plant(root.file("secret"), "hops/roots", 0);
    plant("hops/roots", "first", kPointOwner);  // the first hop leads to root's own link
    plant(root.path(), "rootdir", kPointOwner);
    plant("rootdir/secret", "throughdir", kPointOwner);  // a directory link on the way
    plant(root.file("none"), "dangling", kPointOwner);   // nothing of root's is told
    plant("../own/file", "hops/own", kPointOwner);
    plant("hops/own", "ownchain", kPointOwner);
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dir.path())) {
        if (!entry.is_symlink(error)) {
            ASSERT_EQ(lchown(entry.path().c_str(), kPointOwner, kPointOwner), 0) << entry.path();
        }
    }
    ASSERT_EQ(lchown(run.dir.path().c_str(), kPointOwner, kPointOwner), 0);

    const std::string refusal = "it is a link to a file of another owner";
    for (const char* name : {"direct", "second", "first", "throughdir", "dangling"}) {
        EXPECT_TRUE(run.files.exists(name)) << name << ": there, but not followed";
        EXPECT_FALSE(run.files.isWritable(name)) << name;
        EXPECT_FALSE(run.files.isSpecialFile(name)) << name;
        std::string bytes;
        EXPECT_EQ(run.files.readFile(name, bytes).reason, refusal) << name;
        EXPECT_EQ(bytes, "") << name;
        std::unique_ptr<ByteReader> reader;
        EXPECT_EQ(run.files.openReader(name, reader).reason, refusal) << name;
        EXPECT_FALSE(reader) << name;
        EXPECT_EQ(run.files.checkLinks(name).reason, refusal) << name;
    }
    std::string bytes;
    ASSERT_TRUE(run.files.readFile("ownchain", bytes).ok());
    EXPECT_EQ(bytes, "own\r\n");
    EXPECT_TRUE(run.files.isWritable("ownchain"));
    EXPECT_EQ(root.read("secret"), "root's secret\n");
}

// A disk whose sync takes a while, holding every window of the replace open.
useconds_t g_syncDelay = 0;
int slowSync(int fd) {
    if (g_syncDelay)
        usleep(g_syncDelay);
    return ::fsync(fd);
}

// A process of the point's owner that, from inside the point, keeps switching the directory
// link `d` between the owner's directory and another one, as fast as it can, until it is
// killed (or after two minutes, should the test be gone). Where the system swaps two names in
// one call, `d` trades places with the link `d.x`; elsewhere a new link is renamed onto `d`.
pid_t keepSwitching(const std::string& point, const std::string& elsewhere, uid_t owner,
                    int index) {
    const char* const targets[] = {"own", elsewhere.c_str()};
    const std::string next = "d." + std::to_string(index);
    const pid_t child = fork();
    if (child != 0)
        return child;
    alarm(120);
    if (chdir(point.c_str()) != 0 || setgid(owner) != 0 || setuid(owner) != 0)
        _exit(1);
    for (int i = index;; ++i) {
#ifdef RENAME_EXCHANGE
        static_cast<void>(targets);
        renameat2(AT_FDCWD, "d", AT_FDCWD, "d.x", RENAME_EXCHANGE);
#else
        unlink(next.c_str());
        if (symlink(targets[i % 2], next.c_str()) == 0)
            rename(next.c_str(), "d");
#endif
    }
}

// More switches in a window than one process makes.
constexpr int kSwitchers = 3;

// The switching processes of one race, killed when it ends.
class Switchers {
  public:
    Switchers(const std::string& point, const std::string& elsewhere) {
        for (int i = 0; i < kSwitchers; ++i) {
            if (const pid_t switcher = keepSwitching(point, elsewhere, kPointOwner, i);
                switcher > 0)
                pids_.push_back(switcher);
        }
    }
    ~Switchers() {
        for (const pid_t switcher : pids_) {
            kill(switcher, SIGKILL);
            waitpid(switcher, nullptr, 0);
        }
    }
    Switchers(const Switchers&) = delete;
    Switchers& operator=(const Switchers&) = delete;

    bool allStarted() const { return pids_.size() == std::size_t{kSwitchers}; }

  private:
    std::vector<pid_t> pids_;
};

// Gives the point to its owner, with squish.cfg reached through the directory link `d`, which
// leads to the owner's directory `own`; `d.x` leads to `root`'s directory, for the switch.
void givePointWithSwitchedLink(InProcess& run, const testing::TempDir& root) {
    const auto own = [&](const char* name) {
        ASSERT_EQ(lchown(run.dir.file(name).c_str(), kPointOwner, kPointOwner), 0) << name;
    };
    own(".");
    run.dir.write("own/squish.cfg", "EchoArea OWN\r\n");
    own("own");
    own("own/squish.cfg");
    ASSERT_EQ(symlink("own", run.dir.file("d").c_str()), 0);
    ASSERT_EQ(symlink(root.path().c_str(), run.dir.file("d.x").c_str()), 0);
    own("d");
    own("d.x");
    ASSERT_EQ(symlink("d/squish.cfg", run.dir.file("squish.cfg").c_str()), 0);
    own("squish.cfg");
}

// Run as root in a point of another user, whose squish.cfg leads through a directory link that
// it keeps switching between its own directory and one of root's: no file of root's changes, and
// none of root's text reaches a file of the point.
TEST(control_file_posix_test,
     run_as_root_a_link_switched_meanwhile_writes_no_file_outside_the_point) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a point to another user and follow its links as root";
    constexpr int kRuns = 200;
    const std::string rootText = "root's own text\n";
    testing::TempDir root;
    root.write("squish.cfg", rootText);
    root.setMode("squish.cfg", 0644);
    root.setMode(".", 0755);
    for (const useconds_t delay : {0u, 2000u}) {
        InProcess run;
        givePointWithSwitchedLink(run, root);

        g_syncDelay = delay;
        PosixFileSystem files(run.dir.path(), DriveMap(), {::write, slowSync, ::renameat});
        {
            const Switchers switchers(run.dir.path(), root.path());
            for (int i = 0; i < kRuns && switchers.allStarted(); ++i)
                testing::updateShown(files, run.console, "squish.cfg", "squish.bak", appendLine);
            g_syncDelay = 0;
            ASSERT_TRUE(switchers.allStarted()) << "a switcher could not be started";
        }

        EXPECT_EQ(root.read("squish.cfg"), rootText) << "delay " << delay;
        struct stat info {};
        ASSERT_EQ(lstat(root.file("squish.cfg").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u);
        EXPECT_EQ(info.st_uid, 0u);
        EXPECT_TRUE(root.holdsOnly({"squish.cfg"})) << "delay " << delay;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dir.path())) {
            if (entry.is_regular_file(error) && !entry.is_symlink(error)) {
                EXPECT_EQ(testing::readFileOrMissing(entry.path().string()).find(rootText),
                          std::string::npos)
                    << entry.path() << ", delay " << delay;
            }
        }
    }
}

// Run as root in a point of another user, whose squish.cfg leads through a directory link that
// it keeps switching between its own directory and one of root's: no read gets root's text.
TEST(control_file_posix_test,
     run_as_root_a_link_switched_meanwhile_reads_no_file_outside_the_point) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a point to another user and follow its links as root";
    constexpr int kReads = 2000;
    constexpr int kMostReads = 200000;  // on a busy machine, until both ways were taken
    const std::string rootText = "root's own text\n";
    testing::TempDir root;
    root.write("squish.cfg", rootText);
    root.setMode("squish.cfg", 0600);
    root.setMode(".", 0755);
    InProcess run;
    givePointWithSwitchedLink(run, root);

    const Switchers switchers(run.dir.path(), root.path());
    int read = 0;
    int refused = 0;
    for (int i = 0;
         (i < kReads || (i < kMostReads && (read == 0 || refused == 0))) && switchers.allStarted();
         ++i) {
        std::string bytes;
        std::unique_ptr<ByteReader> reader;
        const FileResult result = i % 2 ? run.files.readFile("squish.cfg", bytes)
                                        : run.files.openReader("squish.cfg", reader);
        if (reader) {
            EXPECT_TRUE(readRemaining(*reader, bytes).ok());
        }
        EXPECT_EQ(bytes.find(rootText), std::string::npos) << "read " << i;
        if (result.ok())
            ++read;
        else
            ++refused;
    }
    ASSERT_TRUE(switchers.allStarted()) << "a switcher could not be started";
    // Both ways were taken, or the race was never run.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orfzelk
