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

// The fields of a Squish message header (XMSG) that a test sets; the rest stay NUL.
struct SquishMessageHeader {
    std::string from;
    std::string to;
    std::string subject;                     // at most 72 bytes
    std::uint16_t origin[4] = {0, 0, 0, 0};  // zone, net, node, point
    std::uint16_t destination[4] = {0, 0, 0, 0};
    std::uint16_t writtenDate = 0;  // DOS date and time
    std::uint16_t writtenTime = 0;
    std::uint16_t arrivedDate = 0;
    std::uint16_t arrivedTime = 0;
};

// The 238 bytes of the header, for SquishFrame::header.
std::string squishMessageHeader(const SquishMessageHeader& header);

// A DOS date and time, as a Squish header holds them.
std::uint16_t dosDate(int year, int month, int day);
std::uint16_t dosTime(int hour, int minute, int second);

}  // namespace orfzelk::testing
