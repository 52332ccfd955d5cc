/*
 * Hands out keys and lines from one shared buffer, where next_ marks the first byte not yet taken.
 * Both paths refill only when nothing is held, because refill overwrites the buffer; what follows
 * a line's LF stays there for the next call.
 */
#include "common/console_input.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"

namespace orfzelk {

bool ConsoleInput::refill(const Source& source, std::size_t size) {
    held_.resize(size);
    const std::size_t got = source(held_.data(), size);
    held_.resize(got);
    next_ = 0;
    return got > 0;
}

int ConsoleInput::key(const Source& source) {
    if (heldBytes() == 0 && !refill(source, 1))
        return Console::kEndOfInput;
    return static_cast<unsigned char>(held_[next_++]);
}

std::optional<std::string> ConsoleInput::line(const Source& source, Console& console) {
    std::string line;
    bool readAny = false;
    bool endedByLf = false;
    std::size_t discarded = 0;
    // One byte past the limit is kept, for the CR that may come right before the LF.
    const std::size_t room = kMaxTypedLine + 1;
    for (;;) {
        if (heldBytes() == 0 && !refill(source, kBlock))
            break;
        readAny = true;
        const char* const start = held_.data() + next_;
        const std::size_t available = heldBytes();
        const void* const lf = std::memchr(start, '\n', available);
        const std::size_t length =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : available;
        // Past the limit bytes are counted, not stored: 5000 bytes before the LF, read in full
        // blocks, keep 4096, then 1 of 904, and discard 903.
        const std::size_t kept = std::min(length, room - line.size());
        line.append(start, kept);
        discarded += length - kept;
        next_ += lf ? length + 1 : length;
        if (lf) {
            endedByLf = true;
            break;
        }
    }
    if (!readAny)
        return std::nullopt;
    // After a discard the last byte kept is not the one before the LF, so a CR there is left
    // alone.
    if (endedByLf && discarded == 0 && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxTypedLine || discarded > 0) {
        line.resize(kMaxTypedLine);
        console.write(
            formatText("\a! The line is longer than %zu characters: the rest of it is left out.\n",
                       kMaxTypedLine));
    }
    return line;
}

}  // namespace orfzelk
