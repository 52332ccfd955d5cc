#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orfzelk::testing {

// One frame of a Squish base built for a test.
struct SquishFrame {
    SquishFrame(std::string kludges, std::string messageText = {}, bool isDeleted = false,
                std::string slackBytes = {}, std::string headerStart = {})
        : control(std::move(kludges)),
          text(std::move(messageText)),
          deleted(isDeleted),
          slack(std::move(slackBytes)),
          header(std::move(headerStart)) {}

    std::string control;  // the kludges, each opened by SOH; stored without a terminator
    std::string text;
    bool deleted;        // a free frame, left by a deleted message
    std::string slack;   // bytes inside the frame after the message
    std::string header;  // the start of the 238-byte message header (the rest is NUL)
};

// A Squish base data file: the 256-byte base header, then the frames in the order given. The
// live frames form the message chain and the deleted ones the free chain, both in file order.
struct SquishBase {
    std::string bytes;
    std::vector<std::uint32_t> frames;  // where each frame starts

    // Offsets of the fields in a frame header.
    static constexpr std::size_t kId = 0;
    static constexpr std::size_t kNext = 4;
    static constexpr std::size_t kPrevious = 8;
    static constexpr std::size_t kFrameLength = 12;
    static constexpr std::size_t kMessageLength = 16;
    static constexpr std::size_t kControlLength = 20;
    // Offsets in the base header.
    static constexpr std::size_t kMessageCount = 4;
    static constexpr std::size_t kFirstFrame = 104;
    static constexpr std::size_t kLastFrame = 108;

    void setU32(std::size_t offset, std::uint32_t value);
    void setFrameField(std::size_t frame, std::size_t field, std::uint32_t value) {
        setU32(frames.at(frame) + field, value);
    }
};

SquishBase makeSquishBase(const std::vector<SquishFrame>& frames);

}  // namespace orfzelk::testing
