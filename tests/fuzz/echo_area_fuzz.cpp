// The EchoArea lines of squish.cfg, as the echo area table and the defined areas read them. Every
// row comes from an EchoArea line of its own, in file order, which read again gives the row;
// every EchoArea line's tag is defined; the path is the word after the tag as written, without the
// CRs that end the line; the limit holds no blank or control byte.
#include <algorithm>

#include "catalogue/area_lines.h"
#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    testing::MemoryFileSystem files;
    files.put("squish.cfg", bytes);
    const EchoAreaRead read = readEchoAreaTable(files);
    FUZZ_CHECK(read.table);

    const EchoAreaTable& table = *read.table;
    const std::vector<std::string> lines = textLinesOf(bytes);
    for (std::size_t row = 0; row < table.size(); ++row) {
        const EchoAreaRow& area = table[row];
        // The row's own line, in file order, read again, gives the row.
        FUZZ_CHECK(row == 0 || area.lineIndex > table[row - 1].lineIndex);
        FUZZ_CHECK(area.lineIndex < lines.size() && lines[area.lineIndex] == area.lineText);
        FUZZ_CHECK(isEchoAreaLine(area.lineText));
        const std::optional<EchoAreaRow> again = readEchoAreaLine(area.lineText);
        FUZZ_CHECK(again && again->areaPath == area.areaPath && again->areaLimit == area.areaLimit);
        FUZZ_CHECK(echoAreaPathText(area.lineText) == area.areaPath);
        // The path is the word after the tag, less the CRs that end the line.
        const std::string_view word = firstWord(skipWord(skipWord(area.lineText)));
        FUZZ_CHECK(!area.areaPath.empty() && word.starts_with(area.areaPath));
        if (word.size() > area.areaPath.size()) {
            FUZZ_CHECK(area.lineText.ends_with(word) &&
                       word.find_first_not_of('\r', area.areaPath.size()) == std::string::npos);
        }
        FUZZ_CHECK(area.areaLimit.size() <= kMaxLimitTextLength);
        // A path is one word; a limit ends at a blank or any control byte.
        FUZZ_CHECK(std::none_of(area.areaPath.begin(), area.areaPath.end(), isBlank));
        FUZZ_CHECK(std::none_of(area.areaLimit.begin(), area.areaLimit.end(),
                                [](char c) { return endsAreaWord(c); }));
    }

    // The netmail, local, bad-message and dupe areas are defined as well.
    const DefinedAreas defined = definedAreasOf(readSquishCfg(files));
    std::size_t echoLines = 0;
    std::size_t areaLines = 0;
    for (const std::string& line : lines) {
        if (isEchoAreaLine(line)) {
            ++echoLines;
            const std::string_view tag = echoAreaTag(line);
            FUZZ_CHECK(tag.empty() || defined.defines(tag));
            FUZZ_CHECK(tag.empty() || defined.defines(upperAscii(tag)));
        }
        if (const std::string_view tag = squishAreaTag(line); !tag.empty()) {
            ++areaLines;
            FUZZ_CHECK(defined.defines(tag));
        }
    }
    FUZZ_CHECK(table.size() <= echoLines);
    FUZZ_CHECK(defined.size() <= std::max(areaLines, echoLines));
    return 0;
}
