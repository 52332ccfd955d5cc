#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/session.h"

namespace orfzelk {

// The tools that start-up hands the run to. `real()` gives the program's own; tests put
// recorders in their place to see which tool runs and in what order.
struct Tools {
    std::function<void(Session&)> removal;              // removeEchoAreas
    std::function<void(Session&)> removalTitle;         // showRemovalTitle
    std::function<void(Session&)> listing;              // listEchoAreas
    std::function<void(Session&)> limitNotice;          // showLimitNotice
    std::function<void(Session&)> limits;               // editMessageLimits
    std::function<void(Session&)> manualEntry;          // runManualEntry
    std::function<int(Session&)> scan;                  // scanBadMessages
    std::function<void(Session&, int)> orphanDialogue;  // runOrphanDialogue

    static Tools real();
};

// Runs one tool as chosen by the arguments (the first is the switch; the program name is not
// among them) and gives the exit code.
int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files);
int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files,
               const Tools& tools);

}  // namespace orfzelk
