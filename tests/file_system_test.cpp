/*
 * Exercises the file system interface on real temporary directories and, in the last test, on an
 * in-memory fake. A typical test puts files on disk through TempDir, acts on them through the
 * FileSystem under another case or a DOS path, then reads the directory back through TempDir, so
 * that the result does not rest on the code under test. Results are told apart as ok, missing,
 * changed or failed with a reason, and the tests pin down which one each situation gives. Tests of
 * drive rules build a DriveMap of their own; the others share one fixed layout.
 */
#include "common/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/text.h"
#include "support/host.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

using testing::TempDir;

// Relative names land in the temporary directory itself and names on C: in its cdrive
// subdirectory, so one tree serves both. The subdirectory exists only in tests that write below
// it.
std::unique_ptr<FileSystem> filesIn(const TempDir& dir) {
    DriveMap drives;
    drives.set('C', dir.path() + "/cdrive");
    return makeHostFileSystem(dir.path(), drives);
}

TEST(file_system_test, resolves_names_ignoring_ascii_case) {
    TempDir dir;
    dir.write("Squish.Cfg", "old");
    const auto files = filesIn(dir);
    EXPECT_TRUE(files->exists("squish.cfg"));
    EXPECT_TRUE(files->exists("SQUISH.CFG"));
    std::string bytes;
    ASSERT_TRUE(files->readFile("squish.cfg", bytes).ok());
    EXPECT_EQ(bytes, "old");
    // The existing spelling is the one replaced; no second file appears.
    ASSERT_TRUE(files->replaceFileIfUnchanged("SQUISH.cfg", "new", "old").ok());
    EXPECT_EQ(dir.read("Squish.Cfg"), "new");
    EXPECT_TRUE(dir.holdsOnly({"Squish.Cfg"}));
    // Where the host ignores case, reading the file succeeds under either spelling, so the stored
    // name is taken from the directory entry. The first entry is the right one only while the
    // directory holds a single file.
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "Squish.Cfg");
    // A new file gets the spelling the program uses.
    ASSERT_TRUE(files->replaceFileLike("Mail.Bak", "new", "squish.cfg").ok());
    EXPECT_EQ(dir.read("Mail.Bak"), "new");
    ASSERT_TRUE(files->replaceFileIfUnchanged("mail.bak", "c", "new").ok());
    EXPECT_EQ(dir.read("Mail.Bak"), "c");
    // One letter off: case is folded, but the name must otherwise match.
    EXPECT_FALSE(files->exists("mail.bat"));
}

TEST(file_system_test, maps_dos_paths_through_drives_and_case) {
    TempDir dir;
    // The spelling differs from the paths asked for in a directory as well as in the file name, so
    // every part has to be matched, not just the last.
    dir.write("cdrive/FIDO/msg/BAD.SQD", "bad");
    dir.write("sub/Area/x.txt", "rel");
    const auto files = filesIn(dir);
    std::string bytes;
    ASSERT_TRUE(files->readFile("C:\\FIDO\\Msg\\Bad.Sqd", bytes).ok());
    EXPECT_EQ(bytes, "bad");
    EXPECT_TRUE(files->exists("c:\\fido\\MSG\\bad.sqd"));
    EXPECT_TRUE(files->exists("SUB\\area\\X.TXT"));
    EXPECT_FALSE(files->exists("C:\\FIDO\\Bad.Sqd"));
    ASSERT_TRUE(
        files->replaceFileLike("c:\\fido\\msg\\New.Cfg", "bad", "C:\\FIDO\\Msg\\Bad.Sqd").ok());
    // The directory found on disk keeps its spelling, msg, while the new last part takes the
    // caller's, New.Cfg.
    EXPECT_EQ(dir.read("cdrive/FIDO/msg/New.Cfg"), "bad");
}

TEST(file_system_test, a_path_from_the_root_lies_on_the_drive_of_the_current_directory) {
    TempDir dir;
    // Each file contains the name of its own directory, so the bytes read tell where a path was
    // resolved to.
    for (const char* drive : {"c", "d", "d/e", "d/point", "d/e/point", "elsewhere"})
        dir.write(std::string(drive) + "/FIDO/Msg/Bad.Sqd", drive);
    DriveMap drives;
    drives.set('C', dir.file("c"));
    drives.set('D', dir.file("d"));
    drives.set('E', dir.file("d/e"));  // inside D's directory: the innermost drive counts
#if defined(_WIN32)
    // Outside every mapped directory, the system's own drive of it.
    const char unmapped = toUpperAscii(dir.path().front());
#else
    // Here a directory outside every mapping counts as lying on C:, so the rooted path read from
    // elsewhere finds the copy in c.
    const char unmapped = 'C';
#endif
    const struct {
        const char* current;
        char drive;
        // Null when the drive is the system's own and not C:. The rooted read is then skipped,
        // while the drive letter and the relative read are still checked.
        const char* read;  // from "\FIDO\Msg\Bad.Sqd"
    } cases[] = {
        {"d/point", 'D', "d"},
        {"d", 'D', "d"},
        {"d/e/point", 'E', "d/e"},
        {"elsewhere", unmapped, unmapped == 'C' ? "c" : nullptr},
    };
    // For d/e/point both D: and E: contain the current directory. E: is the deeper, so the rooted
    // path reads "d/e", while the relative one reads "d/e/point".
    for (const auto& c : cases) {
        const auto files = makeHostFileSystem(dir.file(c.current), drives);
        EXPECT_EQ(files->currentDrive(), c.drive) << c.current;
        std::string bytes;
        if (c.read) {
            ASSERT_TRUE(files->readFile("\\FIDO\\Msg\\Bad.Sqd", bytes).ok()) << c.current;
            EXPECT_EQ(bytes, c.read) << c.current;
        }
        // Without the backslash in front, the path stays relative to the current directory.
        ASSERT_TRUE(files->readFile("FIDO\\Msg\\Bad.Sqd", bytes).ok()) << c.current;
        EXPECT_EQ(bytes, c.current);
    }
}

TEST(file_system_test, a_path_names_one_place_from_the_drive_that_holds_the_point) {
    // The point lies on D: (mapped to its parent) and under the deeper E: as well, which is its
    // drive then; C: lies elsewhere.
    TempDir dir;
    dir.write("pt/point/FIDO/x.txt", "");
    dir.write("c/FIDO/x.txt", "");
    DriveMap drives;
    drives.set('C', dir.file("c"));
    drives.set('D', dir.file("pt"));
    const auto onD = makeHostFileSystem(dir.file("pt/point"), drives);
    // Canonical paths are compared with each other and not with fixed text, which leaves their
    // form open. X exists nowhere on disk, so a name needs no file behind it to get one.
    const std::string inPoint = onD->canonicalPath("FIDO\\X");
    // A drive letter without a backslash means the current directory when that lies on the drive,
    // so this is D:\point\FIDO\X.
    EXPECT_EQ(onD->canonicalPath("D:FIDO\\X"), inPoint);
    EXPECT_EQ(onD->canonicalPath("d:\\POINT\\fido\\x"), inPoint);
    EXPECT_EQ(onD->canonicalPath("..\\Point\\.\\FIDO\\X"), inPoint);
    EXPECT_EQ(onD->canonicalPath("..\\..\\..\\point\\FIDO\\X"), inPoint);  // D:'s root stops ".."
    EXPECT_EQ(onD->canonicalPath("\\point\\FIDO\\X"), inPoint);
    // A drive without a root starts from the drive's root when the point is not on it.
    EXPECT_EQ(onD->canonicalPath("C:FIDO\\X"), onD->canonicalPath("C:\\FIDO\\X"));
    EXPECT_EQ(onD->canonicalPath("C:..\\FIDO\\X"), onD->canonicalPath("C:\\FIDO\\X"));
    EXPECT_NE(onD->canonicalPath("C:FIDO\\X"), inPoint);
    // The leading backslash starts from D:'s root, so this is D:\FIDO\X, one level above the
    // point's own FIDO.
    EXPECT_NE(onD->canonicalPath("\\FIDO\\X"), inPoint);

    // E: is the point itself, so its root and the current directory coincide, and D: stops being
    // the current drive.
    drives.set('E', dir.file("pt/point"));
    const auto onE = makeHostFileSystem(dir.file("pt/point"), drives);
    EXPECT_EQ(onE->canonicalPath("\\FIDO\\X"), onE->canonicalPath("FIDO\\X"));
    EXPECT_EQ(onE->canonicalPath("E:FIDO\\X"), onE->canonicalPath("D:\\point\\FIDO\\X"));
    // With E: current, D:FIDO\X starts from D:'s root, pt, and no longer from the point.
    EXPECT_NE(onE->canonicalPath("D:FIDO\\X"), onE->canonicalPath("FIDO\\X"));
}

TEST(file_system_test, drive_map_reads_the_environment) {
    testing::host::setEnvironment("ORFZELK_DRIVE_Q", "/some/where");
    const DriveMap drives = DriveMap::fromEnvironment();
    // Reset before the checks: the map has to answer from what it read when it was built, and the
    // setting does not reach later tests.
    testing::host::setEnvironment("ORFZELK_DRIVE_Q", "");
    EXPECT_EQ(drives.directoryOf('Q'), "/some/where");
    EXPECT_EQ(drives.directoryOf('q'), "/some/where");
    EXPECT_EQ(drives.directoryOf('R'), std::nullopt);
}

TEST(file_system_test, missing_is_kept_apart_from_failure) {
    TempDir dir;
    dir.makeDirectory("adir");
    const auto files = filesIn(dir);
    std::string bytes;
    EXPECT_TRUE(files->readFile("none.cfg", bytes).missing());
    EXPECT_TRUE(files->readFile("C:\\none\\none.cfg", bytes).missing());
    // A directory is there but cannot be read as a file, so the result is failed with a reason and
    // not missing.
    const FileResult directory = files->readFile("adir", bytes);
    EXPECT_EQ(directory.status, FileResult::Status::failed);
    EXPECT_FALSE(directory.reason.empty());
    EXPECT_FALSE(files->exists("adir"));
    EXPECT_FALSE(files->replaceFileIfUnchanged("adir", "x", "").ok());
    std::unique_ptr<ByteReader> reader;
    EXPECT_TRUE(files->openReader("none.cfg", reader).missing());
}

TEST(file_system_test, reads_large_files_in_blocks) {
    TempDir dir;
    // 75 blocks of 4096 bytes and 7 bytes over, so the end of the file does not fall on a block
    // boundary.
    std::string big(300 * 1024 + 7, 'x');
    big[123457] = '\x01';
    big[200000] = '\x1a';  // no end-of-file byte, no CR LF translation
    big.replace(1000, 3, "\r\n\n");
    dir.write("big.sqd", big);
    const auto files = filesIn(dir);
    std::unique_ptr<ByteReader> reader;
    ASSERT_TRUE(files->openReader("BIG.SQD", reader).ok());
    std::string back;
    char block[4096];
    // A count of 0 ends the loop but does not say why reading stopped, hence the look at error()
    // afterwards.
    while (const std::size_t n = reader->read(block, sizeof block))
        back.append(block, n);
    EXPECT_TRUE(reader->error().empty());
    EXPECT_EQ(back, big);
    ASSERT_TRUE(files->replaceFileLike("copy.sqd", big, "big.sqd").ok());
    EXPECT_EQ(dir.read("copy.sqd"), big);
}

TEST(file_system_test, a_file_is_read_no_further_than_a_bound_past_its_size_at_open) {
    TempDir dir;
    const auto files = filesIn(dir);
    const std::string start = "start\n";
    for (const std::uint64_t grown : {kReadPastOpenSize, kReadPastOpenSize + 1}) {
        dir.write("growing.cfg", start);
        std::unique_ptr<ByteReader> reader;
        // The bound counts from the size at this moment, 6 bytes, so the open has to come before
        // the append.
        ASSERT_TRUE(files->openReader("growing.cfg", reader).ok());
        // Another program goes on writing after the open.
        testing::appendToFile(dir.file("growing.cfg"),
                              std::string(static_cast<std::size_t>(grown), 'x'));
        std::string bytes;
        const FileResult read = readRemaining(*reader, bytes);
        if (grown == kReadPastOpenSize) {
            EXPECT_TRUE(read.ok()) << read.reason;
            EXPECT_EQ(bytes.size(), start.size() + grown);
        } else {
            EXPECT_EQ(read.reason, "the file grew while it was read");
            // Bytes read before the refusal may stay in the output, but never more than the bound
            // allows.
            EXPECT_LE(bytes.size(), start.size() + kReadPastOpenSize);
        }
    }
}

TEST(file_system_test, read_only_file_is_refused_and_left_alone) {
    TempDir dir;
    dir.write("squish.cfg", "old");
    dir.setMode("squish.cfg", 0444);
    const auto files = filesIn(dir);
    EXPECT_FALSE(files->isWritable("squish.cfg"));
    // The expected content is right, so only the file's mode can cause the refusal.
    const FileResult result = files->replaceFileIfUnchanged("squish.cfg", "new", "old");
    EXPECT_EQ(result.status, FileResult::Status::failed);
    EXPECT_EQ(result.reason, "the file is read-only");
    EXPECT_EQ(dir.read("squish.cfg"), "old");
    EXPECT_TRUE(dir.holdsOnly({"squish.cfg"}));
    dir.setMode("squish.cfg", 0644);
    EXPECT_TRUE(files->isWritable("squish.cfg"));
}

// The fake resolves as the host does, so a test over it finds what a run on disk would.
TEST(file_system_test, the_memory_fake_folds_names_and_records_each_call) {
    testing::MemoryFileSystem files;
    files.put("Squish.Cfg", "old");
    files.put("C:\\FIDO\\Msg\\BAD.SQD", "bad");
    EXPECT_TRUE(files.exists("squish.cfg"));
    EXPECT_TRUE(files.exists("c:\\fido\\MSG\\bad.sqd"));
    EXPECT_FALSE(files.exists("C:\\FIDO"));
    ASSERT_TRUE(files.replaceFileIfUnchanged("SQUISH.cfg", "new", "old").ok());
    ASSERT_TRUE(files.replaceFileLike("squish.bak", "new", "squish.cfg").ok());
    // The content has to be what the model file holds now. squish.cfg holds "new" by this time, so
    // a copy said to be "old" is answered with changed and squish.bak stays as it was.
    EXPECT_TRUE(files.replaceFileLike("squish.bak", "old", "squish.cfg").changed());
    EXPECT_TRUE(files.replaceFileIfUnchanged("squish.cfg", "newer", "old").changed());
    std::string bytes;
    ASSERT_TRUE(files.readFile("squish.CFG", bytes).ok());
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(*files.get("Squish.Cfg"), "new");
    // Refused attempts are recorded too, each in the caller's spelling: four calls, of which the
    // last two changed nothing.
    EXPECT_EQ(files.replaced,
              (std::vector<std::string>{"SQUISH.cfg", "squish.bak", "squish.bak", "squish.cfg"}));
    EXPECT_EQ(*files.get("squish.bak"), "new");
    EXPECT_EQ(files.read, std::vector<std::string>{"squish.CFG"});
    files.setReadOnly("squish.cfg");
    EXPECT_EQ(files.replaceFileIfUnchanged("squish.cfg", "x", "new").reason,
              "the file is read-only");
}

}  // namespace
}  // namespace orfzelk
