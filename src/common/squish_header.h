#pragma once

#include <cstddef>
#include <cstdint>

namespace orfzelk {

// The layout of a Squish message base's data file (*.Sqd); all numbers little-endian.
namespace squish {
inline constexpr std::uint32_t kBaseHeaderSize = 256;
inline constexpr std::uint32_t kFrameHeaderSize = 28;
inline constexpr std::uint32_t kFrameId = 0xAFAE4453u;
inline constexpr std::uint32_t kMessageHeaderSize = 238;  // the binary header before the kludges
inline constexpr std::uint16_t kMessageFrame = 0;
inline constexpr std::uint16_t kFreeFrame = 1;

// Offsets in the base header.
inline constexpr std::size_t kHeaderLengthAt = 0;  // u16, the base header's size
inline constexpr std::size_t kMessageCountAt = 4;  // u32, the live messages
inline constexpr std::size_t kFirstFrameAt = 104;  // u32, the first frame of the message chain
inline constexpr std::size_t kLastFrameAt = 108;   // u32, the last frame of the message chain
inline constexpr std::size_t kFrameHeaderLengthAt = 130;  // u16, the frame header's size
}  // namespace squish

inline std::uint16_t littleEndian16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t littleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Whether the first squish::kBaseHeaderSize bytes of a file of `fileSize` bytes are a Squish base
// header: it gives its own size and the frame header's as the format has them, and its first frame
// lies inside the file. Nothing beyond the header is looked at.
bool isSquishBaseHeader(const unsigned char* header, std::uint64_t fileSize);

}  // namespace orfzelk
