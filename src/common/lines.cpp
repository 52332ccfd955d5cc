/*
 * Walks a file's bytes as line views and builds new content with line ends kept. The iterator
 * stores only an offset and the line that find() derives from it.
 */
#include "common/lines.h"

namespace orfzelk {

LineList::Iterator::Iterator(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {
    find();
}

void LineList::Iterator::find() {
    if (at_ >= bytes_.size()) {
        line_ = {};
        return;
    }
    const std::size_t feed = bytes_.find('\n', at_);
    if (feed == std::string_view::npos) {
        line_ = {bytes_.substr(at_), {}};
        return;
    }
    std::size_t textEnd = feed;
    // The bound keeps a feed at offset 0 from indexing before the bytes. For "ab\r\n" the feed is
    // at 3 and textEnd becomes 2.
    if (textEnd > at_ && bytes_[textEnd - 1] == '\r')
        --textEnd;
    line_ = {bytes_.substr(at_, textEnd - at_), bytes_.substr(textEnd, feed + 1 - textEnd)};
}

LineList::Iterator& LineList::Iterator::operator++() {
    // Text and end cover the whole line, so at_ lands on the next line or exactly on the size,
    // where it equals end().
    at_ += line_.text.size() + line_.end.size();
    find();
    return *this;
}

DosText splitDosText(std::string_view bytes) {
    const std::size_t end = bytes.find(kDosTextEnd);
    if (end == std::string_view::npos)
        return {bytes, {}};
    return {bytes.substr(0, end), bytes.substr(end)};
}

std::string lineEndStyle(const LineList& lines) {
    const auto first = lines.begin();
    if (first == lines.end() || first->end.empty())
        return std::string(kCrLf);
    return std::string(first->end);
}

void LineWriter::append(std::string_view text, std::string_view end) {
    // The missing end is written only now, so an open last line stays open if nothing follows.
    if (lastLineOpen_)
        bytes_ += lineEnd_;
    bytes_ += text;
    bytes_ += end;
    lastLineOpen_ = end.empty();
}

void LineWriter::copy(const Line& line) {
    append(line.text, line.end);
}

void LineWriter::add(std::string_view text) {
    append(text, lineEnd_);
}

}  // namespace orfzelk
