#pragma once

#include "common/console.h"
#include "common/run_values.h"

namespace orfzelk {

// Shows the echo areas of the table, numbered from 1, with their static limits, page by page;
// returns after the last key.
void listEchoAreas(Console& console, const EchoAreaTable& table);

}  // namespace orfzelk
