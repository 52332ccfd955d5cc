#pragma once

// What every fuzz target shares: files held in memory (MemoryFileSystem), and the check
// that fails a run loudly.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/lines.h"
#include "common/scripted_console.h"
#include "common/text.h"
#include "support/memory_file_system.h"

namespace orfzelk::fuzz {

// A broken property: the input that shows it is what libFuzzer keeps.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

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
