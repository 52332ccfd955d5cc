#include "common/lines.h"

namespace orfzelk {

std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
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

void LineWriter::endPrevious() {
    if (!lines_.empty() && lines_.back().end.empty())
        lines_.back().end = lineEnd_;
}

void LineWriter::copy(const Line& line) {
    endPrevious();
    lines_.push_back(line);
}

void LineWriter::add(std::string_view text) {
    endPrevious();
    lines_.push_back({std::string(text), lineEnd_});
}

}  // namespace orfzelk
