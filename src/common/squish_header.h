#pragma once

#include <cstddef>
#include <cstdint>

namespace orfzelk {

// The layout of a Squish message base: the data file (*.Sqd) and its index (*.Sqi); all numbers
// little-endian.
namespace squish {
inline constexpr std::uint32_t kBaseHeaderSize = 256;
inline constexpr std::uint32_t kFrameHeaderSize = 28;
inline constexpr std::uint32_t kFrameId = 0xAFAE4453u;
inline constexpr std::uint32_t kMessageHeaderSize = 238;  // the binary header before the kludges
inline constexpr std::uint32_t kIndexRecordSize = 12;     // frame, UMSGID, hash of the `to` name
inline constexpr std::uint16_t kMessageFrame = 0;
inline constexpr std::uint16_t kFreeFrame = 1;

// Offsets in the base header.
inline constexpr std::size_t kHeaderLengthAt = 0;  // u16, the base header's size
inline constexpr std::size_t kMessageCountAt = 4;  // u32, the live messages
inline constexpr std::size_t kHighMessageAt = 8;   // u32, the highest message number
inline constexpr std::size_t kNextUmsgidAt = 20;   // u32, the UMSGID of the next message
inline constexpr std::size_t kFirstFrameAt = 104;  // u32, the first frame of the message chain
inline constexpr std::size_t kLastFrameAt = 108;   // u32, the last frame of the message chain
inline constexpr std::size_t kFirstFreeAt = 112;   // u32, the first frame of the free chain
inline constexpr std::size_t kLastFreeAt = 116;    // u32, the last frame of the free chain
inline constexpr std::size_t kEndFrameAt = 120;    // u32, where the frames end
inline constexpr std::size_t kFrameHeaderLengthAt = 130;  // u16, the frame header's size
// Offsets in a frame header.
inline constexpr std::size_t kNextFrameAt = 4;
inline constexpr std::size_t kPreviousFrameAt = 8;
inline constexpr std::size_t kFrameLengthAt = 12;
inline constexpr std::size_t kMessageLengthAt = 16;
inline constexpr std::size_t kControlLengthAt = 20;
inline constexpr std::size_t kFrameTypeAt = 24;
// Offsets in the message header, from the frame header's end.
inline constexpr std::size_t kAttributesAt = 0;
inline constexpr std::size_t kFromAt = 4;
inline constexpr std::size_t kToAt = 40;
inline constexpr std::size_t kSubjectAt = 76;
inline constexpr std::size_t kOriginAt = 148;
inline constexpr std::size_t kDestinationAt = 156;
inline constexpr std::size_t kWrittenAt = 164;
inline constexpr std::size_t kArrivedAt = 168;
inline constexpr std::size_t kUmsgidAt = 214;
inline constexpr std::size_t kFtsDateAt = 218;
// The attribute that says the message header's UMSGID is set.
inline constexpr std::uint32_t kUmsgidValid = 0x00020000u;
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
