/*
 * Keeps file contents in one map and the log of changes in one list, both open to the test.
 * Handles from openExisting and createNew hold just a name and a reference to their owner, so
 * their reads and writes reach the shared map. Writes and syncs go through record, and moveNew
 * logs itself in the same list, so failStep counts all three kinds together.
 */
#pragma once

// UpdateFiles held in memory, for the message-base writers: names are exact, a directory is the
// part of a name before its last backslash. Every write and sync is recorded in order, so that a
// test can replay what the disk may hold after a crash at any point.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/update_file.h"

namespace orfzelk::testing {

class MemoryUpdateFiles final : public UpdateFiles {
  public:
    struct Step {
        enum class Kind { write, sync, move };  // a move: `file` takes the name `bytes`
        Kind kind = Kind::write;
        std::string file;
        std::uint64_t offset = 0;
        std::string bytes;
    };

    // The current contents by full name. A test may fill this before a run and inspect it
    // afterwards.
    std::map<std::string, std::string> files;
    std::vector<Step> steps;
    std::set<std::string> lockedElsewhere;      // files whose byte 0 another program holds
    std::set<std::string> readOnlyDirectories;  // no file is made in them
    // With 2, steps 0 and 1 take effect and the third is logged but fails; the list has then grown
    // past 2, so later steps succeed again.
    std::optional<std::size_t> failStep;        // the step (counted from 0) that fails

    FileResult openExisting(std::string_view name, std::unique_ptr<UpdateFile>& file) override {
        if (!files.count(std::string(name)))
            return FileResult::notFound();
        file = std::make_unique<File>(*this, std::string(name));
        return FileResult::success();
    }
    FileResult createNew(std::string_view name, std::unique_ptr<UpdateFile>& file,
                         bool& taken) override {
        const std::string path(name);
        // Set on both outcomes, so the caller can tell a name in use from other failures, such as
        // a read-only directory.
        taken = files.count(path) != 0;
        if (taken)
            return FileResult::failure("the file exists");
        if (readOnlyDirectories.count(directoryOf(path)))
            return FileResult::failure("the directory is read-only");
        // Indexing the map is what creates the entry, with empty contents. Creation is not a step
        // and does not shift the count for failStep.
        files[path];
        made.push_back(path);
        file = std::make_unique<File>(*this, path);
        return FileResult::success();
    }
    FileResult listFiles(std::string_view directory, std::vector<std::string>& names) override {
        names.clear();
        for (const auto& [path, bytes] : files) {
            // The extra 1 skips the backslash: for directory "C:\MAIL", the file "C:\MAIL\a.sqd"
            // is listed as "a.sqd". Files in deeper directories have a different directoryOf and
            // stay out.
            if (directoryOf(path) == directory)
                names.push_back(path.substr(directory.size() + 1));
        }
        return FileResult::success();
    }
    FileResult moveNew(std::string_view from, std::string_view to, bool& taken) override {
        const std::string source(from);
        const std::string target(to);
        taken = files.count(target) != 0;
        if (taken)
            return FileResult::failure("the file exists");
        if (!files.count(source))
            return FileResult::notFound();
        // The failing move is logged before the return, yet the map is left as it was, so source
        // keeps its bytes and target stays absent.
        if (failStep && steps.size() == *failStep) {
            steps.push_back({Step::Kind::move, source, 0, target});
            return FileResult::failure("the disk is full");
        }
        files[target] = std::move(files[source]);
        files.erase(source);
        steps.push_back({Step::Kind::move, source, 0, target});
        return FileResult::success();
    }
    // Takes the entry out of the map but leaves its name in made, and logs no step.
    void removeMade(std::string_view name) override { files.erase(std::string(name)); }
    void syncDirectory(std::string_view) override {}

    std::vector<std::string> made;  // the files created, in order

  private:
    static std::string directoryOf(const std::string& path) {
        const std::size_t slash = path.find_last_of('\\');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    }

    // Applies one write or sync and logs it. The failure check comes before any change, so a
    // failed write leaves the bytes untouched although its step is in the list.
    FileResult record(Step step) {
        if (failStep && steps.size() == *failStep) {
            steps.push_back(std::move(step));
            return FileResult::failure("the disk is full");
        }
        if (step.kind == Step::Kind::write) {
            std::string& bytes = files[step.file];
            const auto end = static_cast<std::size_t>(step.offset) + step.bytes.size();
            // A write past the end fills the gap with zero bytes: with 3 bytes stored, 2 bytes at
            // offset 5 give an end of 7, and positions 3 and 4 become zero.
            if (bytes.size() < end)
                bytes.resize(end, '\0');
            bytes.replace(static_cast<std::size_t>(step.offset), step.bytes.size(), step.bytes);
        }
        // The step is moved from here, so this has to follow the code that reads its bytes.
        steps.push_back(std::move(step));
        return FileResult::success();
    }

    // Looks its contents up by name on each call, so two handles on one name see each other's
    // writes. The owner must outlive its handles.
    class File final : public UpdateFile {
      public:
        File(MemoryUpdateFiles& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
        FileResult size(std::uint64_t& bytes) override {
            bytes = owner_.files[name_].size();
            return FileResult::success();
        }
        FileResult readAt(std::uint64_t offset, std::size_t count, std::string& bytes) override {
            return StringSource(owner_.files[name_]).readAt(offset, count, bytes);
        }
        FileResult writeAt(std::uint64_t offset, std::string_view bytes) override {
            return owner_.record({Step::Kind::write, name_, offset, std::string(bytes)});
        }
        FileResult sync() override { return owner_.record({Step::Kind::sync, name_, 0, {}}); }
        // The range is ignored: a name in lockedElsewhere is busy for whatever range is asked, and
        // other names are granted at once. No lock is remembered, so unlockRange has nothing to
        // undo.
        RangeLock tryLockRange(std::uint64_t, std::uint64_t, FileResult&) override {
            return owner_.lockedElsewhere.count(name_) ? RangeLock::busy : RangeLock::held;
        }
        void unlockRange(std::uint64_t, std::uint64_t) override {}

      private:
        MemoryUpdateFiles& owner_;
        std::string name_;
    };
};

}  // namespace orfzelk::testing
