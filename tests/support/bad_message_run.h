#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "common/outcome.h"
#include "common/run_values.h"
#include "main/scan_texts.h"
#include "orphans/bad_message_scan.h"
#include "support/memory_file_system.h"
#include "support/scripted_console.h"

namespace orfzelk::testing {

// The bad-message base of the site that scanInMemory reads.
inline const std::string kBadMessagePath = "C:\\FIDO\\Msg\\Bad.Sqd";

// What one scan showed: the homeless count, or the exit code of a run it ended.
struct ScanRun {
    std::optional<int> ended;
    int count = -1;
    std::vector<std::string> names;
    std::string out;
    std::string direct;
};

// Scans the bad-message base in `files` for a site whose messages live in C:\FIDO\Msg.
inline ScanRun scanInMemory(MemoryFileSystem& files) {
    ScriptedConsole console;
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    ScanRun result;
    const BadMessageScan scan = showBadMessageScan(console, files, site, readSquishCfg(files));
    if (scan.read)
        result.count = scan.homelessCount;
    else
        result.ended = kExitDone;
    result.names = scan.pending.names;
    result.out = console.out;
    result.direct = console.direct;
    return result;
}

}  // namespace orfzelk::testing
