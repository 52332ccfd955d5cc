#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orfzelk {

// One line of a text file and its own line end, kept byte for byte: "\r\n", "\n", or "" for a
// last line without one. Lines are whole, whatever their length.
struct Line {
    std::string text;
    std::string end;
};

inline constexpr std::string_view kCrLf = "\r\n";

std::vector<Line> splitLines(std::string_view bytes);
std::string joinLines(const std::vector<Line>& lines);

// The line end that new lines of a file take: that of its first line, CRLF when it has none.
std::string lineEndStyle(const std::vector<Line>& lines);

// Builds the new content of a file. Copied lines keep their own line ends; added lines take the
// file's style. A line without line end gets one as soon as anything is written after it, so
// nothing is ever glued to it.
class LineWriter {
  public:
    explicit LineWriter(std::string lineEnd = std::string(kCrLf)) : lineEnd_(std::move(lineEnd)) {}

    void copy(const Line& line);
    void add(std::string_view text);
    // Room for about this many bytes, when the size of the result is foreseeable.
    void reserve(std::size_t size) { bytes_.reserve(size); }

    const std::string& bytes() const { return bytes_; }
    const std::string& lineEnd() const { return lineEnd_; }

  private:
    void append(std::string_view text, std::string_view end);

    std::string lineEnd_;
    std::string bytes_;
    bool lastLineOpen_ = false;  // the last line written has no line end yet
};

}  // namespace orfzelk
