#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace orfzelk::testing {

struct ProgramRun {
    std::string out;
    std::string err;
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;     // the signal that ended it, if any
    bool timedOut = false;
};

struct ProgramOptions {
    std::string directory;                   // working directory
    std::string input;                       // all of standard input, then its end
    std::map<std::string, std::string> env;  // added to a minimal environment
    std::chrono::milliseconds timeLimit{10000};
};

// Runs the built orfzelk binary with the arguments; a run over the time limit is killed, so a
// hang fails the test instead of stopping the suite.
ProgramRun runOrfzelkBinary(const std::vector<std::string>& arguments,
                            const ProgramOptions& options);

}  // namespace orfzelk::testing
