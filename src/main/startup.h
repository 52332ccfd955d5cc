#pragma once

#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"

namespace orfzelk {

// Runs one tool as chosen by the arguments (the first is the switch; the program name is not
// among them) and gives the exit code.
int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace orfzelk
