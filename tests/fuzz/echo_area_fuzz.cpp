// The EchoArea lines of squish.cfg, as the echo area table and the defined areas read them. Every
// row comes from an EchoArea line of its own, in file order, and names that line's path; every
// EchoArea line's tag is defined.
#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MemoryFiles files;
    files.put("squish.cfg", bytes);
    ScriptedConsole console;
    Session session(console, files);
    FUZZ_CHECK(scanEchoAreas(session));

    const EchoAreaTable& table = session.echoAreas;
    FUZZ_CHECK(table.areaPaths.size() == table.areaLimits.size());
    const LineList lines(bytes);
    auto line = lines.begin();
    for (std::size_t row = 0; row < table.size(); ++row, ++line) {
        // The row's own line: the next area line whose path the row names.
        while (line != lines.end() && !isEchoAreaLineOf(line->text, table.areaPaths[row]))
            ++line;
        FUZZ_CHECK(line != lines.end());
        FUZZ_CHECK(isEchoAreaLine(line->text));
        FUZZ_CHECK(line->text.find(table.areaPaths[row]) != std::string_view::npos ||
                   table.areaLimits[row] != "n/a");
        FUZZ_CHECK(table.areaLimits[row].size() <= kMaxLimitTextLength);
        FUZZ_CHECK(table.areaPaths[row].find_first_of(" \t\n") == std::string::npos);
    }

    const DefinedAreas defined = readDefinedAreas(files);
    std::size_t areaLines = 0;
    for (const Line& each : lines) {
        if (!isEchoAreaLine(each.text))
            continue;
        ++areaLines;
        const std::string_view tag = echoAreaTag(each.text);
        FUZZ_CHECK(tag.empty() || defined.defines(tag));
        FUZZ_CHECK(tag.empty() || defined.defines(upperAscii(tag)));
    }
    FUZZ_CHECK(table.size() <= areaLines);
    FUZZ_CHECK(defined.size() <= areaLines);
    return 0;
}
