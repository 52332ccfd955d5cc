#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lets the compiler check the arguments of a printf-style function against its format.
#if defined(__MINGW_PRINTF_FORMAT)
#define ORFZELK_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define ORFZELK_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define ORFZELK_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

// Text is bytes: only the ASCII letters A-Z and a-z ever change case, whatever the locale.
namespace orfzelk {

constexpr char toUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
constexpr char toLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A CR, a LF, a tab or any other byte below 0x20, or DEL.
constexpr bool isControlByte(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
// The text up to its first control byte.
constexpr std::string_view upToControlByte(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !isControlByte(text[end]))
        ++end;
    return text.substr(0, end);
}

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);

// The names as a list in prose: "A", "A and B", "A, B and C".
template <typename Names>
std::string listedInProse(const Names& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// printf-style formatting into a string ("%-11s", "%10s", "%3d" as in C).
std::string formatText(const char* format, ...) ORFZELK_PRINTF_FORMAT(1, 2);

// Reads a typed number as the C library's atoi does: leading blanks and one sign are allowed,
// reading stops at the first other character, and text that does not begin with a number gives 0.
// Values beyond the range of long are clamped.
long parseDecimal(std::string_view text);

// A line whose first non-blank character is ';'.
bool isCommentLine(std::string_view line);

// Whether `word` stands in `line` as a whole word: preceded by the line start or a blank and
// followed by a blank or the line end. Exact letter case. Used to find an area by its path.
bool containsWord(std::string_view line, std::string_view word);

// The first blank-separated words of a line.
std::string_view firstWord(std::string_view text);
std::string_view skipWord(std::string_view text);  // the text after the first word and its blanks

}  // namespace orfzelk
