#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orfzelk {

// An exclusive lock that the operating system holds on one file for this process until the
// object is destroyed. The system drops it however the process ends, so a killed run leaves no
// stale lock behind.
class RunLock {
  public:
    virtual ~RunLock() = default;
};

// A lock held through an open file of the host: released with the file, when this ends.
class HostRunLock final : public RunLock {
  public:
    using Release = void (*)(std::intptr_t file);
    HostRunLock(std::intptr_t file, Release release) : file_(file), release_(release) {}
    ~HostRunLock() override { release_(file_); }
    HostRunLock(const HostRunLock&) = delete;
    HostRunLock& operator=(const HostRunLock&) = delete;

  private:
    std::intptr_t file_;
    Release release_;
};

struct RunLockAttempt {
    enum class Status { acquired, busy, failed };
    Status status = Status::failed;
    std::unique_ptr<RunLock> lock;  // acquired: held while it lives
    std::string holder;             // busy: the process id the holder wrote, when known
    std::string reason;             // failed: the system's reason

    static RunLockAttempt held(std::unique_ptr<RunLock> lock);
    static RunLockAttempt busyWith(std::string holder);
    static RunLockAttempt failure(std::string reason);
};

// The holder a lock file names: the digits it starts with.
std::string holderIn(std::string_view head);
// What the holder of the lock writes into its file.
std::string ownIdLine(unsigned long processId);

// What taking the lock does to its file.
enum class LockFileWrites {
    note,  // made when missing; once the lock is held, it names this process
    none,  // only an existing file is locked, and nothing is written to it
};

// Takes the lock on the file at `hostPath` without waiting. The file is never removed. With
// `note`, it is created when missing, and once held, it holds the id of this process in decimal
// followed by a line end, for a later run that finds the lock busy to name its holder.
RunLockAttempt tryRunLock(const std::string& hostPath, LockFileWrites writes);

}  // namespace orfzelk
