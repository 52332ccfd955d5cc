#include "main/run_lock_step.h"

#include <string>
#include <utility>

#include "common/point_files.h"

namespace orfzelk {

RunLockTaken takeRunLock(FileSystem& files) {
    RunLockTaken taken;
    RunLockAttempt attempt = files.lockRun(kRunLockFile, LockFileWrites::note);
    switch (attempt.status) {
        case RunLockAttempt::Status::acquired:
            break;
        case RunLockAttempt::Status::busy:
            taken.refusal = RunLockTaken::Refusal::busy;
            taken.holder = std::move(attempt.holder);
            return taken;
        case RunLockAttempt::Status::failed:
            taken.refusal = RunLockTaken::Refusal::failed;
            taken.reason = std::move(attempt.reason);
            return taken;
    }
    // A fifo or a device in a file's place would stop a read or never end it, and a link to a
    // file of another owner is never read; found only when that file's turn comes, the files
    // before it would have been changed already.
    for (const std::string_view name : kPointFiles) {
        FileResult refused = files.checkLinks(name);
        if (refused.ok() && files.isSpecialFile(name))
            refused = FileResult::notRegular();
        if (!refused.ok()) {
            taken.refusal = RunLockTaken::Refusal::unreadable;
            taken.file = name;
            taken.reason = std::move(refused.reason);
            return taken;
        }
    }
    for (const std::string_view name : kReplacedFiles)
        files.removeLeftoverTemporaries(name);
    taken.lock = std::move(attempt.lock);
    return taken;
}

std::string runLockRefusalLine(const RunLockTaken& taken) {
    switch (taken.refusal) {
        case RunLockTaken::Refusal::none:
            break;
        case RunLockTaken::Refusal::busy: {
            const std::string who = taken.holder.empty() ? "" : " (process " + taken.holder + ")";
            return "! Another run of ORFZELK" + who +
                   " is working on this point; nothing was changed. Run the program again when it "
                   "has finished.";
        }
        case RunLockTaken::Refusal::failed:
            return "! Can't lock " + std::string(kRunLockFile) + ": " + taken.reason +
                   "; nothing was changed.";
        case RunLockTaken::Refusal::unreadable:
            return "! Can't read " + std::string(taken.file) + ": " + taken.reason +
                   "; nothing was changed.";
    }
    return {};
}

}  // namespace orfzelk
