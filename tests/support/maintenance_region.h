#pragma once

#include <string>
#include <vector>

#include "support/in_process.h"

namespace orfzelk::testing {

// The maintenance region of mail.bat, written out once: the sections as the rewrite makes them
// for these message base paths, in DOS text. A line "@Tool|gap|tail" stands for one line per
// path: the tool (with the suffix P for the OS/2 tools), the gap, the path and the tail.
inline std::string maintenanceRegion(const std::string& messagePath,
                                     const std::vector<std::string>& paths, bool os2 = false) {
    const std::string kTemplate =
        ":sqp\n"
        "cls\n"
        "@SQPack|  |\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQInfo (structural information) on all message areas *\n"
        ":sqi\n"
        "cls\n"
        "@SQInfo| | -q\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQFix (fixing) all message areas * lastread pointer will be lost!\n"
        ":sqf\n"
        "cls\n"
        "@SQFix| |\n"
        "echo.\n"
        "if not exist $\\*.XX? goto keepem\n"
        "echo Delete bad area (*.XX?) msg files? n/y\n"
        "CHOOZY N2 Y1\n"
        "if errorlevel 2 goto keepem\n"
        "echo.\n"
        "echo Deleting *.XX? files .. Standby ..\n"
        "Del $\\*.XX?\n"
        ":keepem\n"
        "echo.\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQREIDX (fixing) all message areas * Index structure\n"
        ":sqr\n"
        "cls\n"
        "@SQReidx| |\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQSET (setting) squish msg areas *\n"
        ":sqs\n"
        "cls\n"
        "@SQSet| |\n"
        "echo.\n"
        "echo SQSet operation(s) complete. Please run SQPack\n"
        "PAUSE\n"
        "goto sqmnt\n";
    std::string region;
    std::size_t at = 0;
    while (at < kTemplate.size()) {
        const std::size_t end = kTemplate.find('\n', at);
        std::string line = kTemplate.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("@")) {
            const std::size_t bar1 = line.find('|');
            const std::size_t bar2 = line.find('|', bar1 + 1);
            const std::string tool = line.substr(1, bar1 - 1) + (os2 ? "P" : "");
            const std::string gap = line.substr(bar1 + 1, bar2 - bar1 - 1);
            const std::string tail = line.substr(bar2 + 1);
            for (const std::string& path : paths)
                region += tool + gap + path + tail + "\r\n";
            continue;
        }
        if (const std::size_t root = line.find('$'); root != std::string::npos)
            line.replace(root, 1, messagePath);
        region += line + "\r\n";
    }
    return region;
}

}  // namespace orfzelk::testing
