#pragma once

// What every fuzz target shares: files held in memory, and the check that fails a run loudly.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/lines.h"
#include "common/run_lock.h"
#include "common/scripted_console.h"
#include "common/text.h"

namespace orfzelk::fuzz {

// A broken property: the input that shows it is what libFuzzer keeps.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

// Files by name, ASCII case ignored as the real file system does; readers hand out at most
// `readSize` bytes a read.
class MemoryFiles final : public FileSystem {
  public:
    explicit MemoryFiles(std::size_t readSize = std::size_t{1} << 20) : readSize_(readSize) {}

    void put(std::string_view name, std::string bytes) {
        files_[upperAscii(name)] = std::move(bytes);
    }
    const std::string* get(std::string_view name) const {
        const auto found = files_.find(upperAscii(name));
        return found == files_.end() ? nullptr : &found->second;
    }

    bool exists(std::string_view name) override { return get(name) != nullptr; }
    bool isWritable(std::string_view name) override { return exists(name); }
    FileResult readFile(std::string_view name, std::string& bytes) override {
        const std::string* file = get(name);
        if (!file)
            return FileResult::notFound();
        bytes = *file;
        return FileResult::success();
    }
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        const std::string* file = get(name);
        if (!file)
            return FileResult::notFound();
        reader = std::make_unique<Reader>(*file, readSize_);
        return FileResult::success();
    }
    FileResult replaceFile(std::string_view name, std::string_view bytes) override {
        put(name, std::string(bytes));
        return FileResult::success();
    }
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view) override {
        return replaceFile(name, bytes);
    }
    // One run at a time is all there is in memory: the lock is always free.
    RunLockAttempt lockRun(std::string_view) override {
        RunLockAttempt attempt;
        attempt.status = RunLockAttempt::Status::acquired;
        attempt.lock = std::make_unique<RunLock>();
        return attempt;
    }
    void removeLeftoverTemporaries(std::string_view) override {}

  private:
    class Reader final : public ByteReader {
      public:
        Reader(const std::string& bytes, std::size_t readSize)
            : bytes_(bytes), readSize_(readSize) {}
        std::size_t read(char* buffer, std::size_t size) override {
            if (position_ >= bytes_.size())
                return 0;
            const std::size_t n = std::min({size, readSize_, bytes_.size() - position_});
            std::memcpy(buffer, bytes_.data() + position_, n);
            position_ += n;
            return n;
        }
        bool seek(std::uint64_t offset) override {
            position_ = offset;
            return true;
        }
        std::uint64_t size() const override { return bytes_.size(); }
        const std::string& error() const override { return error_; }

      private:
        const std::string& bytes_;
        std::size_t readSize_;
        std::uint64_t position_ = 0;
        std::string error_;
    };

    std::map<std::string, std::string> files_;
    std::size_t readSize_;
};

// The lines of a DOS text, without their line ends: those before its first Ctrl-Z.
inline std::vector<std::string> textLinesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const Line& line : LineList(splitDosText(bytes).text))
        lines.emplace_back(line.text);
    return lines;
}

// The lines of some bytes, without their line ends.
inline std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const Line& line : LineList(bytes))
        lines.emplace_back(line.text);
    return lines;
}

}  // namespace orfzelk::fuzz
