#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/squish_header.h"
#include "orphans/area_kludges.h"

namespace orfzelk {

// Where the file can be mapped, it is seen through windows of this size, one at a time: no copy
// at all, and no more memory than one window.
inline constexpr std::size_t kScanViewWindow = std::size_t{2} * 1024 * 1024;
// Else reads go into blocks of this size at page-aligned addresses: the kernel copies into them
// fastest.
inline constexpr std::size_t kScanBlockSize = std::size_t{128} * 1024;
inline constexpr std::size_t kScanBlockAlignment = 4096;

// The sizes a scan sees the file by. Tests make them small, so that their edges fall anywhere.
struct ScanSizes {
    std::size_t window = kScanViewWindow;  // a mapped window
    std::size_t block = kScanBlockSize;    // a read, where the host maps nothing
};

struct WalkOutcome {
    enum class Kind {
        notABase,    // no Squish base header: nothing was taken
        walked,      // the whole message chain, sound
        broken,      // the chain breaks a rule: `problem` and `offset` say where
        readFailed,  // the reader failed: its error() says why
    };
    Kind kind = Kind::notABase;
    std::string problem;
    std::uint64_t offset = 0;
};

// Walks the message chain of a Squish base from its first frame and gives the AREA kludges of the
// control information of every live frame to `findings`. Deleted (free) frames, the slack of a
// frame after its message, the binary message headers and the message texts are never looked at.
// Every frame on the chain must be whole and consistent; at the first that is not, the walk stops
// (what `findings` got by then is meant to be dropped). A chain that ends elsewhere than at the
// header's last frame, or holds another number of messages than the header counts, is broken too.
// The file is seen through mapped windows where the reader gives them; else reads go through large
// sequential blocks and seek only where the chain jumps or a long stretch can be skipped.
WalkOutcome walkSquishBase(ByteReader& reader, AreaFindings& findings, ScanSizes sizes = {});

// Gives the AREA kludges of every byte of the file, from its start, to `findings`: through mapped
// windows where the reader gives them, else read in blocks. False when the reader failed.
bool scanAllBytes(ByteReader& reader, AreaFindings& findings, ScanSizes sizes = {});

}  // namespace orfzelk
