#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/run_values.h"

namespace orfzelk {

// How the three control files and the bases on disk have drifted apart. The tosser's file is the
// truth: the editor's lines and the maintenance region of mail.bat follow it.
enum class DriftKind {
    unreadable,           // a control file that is missing or cannot be read
    tagTwice,             // squish.cfg defines a tag a second time (any area keyword)
    baseTwice,            // one message base under two tags of squish.cfg
    noEditorLine,         // an EchoArea (not passed through) without an msged.cfg line
    undefinedEditorLine,  // an msged.cfg "Squish Echo" line of a tag squish.cfg does not define
    baseDiffers,          // a tag whose base is another in msged.cfg than in squish.cfg
    regionDiffers,        // the maintenance region is not what the program writes from squish.cfg
    noRegion,             // mail.bat without the region's markers
    noDirectory,          // the directory of a base does not exist
    noIndex,              // a base's .Sqd without its .Sqi
    notSquishBase,        // a .Sqd whose header is no Squish base header
    callInRegion,         // mail.bat calls the program at or below the region's start
    batchUnsafePath,      // a base path that the region leaves out (batch characters)
    deviceName,           // a base named as a DOS device
    limitAsNode,          // a bare "-$" followed by a number, which the tosser reads as a node
};

// The kind as one word, for a line of a report.
std::string_view driftKindName(DriftKind kind);

struct DriftFinding {
    DriftKind kind = DriftKind::unreadable;
    std::string_view file;  // kSquishCfg, kMsgedCfg or kMailBat
    std::size_t line = 0;   // counted from 1; 0 for the file as a whole
    std::string tag;        // empty where no area is concerned
    std::string found;
    std::string expected;

    bool operator==(const DriftFinding&) const = default;
};

// The three control files as read once; a file that could not be read is empty and gives an
// `unreadable` finding.
struct DriftFiles {
    std::string squishCfg;
    std::string msgedCfg;
    std::string mailBat;
    // The files that msged.cfg includes, each once; their area lines count as the editor's too.
    std::vector<std::string> msgedIncluded;
    bool squishRead = false;
    bool msgedRead = false;
    bool mailRead = false;
    std::vector<DriftFinding> unread;
};

DriftFiles readDriftFiles(FileReader& files);

// Every drift between the files as read and the bases they name, by file (squish.cfg, msged.cfg,
// mail.bat) and line. Only reads: the bases are looked at, never opened for more than the header
// of a .Sqd. One walk over each file: the cost grows with the number of areas, not its square.
std::vector<DriftFinding> checkDrift(FileReader& files, const SiteConfig& site,
                                     const DriftFiles& point);

// The files read and checked.
std::vector<DriftFinding> checkDrift(FileReader& files, const SiteConfig& site);

}  // namespace orfzelk
