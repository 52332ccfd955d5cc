#pragma once

#include <memory>
#include <string>

namespace orfzelk {

// An exclusive lock that the operating system holds on one file for this process until the
// object is destroyed. The system drops it however the process ends, so a killed run leaves no
// stale lock behind.
class RunLock {
  public:
    virtual ~RunLock() = default;
};

struct RunLockAttempt {
    enum class Status { acquired, busy, failed };
    Status status = Status::failed;
    std::unique_ptr<RunLock> lock;  // acquired: held while it lives
    std::string holder;             // busy: the process id the holder wrote, when known
    std::string reason;             // failed: the system's reason
};

// Takes the lock on the file at `hostPath` without waiting. The file is created when missing
// and is never removed. Once held, the file holds the id of this process in decimal followed
// by a line end, for a later run that finds the lock busy to name its holder.
RunLockAttempt tryRunLock(const std::string& hostPath);

}  // namespace orfzelk
