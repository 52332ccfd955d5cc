/*
 * Checks a Squish base header by comparing three of its fields with fixed sizes and the file's
 * length.
 */
#include "common/squish_header.h"

namespace orfzelk {

bool isSquishBaseHeader(const unsigned char* header, std::uint64_t fileSize) {
    using namespace squish;
    // The length test comes first, so a shorter file's header bytes are never read; a first frame
    // of 0 passes.
    return fileSize >= kBaseHeaderSize &&
           littleEndian16(header + kHeaderLengthAt) == kBaseHeaderSize &&
           littleEndian16(header + kFrameHeaderLengthAt) == kFrameHeaderSize &&
           littleEndian32(header + kFirstFrameAt) < fileSize;
}

}  // namespace orfzelk
