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

// Whether a line that begins so may still be a warning: its first character that is no bell,
// carriage return or blank is "!", or it has none yet.
bool mayBeWarning(std::string_view start) {
    for (const char c : start) {
        if (c != '\a' && c != '\r' && !isBlank(c))
            return c == '!';
    }
    return true;
}

}  // namespace

void PlainConsole::write(std::string_view text) {
    take(out_, droppingOut_, text, false);
}

void PlainConsole::writeDirect(std::string_view text) {
    take(error_, droppingError_, text, true);
}

void PlainConsole::report(std::string_view line) {
    write(std::string(line) + "\n");
}

void PlainConsole::complain(std::string_view line) {
    writeDirect(std::string(line) + "\n");
}

void PlainConsole::flush() {
    emit(out_, false);
    emit(error_, true);
    out_.clear();
    error_.clear();
    droppingOut_ = false;
    droppingError_ = false;
}

// Each piece of text is looked at once, however long the line it belongs to grows: a progress
// line rewritten in place for every line of a large file ends only at the next line feed.
void PlainConsole::take(std::string& pending, bool& dropping, std::string_view text, bool toError) {
    for (;;) {
        const std::size_t end = text.find('\n');
        if (!dropping) {
            pending += text.substr(0, end);
            if (quiet_ && !toError && !mayBeWarning(pending)) {
                pending.clear();
                dropping = true;
            }
        }
        if (end == std::string_view::npos)
            return;
        if (!dropping)
            emit(pending, toError);
        pending.clear();
        dropping = false;
        text.remove_prefix(end + 1);
    }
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
