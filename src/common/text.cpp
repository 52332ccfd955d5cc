/*
 * Stateless helpers that fold case, format, read numbers and split lines into words. The word
 * functions separate only at space and tab, so a CR or LF counts as part of a word, while
 * parseDecimal also skips those before a number. Calling firstWord and then skipWord in turn walks
 * a line word by word.
 */
#include "common/text.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace orfzelk {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toUpperAscii(c);
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toLowerAscii(c);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    }
    return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    // A formatting error (negative size) and an empty result both give an empty string.
    if (size > 0) {
        // One byte more for the terminating NUL that vsnprintf writes; the second resize drops it.
        out.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(size));
    }
    va_end(again);
    return out;
}

long parseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. With a 32-bit long,
        // 214748364 followed by 7 passes, but followed by 8 the bound is 214748363 and the value
        // is clamped.
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool isCommentLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i < line.size() && line[i] == ';';
}

bool containsWord(std::string_view line, std::string_view word) {
    if (word.empty())
        return false;
    // A hit inside a longer word does not end the search: "net" in "netmail net" fails at 0 and
    // matches at 8.
    for (std::size_t at = line.find(word); at != std::string_view::npos;
         at = line.find(word, at + 1)) {
        const bool startOk = at == 0 || isBlank(line[at - 1]);
        const std::size_t after = at + word.size();
        const bool endOk = after == line.size() || isBlank(line[after]);
        if (startOk && endOk)
            return true;
    }
    return false;
}

// The result points into the caller's text, and is empty when there are only blanks.
std::string_view firstWord(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    return text.substr(start, end - start);
}

std::string_view skipWord(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    while (i < text.size() && !isBlank(text[i]))
        ++i;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

}  // namespace orfzelk
