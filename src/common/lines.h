#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace orfzelk {

// One line of a text file and its own line end, kept byte for byte: "\r\n", "\n", or "" for a
// last line without one. Lines are whole, whatever their length. A line views the bytes it was
// split from, which must outlive it.
struct Line {
    std::string_view text;
    std::string_view end;
};

inline constexpr std::string_view kCrLf = "\r\n";

// The lines of a file's bytes, found as they are walked through: nothing is copied, so a file of
// any size costs no more memory than its bytes. The bytes must outlive the list.
class LineList {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Line;
        using difference_type = std::ptrdiff_t;
        using pointer = const Line*;
        using reference = const Line&;

        Iterator() = default;
        const Line& operator*() const { return line_; }
        const Line* operator->() const { return &line_; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        friend class LineList;
        Iterator(std::string_view bytes, std::size_t at);
        void find();

        std::string_view bytes_;
        std::size_t at_ = 0;  // where the current line starts; bytes_.size() at the end
        Line line_;
    };

    explicit LineList(std::string_view bytes) : bytes_(bytes) {}
    Iterator begin() const { return Iterator(bytes_, 0); }
    Iterator end() const { return Iterator(bytes_, bytes_.size()); }
    bool empty() const { return bytes_.empty(); }
    std::string_view bytes() const { return bytes_; }

  private:
    std::string_view bytes_;
};

inline LineList splitLines(std::string_view bytes) {
    return LineList(bytes);
}

// A DOS text file ends at its first Ctrl-Z, as the tosser, the editor and the command interpreter
// read it: `text` is what comes before it, `tail` the Ctrl-Z and everything after it (empty when
// the file has none). Only `text` holds lines; a rewrite keeps `tail` at the end, byte for byte.
inline constexpr char kDosTextEnd = '\x1A';
struct DosText {
    std::string_view text;
    std::string_view tail;
};
DosText splitDosText(std::string_view bytes);

// The line end that new lines of a file take: that of its first line, CRLF when it has none.
std::string lineEndStyle(const LineList& lines);

// Builds the new content of a file. Copied lines keep their own line ends; added lines take the
// file's style. A line without line end gets one as soon as anything is written after it, so
// nothing is ever glued to it.
class LineWriter {
  public:
    explicit LineWriter(std::string lineEnd = std::string(kCrLf)) : lineEnd_(std::move(lineEnd)) {}

    void copy(const Line& line);
    void add(std::string_view text);
    // Bytes that follow the last line as they are, such as the tail after a DOS text's end; a
    // last line without line end stays without one.
    void appendTail(std::string_view bytes) { bytes_ += bytes; }
    // Room for about this many bytes, when the size of the result is foreseeable.
    void reserve(std::size_t size) { bytes_.reserve(size); }

    const std::string& bytes() const { return bytes_; }

  private:
    void append(std::string_view text, std::string_view end);

    std::string lineEnd_;
    std::string bytes_;
    bool lastLineOpen_ = false;  // the last line written has no line end yet
};

}  // namespace orfzelk
