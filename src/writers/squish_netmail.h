#pragma once

// The netmail area as a Squish base (<base>.SQD and <base>.SQI), checked and appended to as the
// tosser and the editor append: under the base's lock, at the end, never reusing a free frame.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/squish_header.h"
#include "common/update_file.h"
#include "writers/netmail_message.h"

namespace orfzelk {

// The base's hash of a name for its index: the high bit stays clear (it marks a message read).
std::uint32_t squishNameHash(std::string_view name);

// What the base header says, once the base is found sound.
struct SquishNetmailBase {
    bool sound = false;
    std::string problem;  // why not
    std::string header;   // the 256 bytes, for a rewrite that keeps every other field
    std::uint32_t count = 0;
    std::uint32_t nextUmsgid = 0;
    std::uint32_t firstFrame = 0;
    std::uint32_t lastFrame = 0;
    std::uint32_t endFrame = 0;
};

// Whether the base is sound as an append needs it: the header's sizes, the message chain from
// its first frame through `count` whole message frames inside the used part of the file, each
// linked back to the one before and the last at the header's last frame; an index record for
// each, in chain order, naming its frame. The last frame may link on into the unused part of
// the file (an append that never got to its header); records past the count are not messages.
SquishNetmailBase checkSquishNetmail(ByteSource& data, ByteSource& index);

// How long an append waits for the base's lock, and how often it looks.
inline constexpr std::chrono::milliseconds kSquishLockWait{2000};
inline constexpr std::chrono::milliseconds kSquishLockPoll{50};

struct NetmailStored {
    enum class Status {
        written,
        busy,     // another program held the base's lock for the whole wait
        unsound,  // the base is not sound: nothing was written
        full,     // its numbers or offsets would run past 32 bits: nothing was written
        failed,   // a file could not be opened, read or written
    };
    Status status = Status::failed;
    std::string reason;        // the file and why
    std::uint32_t number = 0;  // written: the message's number (in a *.MSG directory, its name)
    bool ok() const { return status == Status::written; }
};

// Appends `message` to the Squish base `base` (the path without its extension).
NetmailStored appendToSquishNetmail(UpdateFiles& files, std::string_view base,
                                    const NetmailMessage& message,
                                    std::chrono::milliseconds lockWait = kSquishLockWait);

// The frame of a message as the base holds it: frame header, message header, control
// information (each kludge opened by SOH, a NUL at its end) and text.
std::string squishFrameOf(const NetmailMessage& message, std::uint32_t previous,
                          std::uint32_t umsgid);

}  // namespace orfzelk
