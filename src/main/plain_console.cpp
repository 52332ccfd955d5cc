/*
 * Gathers printed text in one buffer for each output stream, cuts it at line ends and hands each
 * cleaned line that is not empty to the inner console. Text without a line end waits for the rest
 * of its line or for flush, which the destructor calls too.
 */
#include "main/plain_console.h"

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
    // Bells and returns are gone by now, so blanks that stood behind them are trimmed too: "\r
    // text \a" becomes "text".
    std::size_t start = 0;
    while (start < plain.size() && isBlank(plain[start]))
        ++start;
    std::size_t end = plain.size();
    while (end > start && isBlank(plain[end - 1]))
        --end;
    return plain.substr(start, end - start);
}

}  // namespace

void PlainConsole::write(std::string_view text) {
    take(out_, text, false);
}

void PlainConsole::writeDirect(std::string_view text) {
    take(error_, text, true);
}

void PlainConsole::report(std::string_view line) {
    write(std::string(line) + "\n");
}

void PlainConsole::complain(std::string_view line) {
    writeDirect(std::string(line) + "\n");
}

void PlainConsole::flush() {
    // take has already removed the complete lines, so each buffer holds at most one unfinished
    // line.
    emit(out_, false);
    emit(error_, true);
    out_.clear();
    error_.clear();
}

void PlainConsole::take(std::string& pending, std::string_view text, bool toError) {
    pending += text;
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
        emit(std::string_view(pending).substr(start, end - start), toError);
        start = end + 1;
    }
    // Erased only after the loop, as start counts from the front of the buffer: "ab\ncd" emits
    // "ab" and keeps "cd".
    pending.erase(0, start);
}

void PlainConsole::emit(std::string_view line, bool toError) {
    const std::string plain = plainLine(line);
    if (plain.empty())
        return;
    if (toError || plain.front() == '!')
        inner_.writeDirect(plain + "\n");
    else if (!quiet_)
        inner_.write(plain + "\n");
}

}  // namespace orfzelk
