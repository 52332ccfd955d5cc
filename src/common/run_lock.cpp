/*
 * Builds the results of a lock attempt and converts the holder's process id to and from text.
 */
#include "common/run_lock.h"

#include <utility>

namespace orfzelk {

RunLockAttempt RunLockAttempt::held(std::unique_ptr<RunLock> lock) {
    RunLockAttempt attempt;
    attempt.status = Status::acquired;
    attempt.lock = std::move(lock);
    return attempt;
}

RunLockAttempt RunLockAttempt::busyWith(std::string holder) {
    RunLockAttempt attempt;
    attempt.status = Status::busy;
    attempt.holder = std::move(holder);
    return attempt;
}

RunLockAttempt RunLockAttempt::failure(std::string reason) {
    // The status keeps its default, failed.
    RunLockAttempt attempt;
    attempt.reason = std::move(reason);
    return attempt;
}

std::string holderIn(std::string_view head) {
    std::string digits;
    for (std::size_t i = 0; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i)
        digits += head[i];
    return digits;
}

std::string ownIdLine(unsigned long processId) {
    // The line end stops holderIn: "412\n" written over "98765\n" leaves "412\n5\n", which still
    // reads as 412.
    return std::to_string(processId) + "\n";
}

}  // namespace orfzelk
