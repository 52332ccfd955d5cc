#pragma once

#include <memory>

#include "common/console.h"

namespace orfzelk {

// The console of the running process: standard output and error, and standard input, which is
// read key by key in raw mode when it is a terminal.
std::unique_ptr<Console> makeTerminalConsole();

}  // namespace orfzelk
