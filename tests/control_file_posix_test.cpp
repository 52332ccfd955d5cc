// The control-file update on POSIX: permission bits and owners.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/control_file.h"
#include "common/file_system_posix.h"
#include "support/in_process.h"
#include "support/line_edits.h"

namespace orfzelk {
namespace {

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
        // With mode 0 the update has to create the backup itself; otherwise it meets an older one
        // with wider rights.
        if (c.oldBackupMode) {
            run.dir.write(c.backup, "older\r\n");
            run.dir.setMode(c.backup, c.oldBackupMode);
        }
        ASSERT_EQ(updateControlFile(run.files, run.console, "squish.cfg", c.backup, appendLine),
                  UpdateOutcome::updated);
        // The control file's mode wins over the old backup's: 0644 and 0666 both have to end as
        // 0600, or the password in the backup could be read by others.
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
    // Only the control file changes hands. The old backup stays root's, so the owner checked on
    // mail.bak below can only have been taken from mail.bat.
    ASSERT_EQ(chown(run.dir.file("mail.bat").c_str(), kOperator, kGroup), 0);
    ASSERT_EQ(updateControlFile(run.files, run.console, "mail.bat", "mail.bak", appendLine),
              UpdateOutcome::updated);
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
    // Only the sync is swapped; write and rename stay the system's own.
    PosixFileSystem files(run.dir.path(), DriveMap(), {::write, syncWhileAPeerAppends, ::rename});
    // The hook is a plain function and can't capture anything, so its target and its count are
    // globals that must be set before the update starts.
    g_peerTarget = run.dir.file("squish.cfg");
    g_syncsBeforeThePeer = 1;
    EXPECT_EQ(updateControlFile(files, run.console, "squish.cfg", "squish.bak", appendLine),
              UpdateOutcome::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update squish.cfg: the file changed while the program was working; "
              "squish.cfg is unchanged. Run the program again.\n\r");
    EXPECT_EQ(run.dir.read("squish.cfg"), "old\r\npeer's line\r\n");
    // The backup was replaced before the peer wrote, so it holds the content that was read,
    // without the peer's line.
    EXPECT_EQ(run.dir.read("squish.bak"), "old\r\n");
    EXPECT_TRUE(run.dir.holdsOnly({"squish.cfg", "squish.bak"}));
}

// Run as root in a point of another user, who planted links to root's private files.
TEST(control_file_posix_test, run_as_root_no_planted_link_gets_its_target_written) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a point and its links to another owner";
    constexpr uid_t kPointOwner = 65534;
    // A separate directory that stays root's; the links in the point lead here.
    testing::TempDir root;  // root's own files, 0600
    for (const char* name : {"lock", "bak", "wrk", "cfg"}) {
        root.write(name, "root's secret\n");
        root.setMode(name, 0600);
    }
    InProcess run;
    ASSERT_EQ(chown(run.dir.path().c_str(), kPointOwner, kPointOwner), 0);
    run.dir.write("squish.cfg", "old\r\n");
    // The target of the one link that may be followed: it has the same owner as the link.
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
        // lchown changes the link itself. A plain chown would follow it and hand root's secret
        // file to the point's owner, which would spoil the case.
        ASSERT_EQ(lchown(run.dir.file(p.link).c_str(), kPointOwner, kPointOwner), 0) << p.link;
    }

    // The lock file is refused outright when it is a link, whereas a backup that is a link gets
    // replaced by a regular file.
    const RunLockAttempt lock = run.files.lockRun("orfzelk.lck", LockFileWrites::note);
    EXPECT_EQ(lock.status, RunLockAttempt::Status::failed);
    EXPECT_EQ(lock.reason, "it is a symbolic link");
    for (const char* backup : {"squish.bak", "squish.wrk"}) {
        EXPECT_EQ(updateControlFile(run.files, run.console, "squish.cfg", backup, appendLine),
                  UpdateOutcome::updated)
            << backup;
        // lstat looks at the name itself; stat would follow a leftover link and report its target
        // as a regular file.
        struct stat info {};
        ASSERT_EQ(lstat(run.dir.file(backup).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << backup << " is the backup itself, not a link";
        EXPECT_EQ(info.st_uid, kPointOwner) << backup;
    }
    // The second round backs up what the first one wrote: squish.bak got "old", the control file
    // gained "added", and squish.wrk therefore holds both lines.
    EXPECT_EQ(run.dir.read("squish.wrk"), "old\r\nadded\r\n");
    EXPECT_EQ(updateControlFile(run.files, run.console, "msged.cfg", "msged.bak", appendLine),
              UpdateOutcome::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update msged.cfg: it is a link to a file of another owner; msged.cfg "
              "is unchanged.\n\r");
    EXPECT_FALSE(run.dir.exists("msged.bak"));
    // Neither the content nor the mode of root's files may have changed, whichever link was met on
    // the way.
    for (const char* name : {"lock", "bak", "wrk", "cfg"}) {
        EXPECT_EQ(root.read(name), "root's secret\n") << name;
        EXPECT_EQ(modeOf(root, name), 0600u) << name;
    }
    // A link to a file of the link's own owner is followed, and stays a link.
    EXPECT_EQ(updateControlFile(run.files, run.console, "mail.bat", "mail.bak", appendLine),
              UpdateOutcome::updated);
    EXPECT_EQ(run.dir.read("own/mail.bat"), "own\r\nadded\r\n");
    EXPECT_TRUE(run.dir.isLink("mail.bat"));
}

}  // namespace
}  // namespace orfzelk
