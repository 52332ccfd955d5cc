#pragma once

// What every fuzz target shares: files held in memory (MemoryFileSystem), and the check
// that fails a run loudly.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/lines.h"
#include "common/text.h"
#include "support/memory_file_system.h"
#include "support/scripted_console.h"

namespace orfzelk::fuzz {

// A broken property: the input that shows it is what libFuzzer keeps.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

// The two parts of an input that its first `separator` divides.
struct InputParts {
    std::string before;
    std::string after;
};

// Nothing where the input has no `separator`: such an input is not one the target reads.
inline std::optional<InputParts> partsOf(const std::uint8_t* data, std::size_t size,
                                         std::string_view separator) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    return InputParts{std::string(input.substr(0, at)),
                      std::string(input.substr(at + separator.size()))};
}

// Whether `text` holds `part` somewhere.
inline bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The lines of a DOS text, without their line ends: those before its first Ctrl-Z.
inline std::vector<std::string> textLinesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const Line& line : LineList(splitDosText(bytes).text))
        lines.emplace_back(line.text);
    return lines;
}

// The lines of some bytes, without their line ends.
inline std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const Line& line : LineList(bytes))
        lines.emplace_back(line.text);
    return lines;
}

}  // namespace orfzelk::fuzz
