#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "common/console.h"

namespace orfzelk {

// The longest typed line kept. The rest of a longer line is read and discarded with a notice, so
// that neither memory nor the echo of a refusal grows with what arrives on standard input.
inline constexpr std::size_t kMaxTypedLine = 4096;

// The keys and lines of one console, from one stream of bytes. Lines are read in blocks where the
// host gives them; bytes read past a line wait here for the next key or line, so none is lost.
class ConsoleInput {
  public:
    // Up to `size` bytes into `buffer`, fewer where the host must not read ahead; 0 at the end of
    // input or on a read error.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    // What a line asks of its source at a time.
    static constexpr std::size_t kBlock = 4096;

    // One byte, or Console::kEndOfInput: a byte read ahead, else a read of one byte.
    int key(const Source& source);

    // One line without its line end (LF, and a CR right before it); at the end of input what was
    // read of it, or nothing when nothing was. A line longer than kMaxTypedLine is cut there and
    // the notice of it is written to `console`.
    std::optional<std::string> line(const Source& source, Console& console);

    // Bytes read ahead that no key or line has taken yet.
    std::size_t heldBytes() const { return held_.size() - next_; }

  private:
    // Refills the bytes held from `source`; false at the end of input.
    bool refill(const Source& source, std::size_t size);

    std::string held_;
    std::size_t next_ = 0;
};

}  // namespace orfzelk
