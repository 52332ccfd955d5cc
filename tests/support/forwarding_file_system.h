/*
 * Wraps one file system in another, so that a test can change single calls and leave the others to
 * the wrapped object. Each override hands its arguments on and returns the result as it came, with
 * no state here but the reference. A derived class replaces the calls it cares about and can still
 * reach the wrapped behaviour by calling the base version.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/files.h"

namespace orfzelk::testing {

// Passes every call on to another file system; a test overrides the calls it makes fail or
// uses to act as a peer.
class ForwardingFileSystem : public FileSystem {
  public:
    explicit ForwardingFileSystem(FileSystem& next) : next_(next) {}

    bool exists(std::string_view name) override { return next_.exists(name); }
    bool isWritable(std::string_view name) override { return next_.isWritable(name); }
    bool isSpecialFile(std::string_view name) override { return next_.isSpecialFile(name); }
    bool isDirectory(std::string_view name) override { return next_.isDirectory(name); }
    std::vector<std::string> entryNames(std::string_view directory) override {
        return next_.entryNames(directory);
    }
    char currentDrive() override { return next_.currentDrive(); }
    FileResult readFile(std::string_view name, std::string& bytes) override {
        return next_.readFile(name, bytes);
    }
    // The reader is filled in by the wrapped file system, so an override of readFile does not see
    // what is read through it.
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        return next_.openReader(name, reader);
    }
    std::string canonicalPath(std::string_view name) override { return next_.canonicalPath(name); }
    HostPlace placeOf(std::string_view name) override { return next_.placeOf(name); }
    // Calls that the wrapped object makes on itself while it works do not come back to overrides
    // in a derived class.
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
        return next_.replaceFileIfUnchanged(name, bytes, expected);
    }
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override {
        return next_.replaceFileLike(name, bytes, like);
    }
    FileResult createFile(std::string_view name, std::string_view bytes) override {
        return next_.createFile(name, bytes);
    }
    FileResult checkLinks(std::string_view name) override { return next_.checkLinks(name); }
    void removeLeftoverTemporaries(std::string_view name) override {
        next_.removeLeftoverTemporaries(name);
    }
    FileResult appendFile(std::string_view name, std::string_view bytes) override {
        return next_.appendFile(name, bytes);
    }
    RunLockAttempt lockRun(std::string_view name, LockFileWrites writes) override {
        return next_.lockRun(name, writes);
    }

  private:
    // Not owned: the wrapped file system must outlive this object.
    FileSystem& next_;
};

}  // namespace orfzelk::testing
