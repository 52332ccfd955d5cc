#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "main/areafix_step.h"
#include "main/run_report.h"

namespace orfzelk {

// The letters of the switch that choose the banner. Only start-up reads them.
struct ModeFlags {
    bool addMode = false;
    bool listMode = false;
    bool sizeMode = false;

    bool operator==(const ModeFlags&) const = default;
};

// The tool that a run hands over to.
enum class Tool {
    orphanScanner,  // the scan of Bad.Sqd, then its dialogue
    manualEntry,    // the listing, then areas typed by name
    listing,        // the listing alone
    limitEditor,    // the limit editor's notice, the listing, the limit editor
    removal,        // the removal title, the listing, the removal dialogue
    removalLimits,  // the removal title, then the limit editor as above
    help,           // the help screen
};

struct SwitchChoice {
    ModeFlags modes;
    Tool tool = Tool::orphanScanner;

    bool operator==(const SwitchChoice&) const = default;
};

// What the arguments choose (the first is the switch; the program name is not among them).
SwitchChoice parseSwitch(const std::vector<std::string>& arguments);

// Runs one tool as chosen by the arguments and gives the exit code. The log is dated by
// `clock`, by the host's local time without it. `netmail` gives the files that the areafix
// request reaches (the host's, unless a test gives others).
int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files);
int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files,
               const Clock& clock, const UpdateFilesMaker& netmail = hostUpdateFiles);

// Gives what `run` gives; a fault of the program itself (an exception) is reported, and the run
// ends as a failure does.
int runReportingFaults(Console& console, const std::function<int()>& run);

}  // namespace orfzelk
