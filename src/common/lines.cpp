#include "common/lines.h"

#include <algorithm>

namespace orfzelk {

std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t feed = bytes.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        std::size_t textEnd = feed;
        if (textEnd > start && bytes[textEnd - 1] == '\r')
            --textEnd;
        lines.push_back({std::string(bytes.substr(start, textEnd - start)),
                         std::string(bytes.substr(textEnd, feed + 1 - textEnd))});
        start = feed + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<Line>& lines) {
    std::size_t size = 0;
    for (const Line& line : lines)
        size += line.text.size() + line.end.size();
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : lines) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

std::string lineEndStyle(const std::vector<Line>& lines) {
    if (lines.empty() || lines.front().end.empty())
        return std::string(kCrLf);
    return lines.front().end;
}

void LineWriter::append(std::string_view text, std::string_view end) {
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
