#pragma once

// Files held in memory behind the program's own resolver and replace sequence, so that names
// fold as on a real host; it records what a run read, opened and replaced, and which files its
// writes and removals reached in the end. Header-only: the fuzz
// targets use it too.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_system.h"

namespace orfzelk::testing {

class MemoryFileSystem;

namespace memory {

// What a reader hands out: at most `readSize` bytes a read, and after `failAfter` bytes a read
// error.
struct ReadShape {
    // 1 MiB by default; a small value makes callers meet short reads.
    std::size_t readSize = std::size_t{1} << 20;
    // The largest size_t, which no real file reaches, stands for no failure.
    std::size_t failAfter = static_cast<std::size_t>(-1);
};

// Owns a copy of the bytes, so replacing the file during a read does not change what this reader
// returns. The shape and the counter belong to the Host: a changed shape applies to open readers
// too, and the Host must outlive them.
class Reader final : public ByteReader {
  public:
    Reader(std::string bytes, const ReadShape& shape, std::size_t& bytesRead)
        : bytes_(std::move(bytes)), shape_(shape), bytesRead_(bytesRead) {}
    std::size_t read(char* buffer, std::size_t size) override {
        // Checked before the end of the file: with failAfter 5, a file of 5 bytes gives its bytes
        // and then an error, while one of 3 bytes ends normally, with 0 and an empty error text.
        if (position_ >= shape_.failAfter) {
            error_ = "Input/output error";
            return 0;
        }
        const std::size_t limit = std::min(bytes_.size(), shape_.failAfter);
        // With 10 bytes, readSize 4 and failAfter 6, large reads return 4, then 2, then fail. The
        // inner min keeps the unsigned subtraction from wrapping after a seek beyond the limit:
        // position 12 with limit 10 leaves 0.
        const std::size_t n =
            std::min({size, shape_.readSize, limit - std::min<std::size_t>(position_, limit)});
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        // A total over all readers of the Host; bytes read twice count twice.
        bytesRead_ += n;
        return n;
    }
    // Takes any offset, even beyond the end; the next read then returns 0.
    bool seek(std::uint64_t offset) override {
        position_ = static_cast<std::size_t>(offset);
        return true;
    }
    // The full size even when failAfter is lower, so the failure shows only on reading.
    std::uint64_t size() const override { return bytes_.size(); }
    const std::string& error() const override { return error_; }

  private:
    std::string bytes_;
    const ReadShape& shape_;
    std::size_t& bytesRead_;
    std::size_t position_ = 0;
    std::string error_;
};

// One host whose files are a map of paths, "/" between components.
class Host final : public HostFiles {
  public:
    std::map<std::string, std::string> files;
    std::set<std::string> readOnly;
    ReadShape shape;
    std::size_t bytesRead = 0;
    std::map<std::string, std::size_t> opens;  // each path's opens for reading
    // The paths whose bytes a completed write put in place, and the paths removed, in order.
    std::vector<std::string> written;
    std::vector<std::string> removed;

    char separator() const override { return '/'; }
    std::string driveRoot(char drive) const override { return std::string("/") + drive + ":"; }
    std::string hostName(std::string_view name) const override { return std::string(name); }
    bool hasExactEntry(const std::string& path) override {
        return files.count(path) != 0 || isDirectory(path);
    }
    std::vector<std::string> entries(const std::string& directory, bool plainOnly) override {
        std::set<std::string> names;
        const std::string prefix = directory + "/";
        for (const auto& [path, bytes] : files) {
            if (path.compare(0, prefix.size(), prefix) != 0)
                continue;
            const std::string rest = path.substr(prefix.size());
            const std::size_t slash = rest.find('/');
            if (slash == std::string::npos || !plainOnly)
                names.insert(rest.substr(0, slash));
        }
        return {names.begin(), names.end()};
    }
    HostEntry inspect(const std::string& path, bool) override {
        HostEntry entry;
        if (files.count(path)) {
            entry.kind = HostEntry::Kind::file;
            entry.readOnly = readOnly.count(path) != 0;
        } else if (isDirectory(path)) {
            entry.kind = HostEntry::Kind::directory;
        }
        return entry;
    }
    FileResult find(const std::string& path, bool, std::unique_ptr<HostTarget>& target) override {
        target = std::make_unique<Target>(*this, path);
        return FileResult::success();
    }
    FileResult openReader(const std::string& path, std::unique_ptr<ByteReader>& reader) override {
        ++opens[path];
        const auto found = files.find(path);
        if (found == files.end())
            return isDirectory(path) ? faultResult(FileFault::directory) : FileResult::notFound();
        reader = std::make_unique<Reader>(found->second, shape, bytesRead);
        return FileResult::success();
    }
    // One run at a time is all there is in memory: the lock is always free.
    RunLockAttempt lock(const std::string&, LockFileWrites) override {
        RunLockAttempt attempt;
        attempt.status = RunLockAttempt::Status::acquired;
        attempt.lock = std::make_unique<RunLock>();
        return attempt;
    }

  private:
    class File final : public NewFile {
      public:
        File(Host& host, std::string target) : host_(host), target_(std::move(target)) {}
        FileResult write(std::string_view bytes) override {
            bytes_.append(bytes);
            return FileResult::success();
        }
        FileResult sync() override { return FileResult::success(); }
        FileResult close() override { return FileResult::success(); }
        FileResult moveOnto() override {
            host_.written.push_back(target_);
            host_.files[target_] = std::move(bytes_);
            return FileResult::success();
        }

      private:
        Host& host_;
        std::string target_;
        std::string bytes_;
    };

    // A file of the map, by its path; there are no links to follow.
    class Target final : public HostTarget {
      public:
        Target(Host& host, std::string path)
            : host_(host), path_(std::move(path)), entry_(host.inspect(path_, false)) {}
        const std::string& path() const override { return path_; }
        const HostEntry& entry() const override { return entry_; }
        FileResult mayCreateBeside() override { return FileResult::success(); }
        FileResult openReader(std::unique_ptr<ByteReader>& reader) override {
            return host_.openReader(path_, reader);
        }
        std::unique_ptr<NewFile> createBeside(const std::string& name, const HostTarget*, bool,
                                              bool& taken, FileResult& why) override {
            taken = host_.files.count(beside(name)) != 0;
            if (taken) {
                why = FileResult::failure("the name is taken");
                return nullptr;
            }
            return std::make_unique<File>(host_, path_);
        }
        std::vector<std::string> plainFilesBeside() override {
            return host_.entries(directory(), true);
        }
        void removeBeside(const std::string& name) override {
            if (host_.files.erase(beside(name)) != 0)
                host_.removed.push_back(beside(name));
        }
        void syncDirectory() override {}
        FileResult append(std::string_view bytes) override {
            if (host_.readOnly.count(path_) != 0)
                return faultResult(FileFault::readOnlyFile);
            host_.files[path_].append(bytes);
            return FileResult::success();
        }

      private:
        std::string directory() const {
            const std::size_t slash = path_.find_last_of('/');
            return slash == std::string::npos ? "." : path_.substr(0, slash);
        }
        std::string beside(const std::string& name) const { return directory() + "/" + name; }

        Host& host_;
        std::string path_;
        HostEntry entry_;
    };

    bool isDirectory(const std::string& path) const {
        const std::string prefix = path + "/";
        // The first path not below "a/" is the first one inside a, if there is one. "a.txt" sorts
        // before "a/" and "ab" after every "a/...", so neither is taken for content of a.
        const auto next = files.lower_bound(prefix);
        return next != files.end() && next->first.compare(0, prefix.size(), prefix) == 0;
    }
};

}  // namespace memory

class MemoryFileSystem final : public SharedFileSystem {
  public:
    explicit MemoryFileSystem(std::size_t readSize = std::size_t{1} << 20)
        : SharedFileSystem(std::make_unique<memory::Host>(), ".", DriveMap()) {
        // host_ is already bound here, since member initializers run before the constructor body.
        host_.shape.readSize = readSize;
    }

    // A file as another program would leave it; the name resolves as the program's own would.
    void put(std::string_view name, std::string bytes) {
        host_.files[resolve(name)] = std::move(bytes);
    }
    const std::string* get(std::string_view name) const {
        const auto found = host_.files.find(resolve(name));
        return found == host_.files.end() ? nullptr : &found->second;
    }
    void setReadOnly(std::string_view name) { host_.readOnly.insert(resolve(name)); }
    // Takes a file away, as another program would.
    void remove(std::string_view name) { host_.files.erase(resolve(name)); }
    // Every file there is, by its name in the current directory ("dir/name" below it).
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        all.reserve(host_.files.size());
        for (const auto& [path, bytes] : host_.files)
            all.push_back(shortName(path));
        return all;
    }
    // The files that the run's completed writes put in place, and those it removed, in order,
    // by their names as above: what the run touched.
    std::vector<std::string> written() const { return shortNames(host_.written); }
    std::vector<std::string> removed() const { return shortNames(host_.removed); }
    // Reads past this many bytes of any file fail.
    void failReadsAfter(std::size_t bytes) { host_.shape.failAfter = bytes; }
    std::size_t bytesRead() const { return host_.bytesRead; }
    // How often the file was opened for reading, by any way of reading it.
    std::size_t opensOf(std::string_view name) const {
        const auto found = host_.opens.find(resolve(name));
        return found == host_.opens.end() ? 0 : found->second;
    }

    FileResult readFile(std::string_view name, std::string& bytes) override {
        read.emplace_back(name);
        return SharedFileSystem::readFile(name, bytes);
    }
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        opened.emplace_back(name);
        return SharedFileSystem::openReader(name, reader);
    }
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override {
        replaced.emplace_back(name);
        return SharedFileSystem::replaceFileIfUnchanged(name, bytes, expected);
    }
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override {
        replaced.emplace_back(name);
        return SharedFileSystem::replaceFileLike(name, bytes, like);
    }
    FileResult createFile(std::string_view name, std::string_view bytes) override {
        replaced.emplace_back(name);
        return SharedFileSystem::createFile(name, bytes);
    }

    // The names as the program spelled them, in the order of the calls.
    std::vector<std::string> read;
    std::vector<std::string> opened;
    std::vector<std::string> replaced;

  private:
    static std::string shortName(const std::string& path) {
        return path.starts_with("./") ? path.substr(2) : path;
    }
    static std::vector<std::string> shortNames(const std::vector<std::string>& paths) {
        std::vector<std::string> names;
        names.reserve(paths.size());
        for (const std::string& path : paths)
            names.push_back(shortName(path));
        return names;
    }

    // The cast holds because the constructor gives the base class a memory::Host.
    memory::Host& host_ = static_cast<memory::Host&>(host());
};

}  // namespace orfzelk::testing
