#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"

namespace orfzelk {

// One file that a dry run replaced: its bytes before the run and the content the run left it.
struct DryRunChange {
    std::string name;   // as the run spelled it the first time it replaced the file
    std::string place;  // where that name lies, as the real file system resolves it
    bool existed = false;
    std::string before;  // empty when the file did not exist
    std::string after;
};

// A run that shows what it would change and writes nothing. Reads go to the real file system
// until a file is replaced; from then on the file is its new content, held in memory, so that
// whatever the run reads later is what a real run would read. Nothing reaches the disk: no
// temporary, no backup, no work copy, and no clean-up of leftover temporaries. A name is the file
// replaced when it lies where that file lies, as the real file system resolves names, or when it
// is spelled alike but for the case of ASCII letters (a file the run made).
//
// A replace that the real run would refuse for a reason visible without writing is refused with
// the same wording: a read-only file, a link to a file of another owner, a control file changed
// since it was read, a missing model file. A failure only the write itself would meet (a full
// disk, a read-only directory) is not foreseen.
//
// The run lock: when the lock file exists, the real lock is taken, so that a dry run neither
// shows a picture half made by a real run nor lets one start while it reads; the file is left
// as it is, without this process's id. When it does not exist, no lock is taken and no file is
// made.
class DryRunFileSystem final : public FileSystem {
  public:
    explicit DryRunFileSystem(FileSystem& real);

    bool exists(std::string_view name) override;
    bool isWritable(std::string_view name) override;
    bool isSpecialFile(std::string_view name) override;
    bool isDirectory(std::string_view name) override;
    std::vector<std::string> entryNames(std::string_view directory) override;
    char currentDrive() override;
    FileResult readFile(std::string_view name, std::string& bytes) override;
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
    // Where a name lies does not change with what the run wrote: the real file system tells.
    std::string canonicalPath(std::string_view name) override { return real_.canonicalPath(name); }
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override;
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override;
    FileResult checkLinks(std::string_view name) override;
    void removeLeftoverTemporaries(std::string_view name) override;
    RunLockAttempt lockRun(std::string_view name, LockFileWrites writes) override;

    // Every file replaced so far, in the order first replaced.
    const std::vector<DryRunChange>& changes() const { return changes_; }

  private:
    DryRunChange* changeOf(std::string_view name);
    FileResult mayReplace(std::string_view name, bool followLinks);
    FileResult record(std::string_view name, std::string_view bytes);

    FileSystem& real_;
    std::vector<DryRunChange> changes_;
};

// The changes of the named control files, each as a unified diff whose headers name the file as
// given here, in the order the run first replaced them. Other files (backups, the work copy) and
// files that ended as they began give nothing.
std::string dryRunDiffs(const std::vector<DryRunChange>& changes,
                        std::span<const std::string_view> controlNames);

}  // namespace orfzelk
