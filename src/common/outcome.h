#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orfzelk {

// The exit code that asks the calling batch file to run the tosser again.
inline constexpr int kExitTossAgain = 1;
inline constexpr int kExitDone = 0;

// One control file that a tool replaced, and the areas that it gained, lost or had changed
// (none for a regenerated maintenance region).
struct FileChange {
    std::string_view file;
    std::vector<std::string> areas;

    bool operator==(const FileChange&) const = default;
};

// What a tool did, for start-up to end the run with: the exit code, whether a step failed (its
// message has been shown, and the tool stopped there), and the files changed in order. When a
// failure stopped a set of files that change together, `leftBehind` names, in order, the file
// that failed and those after it that the set did not reach.
struct Outcome {
    int exitCode = kExitDone;
    bool failed = false;
    std::vector<FileChange> changes;
    std::vector<std::string_view> leftBehind;

    bool changed(std::string_view file) const {
        for (const FileChange& change : changes) {
            if (change.file == file)
                return true;
        }
        return false;
    }
};

}  // namespace orfzelk
