#include "common/dry_run_files.h"

#include <algorithm>
#include <utility>

#include "common/file_system.h"
#include "common/text.h"
#include "common/unified_diff.h"

namespace orfzelk {

DryRunFileSystem::DryRunFileSystem(FileSystem& real) : real_(real) {}

DryRunChange* DryRunFileSystem::changeOf(std::string_view name) {
    if (changes_.empty())
        return nullptr;
    const std::string place = real_.canonicalPath(name);
    const auto found = std::find_if(changes_.begin(), changes_.end(), [&](const DryRunChange& c) {
        return c.place == place || equalsIgnoreCase(c.name, name);
    });
    return found == changes_.end() ? nullptr : &*found;
}

bool DryRunFileSystem::exists(std::string_view name) {
    return changeOf(name) != nullptr || real_.exists(name);
}

bool DryRunFileSystem::isWritable(std::string_view name) {
    // A file this run made is its own to write.
    if (const DryRunChange* change = changeOf(name); change && !change->existed)
        return true;
    return real_.isWritable(name);
}

// A dry run makes no directory: they are those of the disk.
bool DryRunFileSystem::isDirectory(std::string_view name) {
    return real_.isDirectory(name);
}

// The names on the disk, without the files a dry run would make: those are control files and
// their backups, never what a listing is read for.
std::vector<std::string> DryRunFileSystem::entryNames(std::string_view directory) {
    return real_.entryNames(directory);
}

bool DryRunFileSystem::isSpecialFile(std::string_view name) {
    return changeOf(name) == nullptr && real_.isSpecialFile(name);
}

char DryRunFileSystem::currentDrive() {
    return real_.currentDrive();
}

FileResult DryRunFileSystem::readFile(std::string_view name, std::string& bytes) {
    if (const DryRunChange* change = changeOf(name)) {
        bytes = change->after;
        return FileResult::success();
    }
    return real_.readFile(name, bytes);
}

FileResult DryRunFileSystem::openReader(std::string_view name,
                                        std::unique_ptr<ByteReader>& reader) {
    if (const DryRunChange* change = changeOf(name)) {
        reader = std::make_unique<MemoryByteReader>(change->after);
        return FileResult::success();
    }
    return real_.openReader(name, reader);
}

FileResult DryRunFileSystem::checkLinks(std::string_view name) {
    if (const DryRunChange* change = changeOf(name); change && !change->existed)
        return FileResult::success();
    return real_.checkLinks(name);
}

// What the real replace would find before it writes anything.
FileResult DryRunFileSystem::mayReplace(std::string_view name, bool followLinks) {
    if (followLinks) {
        if (FileResult links = checkLinks(name); !links.ok())
            return links;
    }
    if (exists(name) && !isWritable(name))
        return faultResult(FileFault::readOnlyFile);
    return FileResult::success();
}

FileResult DryRunFileSystem::record(std::string_view name, std::string_view bytes) {
    if (DryRunChange* change = changeOf(name)) {
        change->after = std::string(bytes);
        return FileResult::success();
    }
    DryRunChange change;
    change.name = std::string(name);
    change.place = real_.canonicalPath(name);
    FileResult read = real_.readFile(name, change.before);
    change.existed = !read.missing();
    if (change.existed && !read.ok())
        return read;
    if (!change.existed)
        change.before.clear();
    change.after = std::string(bytes);
    changes_.push_back(std::move(change));
    return FileResult::success();
}

FileResult DryRunFileSystem::replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                                    std::string_view expected) {
    if (FileResult may = mayReplace(name, true); !may.ok())
        return may;
    std::string now;
    if (!readFile(name, now).ok() || now != expected)
        return FileResult::changedMeanwhile();
    return record(name, bytes);
}

FileResult DryRunFileSystem::replaceFileLike(std::string_view name, std::string_view bytes,
                                             std::string_view like) {
    if (FileResult links = checkLinks(like); !links.ok())
        return links;
    if (!exists(like))
        return FileResult::notFound();
    if (std::string now; !readFile(like, now).ok() || now != bytes)
        return FileResult::changedMeanwhile();
    // The file of this name is replaced itself, never through its link.
    if (FileResult may = mayReplace(name, false); !may.ok())
        return may;
    return record(name, bytes);
}

void DryRunFileSystem::removeLeftoverTemporaries(std::string_view) {}

RunLockAttempt DryRunFileSystem::lockRun(std::string_view name, LockFileWrites) {
    if (real_.exists(name))
        return real_.lockRun(name, LockFileWrites::none);
    RunLockAttempt attempt;
    attempt.status = RunLockAttempt::Status::acquired;
    attempt.lock = std::make_unique<RunLock>();
    return attempt;
}

std::string dryRunDiffs(const std::vector<DryRunChange>& changes,
                        std::span<const std::string_view> controlNames) {
    std::string diffs;
    for (const DryRunChange& change : changes) {
        const auto control = std::find_if(
            controlNames.begin(), controlNames.end(),
            [&](std::string_view name) { return equalsIgnoreCase(name, change.name); });
        if (control != controlNames.end())
            diffs += unifiedDiff(*control, change.before, change.after);
    }
    return diffs;
}

}  // namespace orfzelk
