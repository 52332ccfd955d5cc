#pragma once

// What every fuzz target shares: files held in memory (MemoryFileSystem), a session over them,
// and the check that fails a run loudly.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/lines.h"
#include "common/process_end.h"
#include "common/scripted_console.h"
#include "common/session.h"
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

// One run of a tool over the files; gives the exit code when it ended the process.
template <typename Tool>
std::optional<int> runTool(Session& session, Tool&& tool) {
    try {
        tool(session);
    } catch (const ProcessEnd& end) {
        return end.exitCode;
    }
    return std::nullopt;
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

// Vor.Cfg of a DOS point whose message root is C:\FIDO.
inline std::string siteConfig() {
    std::string text;
    for (int line = 1; line <= 48; ++line) {
        text += line == 17   ? "C:\\FIDO"
                : line == 25 ? "2:2448/41"
                : line == 47 ? "DOS"
                             : "Setting " + std::to_string(line);
        text += "\r\n";
    }
    return text;
}

}  // namespace orfzelk::fuzz
