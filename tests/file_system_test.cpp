#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/file_system_posix.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

using testing::TempDir;

PosixFileSystem filesIn(const TempDir& dir, PosixCalls calls = PosixCalls::real()) {
    DriveMap drives;
    drives.set('C', dir.path() + "/cdrive");
    return PosixFileSystem(dir.path(), drives, calls);
}

bool onlyFiles(const TempDir& dir, std::initializer_list<const char*> names) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++count;
    }
    for (const char* name : names) {
        if (!dir.exists(name))
            return false;
    }
    return count == names.size();
}

TEST(file_system_test, resolves_names_ignoring_ascii_case) {
    TempDir dir;
    dir.write("Squish.Cfg", "old");
    PosixFileSystem files = filesIn(dir);
    EXPECT_TRUE(files.exists("squish.cfg"));
    EXPECT_TRUE(files.exists("SQUISH.CFG"));
    std::string bytes;
    ASSERT_TRUE(files.readFile("squish.cfg", bytes).ok());
    EXPECT_EQ(bytes, "old");
    // The existing spelling is the one replaced; no second file appears.
    ASSERT_TRUE(files.replaceFile("SQUISH.cfg", "new").ok());
    EXPECT_EQ(dir.read("Squish.Cfg"), "new");
    EXPECT_TRUE(onlyFiles(dir, {"Squish.Cfg"}));
    // A new file gets the spelling the program uses.
    ASSERT_TRUE(files.replaceFile("Mail.Bak", "b").ok());
    EXPECT_EQ(dir.read("Mail.Bak"), "b");
    ASSERT_TRUE(files.replaceFile("mail.bak", "c").ok());
    EXPECT_EQ(dir.read("Mail.Bak"), "c");
    EXPECT_FALSE(files.exists("mail.bat"));
}

TEST(file_system_test, prefers_the_exact_spelling_then_the_first_match) {
    TempDir dir;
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

TEST(file_system_test, maps_dos_paths_through_drives_and_case) {
    TempDir dir;
    dir.write("cdrive/FIDO/msg/BAD.SQD", "bad");
    dir.write("sub/Area/x.txt", "rel");
    PosixFileSystem files = filesIn(dir);
    EXPECT_EQ(files.hostPath("C:\\FIDO\\Msg\\Bad.Sqd"), dir.path() + "/cdrive/FIDO/msg/BAD.SQD");
    EXPECT_EQ(files.hostPath("c:\\fido\\MSG\\bad.sqd"), dir.path() + "/cdrive/FIDO/msg/BAD.SQD");
    EXPECT_TRUE(files.exists("C:\\FIDO\\Msg\\Bad.Sqd"));
    EXPECT_TRUE(files.exists("SUB\\area\\X.TXT"));
    EXPECT_FALSE(files.exists("D:\\FIDO\\Msg\\Bad.Sqd"));  // D: is the root here
    EXPECT_EQ(files.hostPath("C:\\FIDO\\New\\Bad.Sqd"), dir.path() + "/cdrive/FIDO/New/Bad.Sqd");

    DriveMap unmapped;
    PosixFileSystem rooted(dir.path(), unmapped);
    EXPECT_EQ(rooted.hostPath("C:\\tmp"), "/tmp");
}

TEST(file_system_test, drive_map_reads_the_environment) {
    setenv("ORFZELK_DRIVE_Q", "/some/where", 1);
    const DriveMap drives = DriveMap::fromEnvironment();
    unsetenv("ORFZELK_DRIVE_Q");
    EXPECT_EQ(drives.directoryOf('Q'), "/some/where");
    EXPECT_EQ(drives.directoryOf('q'), "/some/where");
    EXPECT_EQ(drives.directoryOf('R'), "/");
}

TEST(file_system_test, missing_is_kept_apart_from_failure) {
    TempDir dir;
    dir.makeDirectory("adir");
    PosixFileSystem files = filesIn(dir);
    std::string bytes;
    EXPECT_TRUE(files.readFile("none.cfg", bytes).missing());
    const FileResult directory = files.readFile("adir", bytes);
    EXPECT_EQ(directory.status, FileResult::Status::failed);
    EXPECT_FALSE(directory.reason.empty());
    EXPECT_FALSE(files.exists("adir"));
    std::unique_ptr<ByteReader> reader;
    EXPECT_TRUE(files.openReader("none.cfg", reader).missing());
}

TEST(file_system_test, reads_large_files_in_blocks) {
    TempDir dir;
    std::string big(300 * 1024 + 7, 'x');
    big[123457] = '\x01';
    dir.write("big.sqd", big);
    PosixFileSystem files = filesIn(dir);
    std::unique_ptr<ByteReader> reader;
    ASSERT_TRUE(files.openReader("BIG.SQD", reader).ok());
    std::string back;
    char block[4096];
    while (const std::size_t n = reader->read(block, sizeof block))
        back.append(block, n);
    EXPECT_TRUE(reader->error().empty());
    EXPECT_EQ(back, big);
}

TEST(file_system_test, replace_keeps_permission_bits_and_links) {
    TempDir dir;
    dir.write("real/squish.cfg", "old");
    dir.setMode("real/squish.cfg", 0640);
    ASSERT_EQ(symlink((dir.path() + "/real/squish.cfg").c_str(), dir.file("squish.cfg").c_str()),
              0);
    PosixFileSystem files = filesIn(dir);
    ASSERT_TRUE(files.replaceFile("squish.cfg", "new").ok());
    struct stat link {};
    ASSERT_EQ(lstat(dir.file("squish.cfg").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(dir.read("real/squish.cfg"), "new");
    struct stat target {};
    ASSERT_EQ(stat(dir.file("real/squish.cfg").c_str(), &target), 0);
    EXPECT_EQ(target.st_mode & 07777, 0640u);
}

TEST(file_system_test, read_only_file_or_directory_is_refused_and_left_alone) {
    TempDir dir;
    dir.write("squish.cfg", "old");
    dir.setMode("squish.cfg", 0444);
    PosixFileSystem files = filesIn(dir);
    EXPECT_FALSE(files.isWritable("squish.cfg"));
    FileResult result = files.replaceFile("squish.cfg", "new");
    EXPECT_EQ(result.status, FileResult::Status::failed);
    EXPECT_EQ(result.reason, "the file is read-only");
    EXPECT_EQ(dir.read("squish.cfg"), "old");

    dir.setMode("squish.cfg", 0644);
    EXPECT_TRUE(files.isWritable("squish.cfg"));
    dir.setMode(".", 0555);
    result = files.replaceFile("squish.cfg", "new");
    EXPECT_EQ(result.reason, "the directory is read-only");
    EXPECT_FALSE(files.replaceFile("squish.bak", "b").ok());
    dir.setMode(".", 0755);
    EXPECT_EQ(dir.read("squish.cfg"), "old");
    EXPECT_TRUE(onlyFiles(dir, {"squish.cfg"}));
}

// Each step of the replace failing on demand: the old content stays and no temporary file is
// left behind.
ssize_t failingWrite(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
ssize_t shortWrite(int fd, const void* data, size_t size) {
    return ::write(fd, data, size > 2 ? 2 : size);
}
int failingSync(int) {
    errno = EIO;
    return -1;
}
int failingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

TEST(file_system_test, failed_replace_leaves_the_file_byte_identical) {
    const struct {
        PosixCalls calls;
        const char* reason;
    } cases[] = {
        {{failingWrite, ::fsync, ::rename}, "write failed: No space left on device"},
        {{::write, failingSync, ::rename}, "sync failed: Input/output error"},
        {{::write, ::fsync, failingRename}, "rename failed: Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("msged.cfg", "old\r\n");
        PosixFileSystem files = filesIn(dir, c.calls);
        const FileResult result = files.replaceFile("msged.cfg", "new content\r\n");
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(dir.read("msged.cfg"), "old\r\n");
        EXPECT_TRUE(onlyFiles(dir, {"msged.cfg"})) << c.reason;
    }
    TempDir dir;
    PosixFileSystem files = filesIn(dir, {shortWrite, ::fsync, ::rename});
    ASSERT_TRUE(files.replaceFile("new.cfg", "partial writes add up").ok());
    EXPECT_EQ(dir.read("new.cfg"), "partial writes add up");
}

}  // namespace
}  // namespace orfzelk
