#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dos_path.h"
#include "common/run_lock.h"

namespace orfzelk {

// The outcome of a file operation. "Missing" is kept apart from other failures, which carry the
// system's reason.
struct FileResult {
    enum class Status { ok, missing, failed, changed };
    Status status = Status::ok;
    std::string reason;

    bool ok() const { return status == Status::ok; }
    bool missing() const { return status == Status::missing; }
    bool changed() const { return status == Status::changed; }
    static FileResult success() { return {}; }
    static FileResult notFound() { return {Status::missing, "No such file or directory"}; }
    static FileResult failure(std::string why) { return {Status::failed, std::move(why)}; }
    // A fifo, a device or a socket where a file was to be read: it is never read.
    static FileResult notRegular() { return {Status::failed, "it is not a regular file"}; }
    // The file no longer held the bytes it was expected to hold; it was left as it was.
    static FileResult changedMeanwhile() {
        return {Status::changed, "the file changed while the program was working"};
    }
};

// Reading in blocks, for files too large to hold in memory: sequential, with a jump now and then.
class ByteReader {
  public:
    virtual ~ByteReader() = default;
    // Up to `size` bytes; 0 at the end of the file or on a read error (then error() tells why).
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // The next read starts `offset` bytes into the file; false on failure (error() tells why).
    virtual bool seek(std::uint64_t offset) = 0;
    // The size of the file when it was opened.
    virtual std::uint64_t size() const = 0;
    virtual const std::string& error() const = 0;
    // The bytes [offset, offset + size) of the file as it is mapped into memory, without a copy;
    // empty where the host does not map files or the range lies outside the file as opened (then
    // read() serves). A view is valid until the next view or the reader's end, and only one is
    // live at a time, so memory stays at one window. A failure found through a view (the file
    // was cut short while mapped) shows in error(); the view then reads as zeros.
    virtual std::string_view view(std::uint64_t offset, std::size_t size) {
        static_cast<void>(offset);
        static_cast<void>(size);
        return {};
    }
};

// Bytes held in memory, read as a file is; each read hands out at most `piece` bytes.
class MemoryByteReader final : public ByteReader {
  public:
    explicit MemoryByteReader(std::string bytes, std::size_t piece = static_cast<std::size_t>(-1))
        : bytes_(std::move(bytes)), piece_(piece) {}

    std::size_t read(char* buffer, std::size_t size) override;
    bool seek(std::uint64_t offset) override;
    std::uint64_t size() const override { return bytes_.size(); }
    const std::string& error() const override { return error_; }

  private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t position_ = 0;
    std::string error_;  // never set: memory does not fail
};

// Reads everything the reader has left into `bytes`, block by block; a read error fails with its
// reason.
FileResult readRemaining(ByteReader& reader, std::string& bytes);

// The file system as the tools see it. Names are given as the program spells them: a plain file
// name in the current directory ("squish.cfg") or a DOS path ("C:\FIDO\Msg\Bad.Sqd"). Every
// component is matched without regard to the case of ASCII letters: an existing file whose name
// matches ignoring case is the one read or replaced; a new file gets the spelling given.

// Where a name leads on this host, for a message about it: the host path it resolves to, and
// the drive letter it names (0 for none) with the directory that ORFZELK_DRIVE_<letter> maps it
// to, or nothing when that variable is not set.
struct HostPlace {
    std::string path;
    char drive = 0;
    std::optional<std::string> mappedTo;
};

// What a tool that only reads needs.
class FileReader {
  public:
    virtual ~FileReader() = default;

    // An existing file that is not a directory. A symbolic link is followed only to a file of
    // the link's own owner; a link to a file of another owner counts as existing, but nothing is
    // told of that file: readFile and openReader refuse it, and it is neither writable nor
    // special.
    virtual bool exists(std::string_view name) = 0;
    // An existing file that may be written: neither the permissions nor a read-only attribute
    // (no write bit at all) forbid it.
    virtual bool isWritable(std::string_view name) = 0;
    // An existing file that is no regular file: a fifo, a device or a socket. No read of such a
    // file is made: readFile and openReader refuse it, for its reads may wait or never end.
    virtual bool isSpecialFile(std::string_view name) = 0;
    // An existing directory, such as the one a message base lies in.
    virtual bool isDirectory(std::string_view name) = 0;
    // The names in a directory as the host spells them, of files, directories and links alike:
    // one look for many names. Empty for a directory that does not exist or cannot be read.
    virtual std::vector<std::string> entryNames(std::string_view directory) = 0;
    // The drive that a path from the root without a drive letter ("\FIDO") lies on.
    virtual char currentDrive() = 0;
    virtual FileResult readFile(std::string_view name, std::string& bytes) = 0;
    virtual FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) = 0;
    // The place a DOS path names on the host, in one spelling for all the ways of writing it, so
    // that two paths name the same place exactly when they give the same text: "/" and "\" both
    // separate; "." and ".." are taken as DOS takes them; a path without a drive starts from the
    // current directory, and so does one with a drive but no root ("C:FIDO") when the current
    // directory is on that drive (else it starts from the drive's root); a rooted path without a
    // drive starts from the current drive's root. The current drive is the mapped drive that
    // holds the current directory, else the host's own drive of it, else C. Each existing
    // directory is spelled as the host holds it (on POSIX its links followed, on Windows the
    // long name of a short one); ASCII letters are folded. Nothing needs to exist.
    virtual std::string canonicalPath(std::string_view name) = 0;
    // Where `name` leads on this host (see HostPlace); nothing needs to exist.
    virtual HostPlace placeOf(std::string_view name) = 0;
};

// What a tool that changes files needs. No file is ever written in place.
class FileWriter {
  public:
    virtual ~FileWriter() = default;

    // Gives the file the new content atomically, but only when it still holds `expected` once
    // the new content is on the disk, checked right before the rename; otherwise the result is
    // changed() and the file is left as it is. A reader sees the old content or the new, never a
    // mix, and on any failure the old file stays byte-identical. Permission bits are kept; a
    // symbolic link stays a link and its target gets the content, but only a target of the
    // link's own owner (checkLinks). A read-only file or directory is refused. When the program
    // runs with the right to do so, the file keeps its owner and group too.
    virtual FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                              std::string_view expected) = 0;
    // Replaces the file as above, whatever it held (it need not exist), but the file takes its
    // permission bits (and, where the program may set them, its owner and group) from the existing
    // file `like`, whatever it had before. A backup is written this way, so it is never more open
    // than its control file. A link of that name is never followed: it is replaced by the file.
    // `like` is followed as the replace above follows a link, and must hold `bytes` right then, or
    // the result is changed() and nothing is written: a backup is a copy of the very file that was
    // checked.
    virtual FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                                       std::string_view like) = 0;
    // Makes the file `name`, which does not exist, with the content, as a replace does: through a
    // temporary file beside it, synced, renamed into place. A file of that name found there by
    // then (a link too) is left as it is, and the result is changed().
    virtual FileResult createFile(std::string_view name, std::string_view bytes) = 0;
    // Whether a replace of `name` may follow its links: each to a file of the link's own owner.
    virtual FileResult checkLinks(std::string_view name) = 0;
    // Removes the temporary files that an earlier run, ended before its replace of `name` was
    // done, left next to that file (and next to its final target, for a link). Only files of the
    // program's own temporary-name pattern are touched. Call it only under the run lock.
    virtual void removeLeftoverTemporaries(std::string_view name) = 0;
    // Adds `bytes` at the end of the file, which is made when missing. A link of that name is
    // never followed (the append is refused), nor is anything but a plain file written. Call it
    // only under the run lock: the bytes land whole, after what the file held.
    virtual FileResult appendFile(std::string_view name, std::string_view bytes) = 0;
};

// The run lock of the point.
class RunLocker {
  public:
    virtual ~RunLocker() = default;

    // An exclusive lock on the file `name` (see tryRunLock).
    virtual RunLockAttempt lockRun(std::string_view name, LockFileWrites writes) = 0;
};

// All three, for a run that does everything.
class FileSystem : public FileReader, public FileWriter, public RunLocker {};

// The file system of the host the program runs on (file_system_posix.cpp, file_system_win32.cpp).
// Plain names resolve in `currentDirectory`, drive letters through `drives`.
std::unique_ptr<FileSystem> makeHostFileSystem(const std::string& currentDirectory = ".",
                                               DriveMap drives = DriveMap::fromEnvironment());

}  // namespace orfzelk
