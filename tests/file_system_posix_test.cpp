/*
 * Runs the POSIX file layer on real temporary directories: DOS names are resolved to host paths,
 * and files are read, replaced, appended to and changed in a dry run. A test lays out files
 * through TempDir, builds a file system on them with filesIn, and checks the disk as well as the
 * returned result. filesIn also takes the write, sync and rename calls, so a test can make a
 * replace fail, or act in the middle of it, at a chosen step. A replace is given the content its
 * caller expects to find, and the checks look for stray temporary files as well as for the right
 * bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>

#include "common/dry_run_files.h"
#include "common/file_system_posix.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

using testing::TempDir;

// Maps C: alone, to cdrive below the test's directory; other drive letters fall back to the host's
// root. Names without a drive are looked up from the test's directory itself.
PosixFileSystem filesIn(const TempDir& dir, PosixCalls calls = PosixCalls::real()) {
    DriveMap drives;
    drives.set('C', dir.path() + "/cdrive");
    return PosixFileSystem(dir.path(), drives, calls);
}

TEST(file_system_posix_test, prefers_the_exact_spelling_then_the_first_match) {
    TempDir dir;
    // The three names differ in case alone, so this needs a file system that tells case apart;
    // elsewhere the writes would land in one file.
    dir.write("b.cfg", "exact");
    dir.write("B.CFG", "upper");
    dir.write("B.cfg", "mixed");
    PosixFileSystem files = filesIn(dir);
    std::string bytes;
    ASSERT_TRUE(files.readFile("b.cfg", bytes).ok());
    EXPECT_EQ(bytes, "exact");
    ASSERT_TRUE(files.readFile("b.CFG", bytes).ok());
    EXPECT_EQ(bytes, "upper");  // "B.CFG" sorts before "B.cfg" and "b.cfg"
}

TEST(file_system_posix_test, maps_dos_paths_through_drives_and_case) {
    TempDir dir;
    dir.write("cdrive/FIDO/msg/BAD.SQD", "bad");
    dir.write("sub/Area/x.txt", "rel");
    PosixFileSystem files = filesIn(dir);
    EXPECT_EQ(files.resolve("C:\\FIDO\\Msg\\Bad.Sqd"), dir.path() + "/cdrive/FIDO/msg/BAD.SQD");
    EXPECT_EQ(files.resolve("c:\\fido\\MSG\\bad.sqd"), dir.path() + "/cdrive/FIDO/msg/BAD.SQD");
    EXPECT_TRUE(files.exists("C:\\FIDO\\Msg\\Bad.Sqd"));
    EXPECT_TRUE(files.exists("SUB\\area\\X.TXT"));
    EXPECT_FALSE(files.exists("D:\\FIDO\\Msg\\Bad.Sqd"));  // D: is the root here
    // FIDO exists and is matched, but nothing matches New, so from there on the path keeps the
    // spelling it was given. That lets a file that does not exist yet have a host path.
    EXPECT_EQ(files.resolve("C:\\FIDO\\New\\Bad.Sqd"), dir.path() + "/cdrive/FIDO/New/Bad.Sqd");

    DriveMap unmapped;
    PosixFileSystem rooted(dir.path(), unmapped);  // an unmapped drive is the root
    EXPECT_EQ(rooted.resolve("C:\\tmp"), "/tmp");
}

TEST(file_system_posix_test, replace_keeps_permission_bits_and_links) {
    TempDir dir;
    dir.write("real/squish.cfg", "old");
    // The mode is set explicitly so that it does not depend on the umask; a replace that made a
    // new file with default bits would show up in the check below.
    dir.setMode("real/squish.cfg", 0640);
    ASSERT_EQ(symlink((dir.path() + "/real/squish.cfg").c_str(), dir.file("squish.cfg").c_str()),
              0);
    PosixFileSystem files = filesIn(dir);
    ASSERT_TRUE(files.replaceFileIfUnchanged("squish.cfg", "new", "old").ok());
    EXPECT_TRUE(dir.isLink("squish.cfg"));
    EXPECT_EQ(dir.read("real/squish.cfg"), "new");
    struct stat target {};
    ASSERT_EQ(stat(dir.file("real/squish.cfg").c_str(), &target), 0);
    // The mask drops the file type from st_mode and leaves the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(target.st_mode & 07777, 0640u);
}

// A dry run's names resolve as a real run's: the file behind a link is one file by any name
// that leads there, and its new content is held in memory, never written.
TEST(file_system_posix_test, a_dry_run_meets_a_linked_file_by_every_name_of_it) {
    TempDir dir;
    dir.write("real/squish.cfg", "old");
    dir.write("real/.squish.cfg.orfzelk-AbC123", "left by a killed run");
    ASSERT_EQ(symlink("real", dir.file("d").c_str()), 0);
    // Two links in a chain: squish.cfg leads to d/squish.cfg, and d leads to real, so the file
    // meant is real/squish.cfg.
    ASSERT_EQ(symlink("d/squish.cfg", dir.file("squish.cfg").c_str()), 0);
    PosixFileSystem real = filesIn(dir);
    DryRunFileSystem dry(real);
    // The dry run notes the removal without doing it: below, the leftover is gone when asked
    // through dry, yet still counted on disk.
    dry.removeLeftoverTemporaries("squish.cfg");
    ASSERT_TRUE(dry.replaceFileIfUnchanged("Squish.Cfg", "new", "old").ok());
    std::string bytes;
    for (const char* name : {"squish.cfg", "REAL\\SQUISH.CFG", "d\\Squish.cfg"}) {
        ASSERT_TRUE(dry.readFile(name, bytes).ok()) << name;
        EXPECT_EQ(bytes, "new") << name;
    }
    EXPECT_FALSE(dry.exists("real\\.squish.cfg.orfzelk-AbC123"));
    // The expected content is now "new", which the dry run holds, and not the "old" still on disk.
    // Being the same file under another name, it adds no second change: the entry keeps its first
    // name and first "before", and takes the latest "after".
    ASSERT_TRUE(dry.replaceFileIfUnchanged("real\\squish.cfg", "newer", "new").ok());
    ASSERT_EQ(dry.changes().size(), 1u);
    EXPECT_EQ(dry.changes()[0].name, "Squish.Cfg");
    EXPECT_EQ(dry.changes()[0].before, "old");
    EXPECT_EQ(dry.changes()[0].after, "newer");

    EXPECT_TRUE(dir.isLink("squish.cfg"));
    EXPECT_EQ(dir.read("real/squish.cfg"), "old");
    // The two entries are squish.cfg and the leftover temporary file, both still there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("real")),
                            std::filesystem::directory_iterator()),
              2);
}

// A relative link through a directory link: the file it finally leads to gets the content, and
// a temporary file that a killed run left there is cleared away; both links stay links.
TEST(file_system_posix_test, a_link_through_a_directory_link_reaches_its_file) {
    TempDir dir;
    dir.write("real/squish.cfg", "old");
    dir.write("real/.squish.cfg.orfzelk-AbC123", "left by a killed run");
    ASSERT_EQ(symlink("real", dir.file("d").c_str()), 0);
    ASSERT_EQ(symlink("d/squish.cfg", dir.file("squish.cfg").c_str()), 0);
    PosixFileSystem files = filesIn(dir);
    EXPECT_TRUE(files.checkLinks("squish.cfg").ok());
    files.removeLeftoverTemporaries("squish.cfg");
    EXPECT_FALSE(dir.exists("real/.squish.cfg.orfzelk-AbC123"));
    ASSERT_TRUE(files.replaceFileIfUnchanged("squish.cfg", "new", "old").ok());
    EXPECT_EQ(dir.read("real/squish.cfg"), "new");
    EXPECT_TRUE(dir.isLink("squish.cfg"));
    EXPECT_TRUE(dir.isLink("d"));
    EXPECT_TRUE(dir.holdsOnly({"real", "d", "squish.cfg"}));
}

// A slow disk, and the directory link on the way switched while the new content syncs.
std::string g_switchedPoint;
// Stands in for fsync, whose signature has no room for a path, hence the global, which must be set
// before the replace. Renaming d.b over d swaps the link itself, not the directory behind it. It
// works once per layout: a second call would find no d.b and throw.
int syncWhileTheLinkSwitches(int fd) {
    std::filesystem::rename(g_switchedPoint + "/d.b", g_switchedPoint + "/d");
    return ::fsync(fd);
}

TEST(file_system_posix_test, a_link_switched_after_its_file_was_found_sends_nothing_elsewhere) {
    TempDir dir;
    dir.write("a/squish.cfg", "a's\n");
    dir.write("b/squish.cfg", "b's\n");
    ASSERT_EQ(symlink("a", dir.file("d").c_str()), 0);
    ASSERT_EQ(symlink("b", dir.file("d.b").c_str()), 0);
    ASSERT_EQ(symlink("d/squish.cfg", dir.file("squish.cfg").c_str()), 0);
    g_switchedPoint = dir.path();
    // By the time of the sync the target has been found through d, which led to a. If the path
    // were walked again for the rename or the last comparison, it would lead to b, whose content
    // does not match.
    PosixFileSystem files = filesIn(dir, {::write, syncWhileTheLinkSwitches, ::renameat});
    // The last look, too, is at the file found.
    ASSERT_TRUE(files.replaceFileIfUnchanged("squish.cfg", "new\n", "a's\n").ok());
    EXPECT_EQ(dir.read("a/squish.cfg"), "new\n");
    EXPECT_EQ(dir.read("b/squish.cfg"), "b's\n");
    for (const char* directory : {"a", "b"}) {
        const auto entries = std::distance(std::filesystem::directory_iterator(dir.file(directory)),
                                           std::filesystem::directory_iterator());
        // The iterator skips "." and ".." but does count other dot files, so a leftover temporary
        // file would make this 2.
        EXPECT_EQ(entries, 1) << directory << " holds a temporary file";
    }
}

TEST(file_system_posix_test, read_only_file_or_directory_is_refused_and_left_alone) {
    TempDir dir;
    dir.write("squish.cfg", "old");
    dir.setMode("squish.cfg", 0444);
    PosixFileSystem files = filesIn(dir);
    EXPECT_FALSE(files.isWritable("squish.cfg"));
    // Renaming over a file needs write permission on its directory and not on the file, so without
    // a check of its own the replace would succeed here.
    FileResult result = files.replaceFileIfUnchanged("squish.cfg", "new", "old");
    EXPECT_EQ(result.status, FileResult::Status::failed);
    EXPECT_EQ(result.reason, "the file is read-only");
    EXPECT_EQ(dir.read("squish.cfg"), "old");

    dir.setMode("squish.cfg", 0644);
    EXPECT_TRUE(files.isWritable("squish.cfg"));
    // Without write permission on the directory no temporary file can be made in it or renamed
    // there, although squish.cfg itself is writable again.
    dir.setMode(".", 0555);
    result = files.replaceFileIfUnchanged("squish.cfg", "new", "old");
    EXPECT_EQ(result.reason, "the directory is read-only");
    EXPECT_FALSE(files.replaceFileLike("squish.bak", "old", "squish.cfg").ok());
    // Entries cannot be removed from a directory with mode 0555, so the bits go back before the
    // test ends. The checks above are EXPECTs, which let the test go on to this line when they
    // fail.
    dir.setMode(".", 0755);
    EXPECT_EQ(dir.read("squish.cfg"), "old");
    EXPECT_TRUE(dir.holdsOnly({"squish.cfg"}));
}

// The log's append: the file made when missing and added to after what it holds; never through
// a link, never to a read-only file, a directory or a fifo (which it would wait on).
TEST(file_system_posix_test, an_append_adds_to_a_plain_file_and_follows_no_link) {
    TempDir dir;
    PosixFileSystem files = filesIn(dir);
    ASSERT_TRUE(files.appendFile("orfzelk.log", "one\n").ok());
    // The other spelling has to find the existing log; taken literally it would make a second
    // file, which holdsOnly would report.
    ASSERT_TRUE(files.appendFile("ORFZELK.LOG", "two\n").ok());
    EXPECT_EQ(dir.read("orfzelk.log"), "one\ntwo\n");
    EXPECT_TRUE(dir.holdsOnly({"orfzelk.log"}));

    dir.write("elsewhere", "kept\n");
    ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), dir.file("linked.log").c_str()), 0);
    // The link's target exists and is writable, so nothing but the refusal of links keeps it
    // unchanged.
    EXPECT_EQ(files.appendFile("linked.log", "x\n").reason, "it is a symbolic link");
    EXPECT_EQ(dir.read("elsewhere"), "kept\n");

    dir.setMode("orfzelk.log", 0444);
    EXPECT_EQ(files.appendFile("orfzelk.log", "three\n").reason, "the file is read-only");
    dir.setMode("orfzelk.log", 0644);
    EXPECT_EQ(dir.read("orfzelk.log"), "one\ntwo\n");

    dir.makeDirectory("folder.log");
    EXPECT_FALSE(files.appendFile("folder.log", "x\n").ok());
    // Opening a fifo for writing normally blocks until a reader opens it, and none does here, so a
    // missing refusal would show as a hang.
    ASSERT_EQ(mkfifo(dir.file("fifo.log").c_str(), 0644), 0);
    EXPECT_EQ(files.appendFile("fifo.log", "x\n").reason, "it is not a regular file");
}

// Each step of the replace failing on demand: the old content stays and no temporary file is
// left behind.
ssize_t failingWrite(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
// Takes at most two bytes a call, which write is allowed to do; the caller has to go on from the
// returned count. The 21 bytes of the test's content need 11 calls, ten of 2 bytes and one of 1.
ssize_t shortWrite(int fd, const void* data, size_t size) {
    return ::write(fd, data, size > 2 ? 2 : size);
}
int failingSync(int) {
    errno = EIO;
    return -1;
}
int failingRename(int, const char*, int, const char*) {
    errno = EXDEV;
    return -1;
}

// Leaves the replace by an exception instead of an error return, so the temporary file must be
// cleared while the stack unwinds.
[[noreturn]] ssize_t throwingWrite(int, const void*, size_t) {
    throw std::bad_alloc();
}

TEST(file_system_posix_test, failed_replace_leaves_the_file_byte_identical) {
    // Each row swaps in one failing call and keeps the real ones for the other steps, so the
    // reason shows which step failed. A full disk gets its own wording; the other two carry the
    // system's text for the error.
    const struct {
        PosixCalls calls;
        const char* reason;
    } cases[] = {
        {{failingWrite, ::fsync, ::renameat}, "write failed: the disk is full"},
        {{::write, failingSync, ::renameat}, "sync failed: Input/output error"},
        {{::write, ::fsync, failingRename}, "rename failed: Invalid cross-device link"},
    };
    // A new directory for each case keeps a temporary file left by one from being blamed on the
    // next.
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("msged.cfg", "old\r\n");
        PosixFileSystem files = filesIn(dir, c.calls);
        const FileResult result =
            files.replaceFileIfUnchanged("msged.cfg", "new content\r\n", "old\r\n");
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(dir.read("msged.cfg"), "old\r\n");
        EXPECT_TRUE(dir.holdsOnly({"msged.cfg"})) << c.reason;
    }
    {
        // A fault of the program's own in the middle of a replace.
        TempDir dir;
        dir.write("msged.cfg", "old\r\n");
        PosixFileSystem files = filesIn(dir, {throwingWrite, ::fsync, ::renameat});
        // The exception has to reach the caller as it is, not turned into a failed FileResult.
        EXPECT_THROW(files.replaceFileIfUnchanged("msged.cfg", "new", "old\r\n"), std::bad_alloc);
        EXPECT_EQ(dir.read("msged.cfg"), "old\r\n");
        EXPECT_TRUE(dir.holdsOnly({"msged.cfg"}));
    }
    TempDir dir;
    dir.write("model.cfg", "partial writes add up");
    PosixFileSystem files = filesIn(dir, {shortWrite, ::fsync, ::renameat});
    // new.cfg does not exist beforehand, so its whole content comes from the short writes.
    ASSERT_TRUE(files.replaceFileLike("new.cfg", "partial writes add up", "model.cfg").ok());
    EXPECT_EQ(dir.read("new.cfg"), "partial writes add up");
}

}  // namespace
}  // namespace orfzelk
