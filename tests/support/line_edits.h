#pragma once

#include "common/control_file.h"
#include "common/lines.h"

namespace orfzelk::testing {

// An edit that keeps every line and adds the line "added" at the end.
inline EditDecision appendLine(const LineList& current, LineWriter& out) {
    for (const Line& line : current)
        out.copy(line);
    out.add("added");
    return EditDecision::commit;
}

}  // namespace orfzelk::testing
