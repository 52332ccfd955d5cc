#pragma once

namespace orfzelk {

// Every tool ends the run by calling endProcess; the entry point catches the ProcessEnd and
// turns it into the exit code. Nothing else in the program ends the process.
struct ProcessEnd {
    int exitCode;
};

[[noreturn]] void endProcess(int exitCode);

// The exit code that asks the calling batch file to run the tosser again.
inline constexpr int kExitTossAgain = 1;
inline constexpr int kExitDone = 0;

}  // namespace orfzelk
