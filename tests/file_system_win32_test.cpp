// The Windows file system on a temporary directory: drives, attributes, files held open by
// other programs, failing steps of the replace, the run lock.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "common/control_file.h"
#include "common/file_system_win32.h"
#include "common/run_lock.h"
#include "support/in_process.h"
#include "support/shown_steps.h"
#include "support/text_assertions.h"

namespace orfzelk {
namespace {

using testing::InProcess;
using testing::TempDir;

// C: is mapped to cdrive below the temporary directory, which is also the current one. Through
// calls a test puts its own function in the place of a write, flush or move; by default the real
// ones run.
Win32FileSystem filesIn(const TempDir& dir, Win32Calls calls = Win32Calls::real()) {
    DriveMap drives;
    drives.set('C', dir.path() + "\\cdrive");
    return Win32FileSystem(dir.path(), drives, calls);
}

// Counts direct entries only, a subdirectory as one. The tests use it to see whether a replace
// left a temporary file beside its target.
std::size_t entriesIn(const TempDir& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++count;
    return count;
}

// A file that another program holds open, with the sharing it allows others.
class HeldOpen {
  public:
    // OPEN_EXISTING fails on a missing file instead of making one, so a test checks held() before
    // it relies on the handle. A share of 0 shuts out every other open; without FILE_SHARE_DELETE
    // the file can be neither renamed nor deleted while it is held.
    HeldOpen(const std::string& path, DWORD share)
        : file_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // CreateFileA reports failure as INVALID_HANDLE_VALUE and not as null, and there is then
    // nothing to close.
    ~HeldOpen() {
        if (held())
            CloseHandle(file_);
    }
    bool held() const { return file_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE file_;
};

TEST(file_system_win32_test, drive_letters_map_through_the_environment_or_stay_native) {
    TempDir dir;
    dir.write("cdrive/FIDO/msg/BAD.SQD", "bad");
    Win32FileSystem files = filesIn(dir);
    const std::wstring mapped = widenAnsi(dir.path()) + L"\\cdrive\\FIDO\\msg\\BAD.SQD";
    EXPECT_EQ(files.hostPath("C:\\FIDO\\Msg\\Bad.Sqd"), mapped);
    EXPECT_EQ(files.hostPath("c:\\fido\\MSG\\bad.sqd"), mapped);
    // New is not on disk, so there is no spelling to take over: from there on the path keeps the
    // caller's.
    EXPECT_EQ(files.hostPath("C:\\FIDO\\New\\Bad.Sqd"),
              widenAnsi(dir.path()) + L"\\cdrive\\FIDO\\New\\Bad.Sqd");
    EXPECT_EQ(files.hostPath("squish.cfg"), widenAnsi(dir.path()) + L"\\squish.cfg");
    // An unmapped drive is the drive itself.
    Win32FileSystem native(dir.path(), DriveMap());
    EXPECT_EQ(native.hostPath("Q:\\NOWHERE\\Bad.Sqd"), L"Q:\\NOWHERE\\Bad.Sqd");
    // A name never acts as a wildcard.
    EXPECT_FALSE(files.exists("C:\\FIDO\\msg\\*.SQD"));
    // As a pattern this would match BAD.SQD, which does exist, so a lookup that let patterns
    // through would answer true.
    EXPECT_FALSE(files.exists("C:\\FIDO\\msg\\BAD.SQ?"));
}

TEST(file_system_win32_test, a_drive_directory_is_read_from_the_wide_environment) {
    TempDir dir;
    // Omega is in no ANSI code page of the west: the narrow environment would lose it.
    const std::wstring directory = widenAnsi(dir.path()) + L"\\point-\u03a9";
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
    const HANDLE file = CreateFileW((directory + L"\\Vor.Cfg").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ASSERT_EQ(_wputenv_s(L"ORFZELK_DRIVE_Q", directory.c_str()), 0);
    Win32FileSystem files(dir.path(), DriveMap::fromEnvironment());
    // fromEnvironment has already read the value, and the lookups below work from the map alone.
    // Resetting it here keeps the drive out of later tests.
    _wputenv_s(L"ORFZELK_DRIVE_Q", L"");
    // The path stays wide from the environment to the result, so the Omega survives, and the file
    // name comes back as spelled on disk.
    EXPECT_EQ(files.hostPath("Q:\\VOR.CFG"), directory + L"\\Vor.Cfg");
    EXPECT_TRUE(files.exists("q:\\vor.cfg"));
}

TEST(file_system_win32_test, replace_keeps_the_attributes_and_refuses_read_only) {
    TempDir dir;
    dir.write("squish.cfg", "old");
    const std::string path = dir.file("squish.cfg");
    // Hidden is the telling attribute: a newly made file does not have it, so finding it after the
    // replace shows that it was carried over. Windows sets the archive attribute on new files by
    // itself.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    Win32FileSystem files = filesIn(dir);
    ASSERT_TRUE(files.replaceFileIfUnchanged("SQUISH.CFG", "new", "old").ok());
    EXPECT_EQ(dir.read("squish.cfg"), "new");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(files.isWritable("squish.cfg"));
    // The expected content matches the file, so the read-only attribute is the only ground for
    // refusal.
    const FileResult refused = files.replaceFileIfUnchanged("squish.cfg", "newer", "new");
    EXPECT_EQ(refused.reason, "the file is read-only");
    EXPECT_EQ(dir.read("squish.cfg"), "new");
    EXPECT_EQ(entriesIn(dir), 1u);
    // Windows does not delete a read-only file, so the attribute has to go before the directory
    // can be removed.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(file_system_win32_test, a_file_held_open_without_sharing_stays_as_it_was) {
    InProcess run;
    run.dir.write("mail.bat", "old\r\n");
    run.dir.write("mail.bak", "previous\r\n");
    HeldOpen editor(run.dir.file("mail.bat"), 0);
    ASSERT_TRUE(editor.held());
    std::string bytes;
    EXPECT_EQ(run.files.readFile("mail.bat", bytes).reason, "another program has the file open");
    // Keeps every line and adds one, so the file would differ if the update got as far as writing.
    auto append = [](const LineList& current, LineWriter& out) {
        for (const Line& line : current)
            out.copy(line);
        out.add("added");
        return EditDecision::commit;
    };
    EXPECT_EQ(testing::updateShown(run.files, run.console, "mail.bat", "mail.bak", append),
              UpdateStatus::failed);
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't update mail.bat: it could not be read (another program has the file "
              "open); mail.bat is unchanged.\n\r");
    // The update stops at reading mail.bat, before the backup is touched, so the earlier backup
    // survives a run that changed nothing.
    EXPECT_EQ(run.dir.read("mail.bak"), "previous\r\n");
    EXPECT_EQ(entriesIn(run.dir), 2u);
}

TEST(file_system_win32_test, a_file_held_open_for_reading_only_is_not_replaced) {
    InProcess run;
    run.dir.write("msged.cfg", "old\r\n");
    // The other program lets others read, but neither write nor rename it.
    HeldOpen reader(run.dir.file("msged.cfg"), FILE_SHARE_READ);
    ASSERT_TRUE(reader.held());
    // The old content can still be read and compared, so the replace gets as far as its last step.
    // The rename needs delete sharing, which the holder does not grant.
    const FileResult replaced = run.files.replaceFileIfUnchanged("msged.cfg", "new\r\n", "old\r\n");
    EXPECT_FALSE(replaced.ok());
    // The step that failed; the host's message after it differs between Windows versions and
    // wine, so only the step is compared.
    EXPECT_TRUE(testing::holds(replaced.reason, "rename failed"));
    EXPECT_EQ(run.dir.read("msged.cfg"), "old\r\n");
    EXPECT_EQ(entriesIn(run.dir), 1u) << "no temporary file is left behind";
}

// The batch interpreter holds the batch file it runs open, letting others read and write it
// but not rename it; once it lets go within the retry, the replace goes through.
DWORD WINAPI letGoLater(LPVOID held) {
    // A quarter of the retry time: long enough for the replace to meet the held file, with three
    // quarters left for it to succeed.
    Sleep(kHeldOpenRetryMilliseconds / 4);
    // The thread owns the object from its start, and deleting it closes the handle. The test must
    // not touch the pointer once the thread runs.
    delete static_cast<HeldOpen*>(held);
    return 0;
}

TEST(file_system_win32_test, a_file_let_go_within_the_retry_is_replaced) {
    TempDir dir;
    dir.write("mail.bat", "old\r\n");
    auto* interpreter = new HeldOpen(dir.file("mail.bat"), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(interpreter->held());
    const HANDLE thread = CreateThread(nullptr, 0, letGoLater, interpreter, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    Win32FileSystem files = filesIn(dir);
    const FileResult replaced = files.replaceFileIfUnchanged("mail.bat", "new\r\n", "old\r\n");
    // Waiting before the checks makes sure that the thread has closed its handle and does not
    // outlive the test.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(replaced.ok()) << replaced.reason;
    EXPECT_EQ(dir.read("mail.bat"), "new\r\n");
    EXPECT_EQ(entriesIn(dir), 1u) << "no temporary file is left behind";
}

// Takes the place of WriteFile. The error code has to be set before returning FALSE, because the
// reason reported to the caller is made from it.
BOOL WINAPI failingWrite(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
// Writes at most two bytes a call and reports success with the true count, so the caller has to go
// on from the count and not take success as everything written. The 23 bytes of the test below
// need 12 calls: eleven of two bytes and one of a single byte.
BOOL WINAPI shortWrite(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                       LPOVERLAPPED overlapped) {
    return WriteFile(file, data, size > 2 ? 2 : size, written, overlapped);
}
BOOL WINAPI failingFlush(HANDLE) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
}
// Leaves the replace by an exception while the temporary file is open, so the cleanup has to
// happen during unwinding and not on an error return.
[[noreturn]] BOOL WINAPI throwingWrite(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    throw std::bad_alloc();
}
// Fails the last step, when the temporary file is already complete and flushed.
BOOL WINAPI failingMove(LPCWSTR, LPCWSTR, DWORD) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return FALSE;
}

TEST(file_system_win32_test, failed_replace_leaves_the_file_byte_identical) {
    const struct {
        Win32Calls calls;
        const char* step;
    } cases[] = {
        {{failingWrite, ::FlushFileBuffers, ::MoveFileExW}, "write failed: the disk is full"},
        {{::WriteFile, failingFlush, ::MoveFileExW}, "sync failed"},
        {{::WriteFile, ::FlushFileBuffers, failingMove}, "rename failed"},
    };
    // Each case breaks one step and leaves the other two real, so the failure comes after none,
    // one or two steps have succeeded. The target must be intact and the temporary file gone in
    // all three.
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("msged.cfg", "old\r\n");
        Win32FileSystem files = filesIn(dir, c.calls);
        const FileResult result =
            files.replaceFileIfUnchanged("msged.cfg", "new content\r\n", "old\r\n");
        // The step, and for the full disk the program's own words; what follows is the host's
        // message, which differs between Windows versions and wine.
        EXPECT_TRUE(result.reason.starts_with(c.step)) << result.reason;
        EXPECT_EQ(dir.read("msged.cfg"), "old\r\n");
        EXPECT_EQ(entriesIn(dir), 1u) << c.step;
    }
    {
        // A fault of the program's own in the middle of a replace.
        TempDir dir;
        dir.write("msged.cfg", "old\r\n");
        Win32FileSystem files = filesIn(dir, {throwingWrite, ::FlushFileBuffers, ::MoveFileExW});
        // The exception reaches the caller as it is and is not turned into a FileResult.
        EXPECT_THROW(files.replaceFileIfUnchanged("msged.cfg", "new", "old\r\n"), std::bad_alloc);
        EXPECT_EQ(dir.read("msged.cfg"), "old\r\n");
        EXPECT_EQ(entriesIn(dir), 1u);
    }
    TempDir dir;
    dir.write("model.cfg", "partial writes\r\nadd up\n");
    Win32FileSystem files = filesIn(dir, {shortWrite, ::FlushFileBuffers, ::MoveFileExW});
    ASSERT_TRUE(files.replaceFileLike("new.cfg", "partial writes\r\nadd up\n", "model.cfg").ok());
    EXPECT_EQ(dir.read("new.cfg"), "partial writes\r\nadd up\n");
}

// A slow disk: while the new content is flushed, a peer appends a line to the file.
std::string g_peerTarget;
// The signature is that of FlushFileBuffers and has no room for a path, so the path comes through
// g_peerTarget, which the test sets before the replace. The peer writes after the real flush and
// before the rename.
BOOL WINAPI flushWhileAPeerAppends(HANDLE file) {
    const BOOL result = FlushFileBuffers(file);
    testing::appendToFile(g_peerTarget, "peer's line\r\n");
    return result;
}

TEST(file_system_win32_test, a_line_appended_during_the_flush_is_never_lost) {
    TempDir dir;
    dir.write("squish.cfg", "old\r\n");
    g_peerTarget = dir.file("squish.cfg");
    Win32FileSystem files = filesIn(dir, {::WriteFile, flushWhileAPeerAppends, ::MoveFileExW});
    // The file still held the expected content when the replace began. Only a second comparison
    // after the flush sees the peer's line; without it the rename would put "new" over that line.
    EXPECT_TRUE(files.replaceFileIfUnchanged("squish.cfg", "new\r\n", "old\r\n").changed());
    EXPECT_EQ(dir.read("squish.cfg"), "old\r\npeer's line\r\n");
    EXPECT_EQ(entriesIn(dir), 1u) << "no temporary file is left behind";
}

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
// For SDK headers that lack the name. The flag asks for a link without the special privilege,
// where the system permits that.
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif

// GetFileAttributesA describes the link and not its target. INVALID_FILE_ATTRIBUTES has every bit
// set, so without the first test a missing path would pass for a link.
bool isLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(file_system_win32_test, a_control_file_link_stays_a_link_and_a_backup_link_is_replaced) {
    TempDir dir;
    dir.write("real/squish.cfg", "old\r\n");
    dir.write("real/secret", "not a backup\r\n");
    // One link for each rule: the control file's is followed, the backup's is replaced by a plain
    // file, and the lock file's is refused.
    for (const auto& [link, target] :
         {std::pair{"squish.cfg", "real/squish.cfg"}, std::pair{"squish.bak", "real/secret"},
          std::pair{"orfzelk.lck", "real/secret"}}) {
        if (!CreateSymbolicLinkA(dir.file(link).c_str(), dir.file(target).c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
            GTEST_SKIP() << "this host makes no symbolic link (error " << GetLastError() << ")";
        // wine 8 reports success and makes nothing
        if (!isLink(dir.file(link)))
            GTEST_SKIP() << "this host said it made a symbolic link, but there is none";
    }
    Win32FileSystem files = filesIn(dir);
    ASSERT_TRUE(files.replaceFileIfUnchanged("squish.cfg", "new\r\n", "old\r\n").ok());
    EXPECT_TRUE(isLink(dir.file("squish.cfg")));
    EXPECT_EQ(dir.read("real/squish.cfg"), "new\r\n");
    // Following this link would write the backup into real/secret, so the link itself gives way to
    // a new file.
    ASSERT_TRUE(files.replaceFileLike("squish.bak", "new\r\n", "squish.cfg").ok());
    EXPECT_FALSE(isLink(dir.file("squish.bak")));
    EXPECT_EQ(dir.read("squish.bak"), "new\r\n");
    // Taking the lock with a note writes into the file, which through this link would again be
    // real/secret.
    EXPECT_EQ(files.lockRun("orfzelk.lck", LockFileWrites::note).reason, "it is a symbolic link");
    EXPECT_EQ(dir.read("real/secret"), "not a backup\r\n");
}

TEST(file_system_win32_test, the_run_lock_is_held_until_released_and_names_its_holder) {
    TempDir dir;
    Win32FileSystem files = filesIn(dir);
    RunLockAttempt first = files.lockRun("orfzelk.lck", LockFileWrites::note);
    ASSERT_EQ(first.status, RunLockAttempt::Status::acquired) << first.reason;
    const std::string pid = std::to_string(GetCurrentProcessId());
    // The note is the process id and a newline, and it can be read while the lock is held; that is
    // how another run learns who holds it.
    EXPECT_EQ(dir.read("orfzelk.lck"), pid + "\n");
    // The other spelling leads to the same lock, and a second attempt is busy even within one
    // process. The holder comes back without the newline.
    const RunLockAttempt second = files.lockRun("ORFZELK.LCK", LockFileWrites::note);
    EXPECT_EQ(second.status, RunLockAttempt::Status::busy);
    EXPECT_EQ(second.holder, pid);
    first.lock.reset();
    EXPECT_EQ(files.lockRun("orfzelk.lck", LockFileWrites::note).status,
              RunLockAttempt::Status::acquired);
    // A directory in the lock file's place is failed and not busy, since no run holds it.
    dir.makeDirectory("sub/orfzelk.lck");
    EXPECT_EQ(files.lockRun("sub\\orfzelk.lck", LockFileWrites::note).status,
              RunLockAttempt::Status::failed);
}

TEST(file_system_win32_test, a_lock_file_that_is_another_name_of_a_file_is_never_written) {
    TempDir dir;
    dir.write("squish.cfg", "EchoArea A C:\\A\r\n");
    // Both names now lead to one file, so a process id written to the lock file would end up in
    // squish.cfg.
    ASSERT_TRUE(CreateHardLinkW(widenUtf8(dir.file("orfzelk.lck")).c_str(),
                                widenUtf8(dir.file("squish.cfg")).c_str(), nullptr));
    Win32FileSystem files = filesIn(dir);
    // The refusal does not depend on whether a note is to be written.
    for (const LockFileWrites writes : {LockFileWrites::note, LockFileWrites::none}) {
        const RunLockAttempt attempt = files.lockRun("orfzelk.lck", writes);
        EXPECT_EQ(attempt.status, RunLockAttempt::Status::failed);
        EXPECT_EQ(attempt.reason, "the file has another name (a hard link)");
    }
    EXPECT_EQ(dir.read("squish.cfg"), "EchoArea A C:\\A\r\n");
}

TEST(file_system_win32_test, a_device_is_never_read) {
    // NUL names the null device in every directory, and reads as empty if read at all.
    TempDir dir;
    Win32FileSystem files = filesIn(dir);
    std::string bytes;
    // An outright failure, so that a device cannot be taken for an empty control file.
    EXPECT_EQ(files.readFile("NUL", bytes).reason, "it is not a regular file");
    std::unique_ptr<ByteReader> reader;
    EXPECT_EQ(files.openReader("nul", reader).reason, "it is not a regular file");
    EXPECT_TRUE(files.isSpecialFile("NUL"));
    dir.write("squish.cfg", "x");
    EXPECT_FALSE(files.isSpecialFile("squish.cfg"));
}

TEST(file_system_win32_test, leftover_temporaries_go_and_nothing_else) {
    TempDir dir;
    dir.write("squish.cfg", "a\r\n");
    // These are to go: a dot, the file's name in either case, .orfzelk- and six letters or digits.
    for (const char* name : {".squish.cfg.orfzelk-Ab3dE9", ".SQUISH.CFG.orfzelk-zzzzzz"})
        dir.write(name, "stale");
    // Near misses that must stay: five characters after the dash, a name without the orfzelk part,
    // and an ordinary backup.
    for (const char* name : {".squish.cfg.orfzelk-12345", ".squish.cfg.a1B2c3", "squish.cfg.bak"})
        dir.write(name, "someone's");
    Win32FileSystem files = filesIn(dir);
    files.removeLeftoverTemporaries("squish.cfg");
    EXPECT_FALSE(dir.exists(".squish.cfg.orfzelk-Ab3dE9"));
    EXPECT_FALSE(dir.exists(".SQUISH.CFG.orfzelk-zzzzzz"));
    // Six files were written and two removed, which leaves squish.cfg and the three near misses.
    EXPECT_EQ(entriesIn(dir), 4u);
    EXPECT_EQ(dir.read("squish.cfg"), "a\r\n");
}

}  // namespace
}  // namespace orfzelk
