// The limit rewrite over any squish.cfg. The input holds the typed lines (area numbers and
// limits, then the answer), up to an empty line twice, then squish.cfg. Every line other than
// the chosen areas' lines stays byte-identical and in order, the file keeps its number of lines,
// the areas read again keep their paths, every area is chosen once, and each chosen area whose
// flag is "-$m", or a bare "-$" given a limit, shows the limit typed last once the file was
// rewritten, unless the editor said it cannot process the line.
#include <algorithm>
#include <set>

#include "catalogue/echo_area_table.h"
#include "catalogue/limit_editor.h"
#include "fuzz_support.h"
#include "main/limit_dialogue.h"

namespace {
std::vector<std::string> pathsOf(const orfzelk::EchoAreaTable& table) {
    std::vector<std::string> paths;
    for (const orfzelk::EchoAreaRow& row : table.rows)
        paths.push_back(row.areaPath);
    return paths;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::optional<InputParts> parts = partsOf(data, size, "\n\n\n");
    if (!parts)
        return 0;
    const std::string keys = parts->before + "\n\nY";
    const std::string& squishCfg = parts->after;

    testing::MemoryFileSystem files;
    files.put("squish.cfg", squishCfg);
    ScriptedConsole console(keys);
    const EchoAreaRead read = readEchoAreaTable(files);
    FUZZ_CHECK(read.table);
    const EchoAreaTable table = *read.table;
    const LimitOutcome outcome = editMessageLimits(console, files, table);
    FUZZ_CHECK(outcome.exitCode == 0);
    const std::string* written = files.get("squish.cfg");
    FUZZ_CHECK(written != nullptr);

    const std::vector<std::string> before = textLinesOf(squishCfg);
    const std::vector<std::string> after = textLinesOf(*written);
    FUZZ_CHECK(before.size() == after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            FUZZ_CHECK(isEchoAreaLine(before[i]) && isEchoAreaLine(after[i]));
    }

    const EchoAreaRead again = readEchoAreaTable(files);
    FUZZ_CHECK(again.table);
    FUZZ_CHECK(pathsOf(*again.table) == pathsOf(table));
    // An area typed again has one entry, with the limit typed last.
    const ChosenAreas& chosen = outcome.chosen;
    std::set<std::size_t> rows;
    for (const ChosenArea& area : chosen.areas)
        FUZZ_CHECK(rows.insert(area.row).second);
    for (const ChosenArea& area : chosen.areas) {
        const std::size_t row = area.row;
        // The editor rewrites the flag the table reads, when it starts a word, and says when it
        // cannot.
        const std::string refused = formatText("Cannot process area %zu ", row + 1);
        const std::string& limit = table[row].areaLimit;
        const bool bareGetsLimit = limit == "-$" && !area.limit.empty();
        if (files.exists("squish.wrk") && (limit.rfind("-$M", 0) == 0 || bareGetsLimit) &&
            !holds(console.out, refused))
            FUZZ_CHECK((*again.table)[row].areaLimit == "-$M" + area.limit);
    }
    return 0;
}
