#pragma once

#include <string>

#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"

namespace orfzelk {

// Why squish.cfg could not be read, for direct console output.
std::string squishCfgFailureText(const FileResult& failure);

// The echo areas for a tool that lists them: a squish.cfg that is missing or unreadable is said
// on the console at once and gives an empty table.
EchoAreaTable readEchoAreaTable(FileReader& files, Console& console);

// Shows the echo areas of the table, numbered from 1, with their static limits, page by page;
// returns after the last key.
void listEchoAreas(Console& console, const EchoAreaTable& table);

}  // namespace orfzelk
