#pragma once

// The file system's sequences written once for every host: names resolved ignoring case, the
// temporary-name rule, the leftover clean-up and the atomic replace. Each host gives a few
// primitives (file_system_posix.cpp, file_system_win32.cpp). Host paths are bytes on POSIX and
// UTF-8 on Windows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/mapped_view.h"
#include "common/run_lock.h"

namespace orfzelk {

// Why a file operation failed, in the one wording of every host.
enum class FileFault {
    missing,
    directory,
    readOnlyFile,
    readOnlyDirectory,
    accessDenied,
    diskFull,
    inUse,
    foreignLink,
    link,
    hardLink,    // a file of more than one name
    notRegular,  // a fifo, a device or a socket: never read, for its reads may never end
    growing,     // read on past its size at open by more than kReadPastOpenSize
    other,       // the host's own text
};

FileResult faultResult(FileFault fault, std::string_view hostText = {});
// A failed step of a replace: "write failed: the disk is full".
FileResult stepFailed(std::string_view step, const FileResult& cause);

// The new file of one replace, open for writing beside its target. Removed when destroyed,
// unless it was moved onto that target.
class NewFile {
  public:
    virtual ~NewFile() = default;
    virtual FileResult write(std::string_view bytes) = 0;
    virtual FileResult sync() = 0;
    virtual FileResult close() = 0;
    virtual FileResult moveOnto() = 0;
};

// How far a read may run past the size a file had when it was opened: a file that another program
// is still writing is read with what it gained meanwhile, but no read goes on without end.
inline constexpr std::uint64_t kReadPastOpenSize = std::uint64_t{1} << 20;

// A host file's reader that stops, with a failure, once a file grows past its size at open by
// more than kReadPastOpenSize; everything else is the host reader's.
std::unique_ptr<ByteReader> boundedBySizeAtOpen(std::unique_ptr<ByteReader> reader);

// What every host's reader shares: a file cut short beneath a view reads and seeks no further.
class MappedFileReader : public ByteReader {
  public:
    // `file` is the descriptor (POSIX) or handle (Windows) that MappedView maps.
    MappedFileReader(std::intptr_t file, std::uint64_t size) : file_(file), size_(size) {}
    ~MappedFileReader() override;
    std::size_t read(char* buffer, std::size_t size) final;
    bool seek(std::uint64_t offset) final;
    std::uint64_t size() const override { return size_; }
    const std::string& error() const override;
    std::string_view view(std::uint64_t offset, std::size_t size) override;

  protected:
    // The host reads and seeks, and calls releaseViews() before it closes the file.
    virtual std::size_t readHost(char* buffer, std::size_t size) = 0;
    virtual bool seekHost(std::uint64_t offset) = 0;
    void fail(std::string reason) { error_ = std::move(reason); }
    void releaseViews();

  private:
    bool cutShort() const;

    std::intptr_t file_;
    std::uint64_t size_;
    std::string error_;
    std::unique_ptr<MappedView> mapped_;  // made at the first view
};

struct HostEntry {
    // foreignLink: a link followed to a file of another owner, whose file is not looked at (the
    // failure says so); it is there, but no read or replace goes through it.
    enum class Kind { missing, file, directory, link, foreignLink, failed };
    Kind kind = Kind::missing;
    bool readOnly = false;  // file: neither the permissions nor an attribute let this run write
    bool special = false;   // file: a fifo, a device or a socket, which is never read
    FileResult failure;     // failed: why it could not be looked at
};

// The file one replace writes, found once and held where it was found: its directory stays
// open (a descriptor on POSIX, a handle on Windows) until the replace is done, and every step
// names the file and its temporaries inside that directory, so that no link on the way is
// followed a second time.
class HostTarget {
  public:
    virtual ~HostTarget() = default;

    // The host path it was found at, for a comparison and for the clean-up of a killed run.
    virtual const std::string& path() const = 0;
    // What was there when it was found; a link of its name is not followed.
    virtual const HostEntry& entry() const = 0;
    // Whether this run may make new files beside it.
    virtual FileResult mayCreateBeside() = 0;
    // Its content now, never through a link of its name.
    virtual FileResult openReader(std::unique_ptr<ByteReader>& reader) = 0;
    // A new file named `name` beside it, never through a link, to be moved onto it; `taken` when
    // the name is in use. Its permissions (and for `copyRights` its access rights) come from
    // `model`, a target this host found, or are the process's defaults without one.
    virtual std::unique_ptr<NewFile> createBeside(const std::string& name, const HostTarget* model,
                                                  bool copyRights, bool& taken,
                                                  FileResult& why) = 0;
    // The plain files beside it (neither links nor directories), and the removal of one.
    virtual std::vector<std::string> plainFilesBeside() = 0;
    virtual void removeBeside(const std::string& name) = 0;
    virtual void syncDirectory() = 0;
    // Adds `bytes` at its end, made when missing; never through a link of its name, and never to
    // anything but a plain file.
    virtual FileResult append(std::string_view bytes) = 0;
};

// The primitives of one host.
class HostFiles {
  public:
    virtual ~HostFiles() = default;

    virtual char separator() const = 0;
    // The directory a drive letter stands for when nothing maps it.
    virtual std::string driveRoot(char drive) const = 0;
    // A name as the program spells it, as a component of a host path.
    virtual std::string hostName(std::string_view name) const = 0;
    // Whether an entry of exactly this spelling exists, where the host tells without a listing;
    // false leaves it to the listing.
    virtual bool hasExactEntry(const std::string& path) = 0;
    // The names in `directory`; with `plainOnly`, only files that are neither links nor
    // directories.
    virtual std::vector<std::string> entries(const std::string& directory, bool plainOnly) = 0;
    // The entry at `path`; with `followLinks`, what its links lead to.
    virtual HostEntry inspect(const std::string& path, bool followLinks) = 0;
    // The file at `path`, held (HostTarget). With `followLinks`, where its content lives: the
    // path itself, or a link's final target, also when that does not exist yet. A link is
    // followed only to a file of the link's own owner.
    virtual FileResult find(const std::string& path, bool followLinks,
                            std::unique_ptr<HostTarget>& target) = 0;
    virtual FileResult openReader(const std::string& path, std::unique_ptr<ByteReader>& reader) = 0;
    // The run lock both hosts take; the in-memory fake stands in its own.
    virtual RunLockAttempt lock(const std::string& path, LockFileWrites writes);
    // The host's own spelling of the existing entry at `path`: absolute, and on POSIX its links
    // followed, on Windows each name long (a short 8.3 name gives way to the name it stands
    // for). Nothing when it does not exist or cannot be looked at. The in-memory fake's paths
    // are its spelling.
    virtual std::optional<std::string> existingSpelling(const std::string& path);
};

// The file system over one host's primitives.
class SharedFileSystem : public FileSystem {
  public:
    SharedFileSystem(std::unique_ptr<HostFiles> host, std::string currentDirectory,
                     DriveMap drives);

    bool exists(std::string_view name) override;
    bool isWritable(std::string_view name) override;
    bool isSpecialFile(std::string_view name) override;
    bool isDirectory(std::string_view name) override;
    std::vector<std::string> entryNames(std::string_view directory) override;
    char currentDrive() override;
    FileResult readFile(std::string_view name, std::string& bytes) override;
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
    std::string canonicalPath(std::string_view name) override;
    HostPlace placeOf(std::string_view name) override;
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override;
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override;
    FileResult createFile(std::string_view name, std::string_view bytes) override;
    FileResult checkLinks(std::string_view name) override;
    void removeLeftoverTemporaries(std::string_view name) override;
    FileResult appendFile(std::string_view name, std::string_view bytes) override;
    RunLockAttempt lockRun(std::string_view name, LockFileWrites writes) override;

    // The host path a name resolves to (the existing file's spelling, or the spelling given).
    std::string resolve(std::string_view name) const;

  protected:
    // The same current directory and drives as `under`, over other primitives (an overlay of
    // its host's).
    SharedFileSystem(const SharedFileSystem& under, std::unique_ptr<HostFiles> host);

    HostFiles& host() const { return *host_; }
    static HostFiles& hostOf(SharedFileSystem& files) { return *files.host_; }

  private:
    FileResult replaceAt(const std::string& path, std::string_view bytes,
                         const std::string_view* expected);
    FileResult replaceTarget(HostTarget& target, std::string_view bytes, const HostTarget* like,
                             const std::string_view* expected);
    // The host's spelling of the longest existing part of `path`, the rest as given.
    std::string spelledOnHost(const std::string& path) const;
    // The drive that holds the current directory: the mapped drive whose directory holds it
    // (the deepest, when several do; of two mapped to one directory, the first letter), else the
    // host's own drive of it, else C.
    char driveOfCurrentDirectory() const;

    std::unique_ptr<HostFiles> host_;
    std::string currentDirectory_;
    DriveMap drives_;
    mutable char currentDrive_ = 0;    // found at its first use
    mutable std::string currentRoot_;  // its mapped directory, as the host spells it
};

// The temporary-name rule: ".<name>.orfzelk-XXXXXX" beside the file, X of [0-9A-Za-z].
std::string temporaryNameOf(std::string_view base, unsigned long long seed);
bool isTemporaryOf(std::string_view entry, std::string_view base);

// A variable of the process's environment in the host's path encoding; empty when unset.
std::string hostEnvironment(const char* name);

}  // namespace orfzelk
