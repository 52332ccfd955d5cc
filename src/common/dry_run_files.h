#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/files.h"

namespace orfzelk {

// One file that a dry run replaced: its bytes before the run and the content the run left it.
struct DryRunChange {
    std::string name;   // as the run spelled it the first time it replaced the file
    std::string place;  // the host path that replace wrote, links followed as the replace does
    bool existed = false;
    std::string before;  // empty when the file did not exist
    std::string after;
};

class DryRunHost;

// A run that shows what it would change and writes nothing. It is the shared file system over
// the dry-run host, an overlay of the real host's primitives: names resolve and replaces run
// exactly as in a real run, but a replaced file's new content, a file made and a leftover
// temporary removed are held in memory, and from then on the overlay shows them, so that
// whatever the run reads later is what a real run would read. Nothing reaches the disk: no
// temporary, no backup, no work copy, no removal.
//
// A replace that the real run would refuse for a reason visible without writing is refused with
// the same wording: a read-only file, a link to a file of another owner, a control file changed
// since it was read, a missing model file. A failure only the write itself would meet (a full
// disk, a read-only directory) is not foreseen.
//
// The run lock: when the lock file exists, the real lock is taken, so that a dry run neither
// shows a picture half made by a real run nor lets one start while it reads; once held, the
// file names this process, as a real run's does, so that a run refused meanwhile names the dry
// run and not the run that wrote the file last. When it does not exist, no lock is taken and
// no file is made.
class DryRunFileSystem final : public SharedFileSystem {
  public:
    explicit DryRunFileSystem(SharedFileSystem& real);
    ~DryRunFileSystem() override;

    // The names on the disk, without the files a dry run would make or remove: those are
    // control files, their backups and temporaries, never what a listing is read for.
    std::vector<std::string> entryNames(std::string_view directory) override;
    FileResult replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                      std::string_view expected) override;
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override;
    FileResult createFile(std::string_view name, std::string_view bytes) override;

    // Every file replaced so far, in the order first replaced.
    const std::vector<DryRunChange>& changes() const;

  private:
    DryRunFileSystem(SharedFileSystem& real, std::unique_ptr<DryRunHost> host);

    SharedFileSystem& real_;
    DryRunHost& overlay_;
};

// The changes of the named control files, each as a unified diff whose headers name the file as
// given here, in the order the run first replaced them. Other files (backups, the work copy) and
// files that ended as they began give nothing.
std::string dryRunDiffs(const std::vector<DryRunChange>& changes,
                        std::span<const std::string_view> controlNames);

}  // namespace orfzelk
