/*
 * Turns text that arrives in arbitrary pieces into plain whole lines, keeping the unfinished end
 * of ordinary text and of warnings in separate buffers until a newline or flush() completes it.
 */
#include "main/text_sink.h"

#include "common/text.h"

namespace orfzelk {
namespace {

// The line without bells, carriage returns and the blanks around it.
std::string plainLine(std::string_view line) {
    std::string plain;
    plain.reserve(line.size());
    for (const char c : line) {
        if (c != '\a' && c != '\r')
            plain += c;
    }
    std::size_t start = 0;
    while (start < plain.size() && isBlank(plain[start]))
        ++start;
    std::size_t end = plain.size();
    while (end > start && isBlank(plain[end - 1]))
        --end;
    return plain.substr(start, end - start);
}

}  // namespace

// Quiet drops the text before it is buffered; warnings still pass.
void ReportSink::text(std::string_view text) {
    if (!quiet_)
        take(out_, text, false);
}

void ReportSink::warning(std::string_view text) {
    take(error_, text, true);
}

void ReportSink::report(std::string_view line) {
    text(std::string(line) + "\n");
}

void ReportSink::complain(std::string_view line) {
    warning(std::string(line) + "\n");
}

// Needed after the last piece: an end without a newline would otherwise stay unwritten. Clearing
// makes a second flush write nothing.
void ReportSink::flush() {
    emit(out_, false);
    emit(error_, true);
    out_.clear();
    error_.clear();
}

// With "ab" pending, "c\n\nd" emits "abc", then an empty line that emit() drops, and leaves "d"
// pending.
void ReportSink::take(std::string& pending, std::string_view text, bool toError) {
    for (;;) {
        const std::size_t end = text.find('\n');
        // Without a newline, end is npos and substr takes the whole rest.
        pending += text.substr(0, end);
        if (end == std::string_view::npos)
            return;
        emit(pending, toError);
        pending.clear();
        text.remove_prefix(end + 1);
    }
}

void ReportSink::emit(std::string_view line, bool toError) {
    const std::string plain = plainLine(line);
    if (plain.empty())
        return;
    if (toError)
        console_.writeDirect(plain + "\n");
    else
        console_.write(plain + "\n");
}

}  // namespace orfzelk
