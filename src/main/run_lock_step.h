#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/run_lock.h"

namespace orfzelk {

// What taking the point's run lock came to: the lock, or why there is none (another run holds
// it, it could not be taken, or a point file may not be read: a fifo or a device, or a link to a
// file of another owner).
struct RunLockTaken {
    enum class Refusal { none, busy, failed, unreadable };
    std::unique_ptr<RunLock> lock;
    Refusal refusal = Refusal::none;
    std::string holder;     // busy: the process that holds it, when known
    std::string reason;     // failed, unreadable: why
    std::string_view file;  // unreadable: which
};

// One writer at a time per point: the lock is taken before anything is read that a later write
// depends on, and held until the run ends. Under it, nothing else of this program is replacing
// a file, so the temporary copies found beside the control files are those of a killed run.
RunLockTaken takeRunLock(FileSystem& files);

// Why the run goes no further, one line without its line end.
std::string runLockRefusalLine(const RunLockTaken& taken);

}  // namespace orfzelk
