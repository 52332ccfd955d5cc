/*
 * Builds the bytes of a Squish base in memory, so tests can feed a reader exact and, through
 * setU32, deliberately altered data. The base is made in two passes: the first fixes where each
 * frame starts and links the frames into their chains, the second writes the base header and the
 * frames with those offsets. The helpers append numbers low byte first whatever the host's byte
 * order, and zero fill brings each header to its fixed size.
 */
#include "support/squish_base_writer.h"

namespace orfzelk::testing {
namespace {

constexpr std::uint32_t kBaseHeaderSize = 256;
constexpr std::uint32_t kFrameHeaderSize = 28;
constexpr std::uint32_t kMessageHeaderSize = 238;

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

// Overwrites four bytes in place, so the offset must leave four bytes before the end; nearer to
// it, replace would lengthen the base.
void SquishBase::setU32(std::size_t offset, std::uint32_t value) {
    std::string field;
    put32(field, value);
    bytes.replace(offset, 4, field);
}

SquishBase makeSquishBase(const std::vector<SquishFrame>& frames) {
    SquishBase base;
    std::uint32_t at = kBaseHeaderSize;
    for (const SquishFrame& frame : frames) {
        // The first frame starts at 256. With 10 control bytes, 5 text bytes and no slack it takes
        // 28 + 238 + 15 = 281 bytes, so the next starts at 537.
        base.frames.push_back(at);
        at += kFrameHeaderSize + kMessageHeaderSize +
              static_cast<std::uint32_t>(frame.control.size() + frame.text.size() +
                                         frame.slack.size());
    }
    const std::uint32_t end = at;
    // Each chain's first and last frame, and for every frame its neighbours on its chain.
    std::uint32_t firstOf[2] = {0, 0};
    std::uint32_t lastOf[2] = {0, 0};
    std::vector<std::uint32_t> next(frames.size(), 0);
    std::vector<std::uint32_t> previous(frames.size(), 0);
    std::size_t lastIndex[2] = {0, 0};
    std::uint32_t deleted = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int chain = frames[i].deleted ? 1 : 0;
        deleted += frames[i].deleted ? 1 : 0;
        // Offset 0 can mean "none" because no frame starts before 256. For a live, a deleted and a
        // live frame, next[0] is the third frame's offset, previous[2] is the first's, and the
        // deleted frame has 0 both ways.
        if (firstOf[chain] == 0) {
            firstOf[chain] = base.frames[i];
        } else {
            next[lastIndex[chain]] = base.frames[i];
            previous[i] = lastOf[chain];
        }
        lastOf[chain] = base.frames[i];
        lastIndex[chain] = i;
    }

    std::string& out = base.bytes;
    put16(out, kBaseHeaderSize);
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(base.frames.size()) - deleted);  // live messages
    // The resize fills with NUL up to the offset kFirstFrame names; the chain ends must follow
    // directly.
    out.resize(104, '\0');
    put32(out, firstOf[0]);
    put32(out, lastOf[0]);
    put32(out, firstOf[1]);
    put32(out, lastOf[1]);
    put32(out, end);  // end of the used file
    out.resize(130, '\0');
    put16(out, kFrameHeaderSize);
    out.resize(kBaseHeaderSize, '\0');

    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SquishFrame& frame = frames[i];
        // The message length leaves out the 28-byte frame header and the slack; the frame length
        // adds the slack. With 10 control, 5 text and 4 slack bytes they are 253 and 257.
        const auto message = static_cast<std::uint32_t>(kMessageHeaderSize + frame.control.size() +
                                                        frame.text.size());
        put32(out, 0xAFAE4453u);
        put32(out, next[i]);
        put32(out, previous[i]);
        put32(out, message + static_cast<std::uint32_t>(frame.slack.size()));
        put32(out, message);
        put32(out, static_cast<std::uint32_t>(frame.control.size()));
        put16(out, frame.deleted ? 1 : 0);
        put16(out, 0);
        // Cut or padded to exactly 238 bytes, since the offsets computed above count on that size.
        std::string header = frame.header.substr(0, kMessageHeaderSize);
        header.resize(kMessageHeaderSize, '\0');
        out += header;
        out += frame.control;
        out += frame.text;
        out += frame.slack;
    }
    return base;
}

std::string squishMessageHeader(const SquishMessageHeader& header) {
    std::string out;
    put32(out, 0);  // attributes
    const auto putText = [&](const std::string& text, std::size_t size) {
        // A text that fills its field is stored without a closing NUL; a longer one is cut.
        std::string field = text.substr(0, size);
        field.resize(size, '\0');
        out += field;
    };
    putText(header.from, 36);
    putText(header.to, 36);
    putText(header.subject, 72);
    for (const std::uint16_t part : header.origin)
        put16(out, part);
    for (const std::uint16_t part : header.destination)
        put16(out, part);
    put16(out, header.writtenDate);
    put16(out, header.writtenTime);
    put16(out, header.arrivedDate);
    put16(out, header.arrivedTime);
    out.resize(kMessageHeaderSize, '\0');
    return out;
}

std::uint16_t dosDate(int year, int month, int day) {
    // The year takes the bits from 9 up, the month 5 to 8, the day 0 to 4: 2024-03-15 gives 22528
    // + 96 + 15 = 22639. Years before 1980 do not fit.
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::uint16_t dosTime(int hour, int minute, int second) {
    // Seconds are kept in steps of two, so an odd second is rounded down: 13:45:30 gives 26624 +
    // 1440 + 15 = 28079.
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace orfzelk::testing
