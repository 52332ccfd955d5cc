#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orfzelk::testing {

// Why a line of the generated maintenance region is no safe command line, or nothing: a batch
// interpreter would act on a byte of it (one of & | < > ^ % , ; = ", delayed expansion's !, or a
// control byte), or a tool line holds more words than its tool, one path and its switch. A
// remark is never expanded, so its "!" is none.
inline std::string unsafeCommandLine(std::string_view line) {
    const bool remark = line.starts_with("REM ");
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "a control byte";
        if (std::string_view("&|<>^%!,;=\"").find(c) != std::string_view::npos &&
            !(remark && c == '!'))
            return std::string("the metacharacter ") + c;
    }
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty() || !words[0].starts_with("SQ"))
        return {};
    const std::size_t expected = words[0].starts_with("SQInfo") ? 3 : 2;
    return words.size() <= expected ? std::string() : "a tool line of more words";
}

}  // namespace orfzelk::testing
