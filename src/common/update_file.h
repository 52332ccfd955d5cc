#pragma once

// Files that other programs own and that are changed in place, never replaced: the message bases
// of the tosser and the editor. Each is opened, locked by a byte range as its owners lock it,
// read and written at given offsets and synced; nothing else here replaces or removes a file
// that exists. Host code lives in update_file_posix.cpp and update_file_win32.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_path.h"
#include "common/files.h"

namespace orfzelk {

// Bytes read at any offset.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The size of the file now.
    virtual FileResult size(std::uint64_t& bytes) = 0;
    // Up to `count` bytes from `offset` into `bytes`; fewer only where the file ends.
    virtual FileResult readAt(std::uint64_t offset, std::size_t count, std::string& bytes) = 0;
};

// Bytes held in memory, read at any offset.
class StringSource final : public ByteSource {
  public:
    explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
    FileResult size(std::uint64_t& bytes) override {
        bytes = bytes_.size();
        return FileResult::success();
    }
    FileResult readAt(std::uint64_t offset, std::size_t count, std::string& bytes) override {
        bytes.clear();
        if (offset < bytes_.size())
            bytes.assign(bytes_.substr(static_cast<std::size_t>(offset), count));
        return FileResult::success();
    }

  private:
    std::string_view bytes_;
};

// How an attempt at a byte-range lock came out.
enum class RangeLock {
    held,  // this file holds it until unlockRange or its end
    busy,  // another holds it (another program, or another open of the same file)
    failed,
};

// An existing file open for reading and writing in place.
class UpdateFile : public ByteSource {
  public:
    // Writes all of `bytes` at `offset`, growing the file where it reaches past the end.
    virtual FileResult writeAt(std::uint64_t offset, std::string_view bytes) = 0;
    // Everything written so far is on the disk when this returns.
    virtual FileResult sync() = 0;
    // An exclusive lock of the bytes [offset, offset + length) without waiting; `why` tells a
    // failure. Locks of two opens of one file exclude each other, also within one process.
    virtual RangeLock tryLockRange(std::uint64_t offset, std::uint64_t length, FileResult& why) = 0;
    virtual void unlockRange(std::uint64_t offset, std::uint64_t length) = 0;
};

// Names as the program spells them (a DOS path or a plain name), resolved ignoring case as the
// file system resolves them.
class UpdateFiles {
  public:
    virtual ~UpdateFiles() = default;
    // An existing regular file, never through a link to a file of another owner.
    virtual FileResult openExisting(std::string_view name, std::unique_ptr<UpdateFile>& file) = 0;
    // A new file made exclusively: `taken` when the name is in use already.
    virtual FileResult createNew(std::string_view name, std::unique_ptr<UpdateFile>& file,
                                 bool& taken) = 0;
    // Gives the file `from`, which this run made, the name `to` in the same directory, but only
    // while no file has that name: `taken` when one has. The name changes at once or not at all.
    virtual FileResult moveNew(std::string_view from, std::string_view to, bool& taken) = 0;
    // The names of the plain files in a directory.
    virtual FileResult listFiles(std::string_view directory, std::vector<std::string>& names) = 0;
    // Removes a file this run made and could not finish.
    virtual void removeMade(std::string_view name) = 0;
    // The directory's entries (a file made in it) are on the disk when this returns.
    virtual void syncDirectory(std::string_view directory) = 0;
};

// The files of the host the program runs on; names resolve as makeHostFileSystem resolves them.
std::unique_ptr<UpdateFiles> makeHostUpdateFiles(const std::string& currentDirectory = ".",
                                                 DriveMap drives = DriveMap::fromEnvironment());

}  // namespace orfzelk
