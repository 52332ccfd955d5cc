// The limit rewrite over any squish.cfg. The input holds the typed lines (area numbers and
// limits, then the answer), up to an empty line twice, then squish.cfg. Every line other than
// the chosen areas' lines stays byte-identical and in order, the file keeps its number of lines,
// the areas read again keep their paths, and when no area is chosen twice, each chosen area
// whose flag is "-$m" shows the typed limit once the file was rewritten, unless the editor said it
// cannot process the line.
#include <algorithm>
#include <map>

#include "catalogue/echo_area_table.h"
#include "catalogue/limit_editor.h"
#include "fuzz_support.h"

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
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n\n\n");
    if (split == std::string::npos)
        return 0;
    const std::string keys = input.substr(0, split + 2) + "Y";
    const std::string squishCfg = input.substr(split + 3);

    MemoryFiles files;
    files.put("squish.cfg", squishCfg);
    ScriptedConsole console(keys);
    Session session(console, files);
    FUZZ_CHECK(scanEchoAreas(session));
    const EchoAreaTable table = session.echoAreas;
    FUZZ_CHECK(runTool(session, editMessageLimits) == 0);
    const std::string* written = files.get("squish.cfg");
    FUZZ_CHECK(written != nullptr);

    const std::vector<std::string> before = textLinesOf(squishCfg);
    const std::vector<std::string> after = textLinesOf(*written);
    FUZZ_CHECK(before.size() == after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            FUZZ_CHECK(isEchoAreaLine(before[i]) && isEchoAreaLine(after[i]));
    }

    // A flag before an area's path is one the table does not read; the editor rewrites it, and
    // with it whatever of the path its value runs into.
    for (const std::string& line : before) {
        const std::size_t colon = line.find(':');
        const std::size_t flag = line.find("-$");
        if (isEchoAreaLine(line) && colon != std::string::npos && flag != std::string::npos &&
            flag + 1 < colon)
            return 0;
    }
    Session again(console, files);
    FUZZ_CHECK(scanEchoAreas(again));
    FUZZ_CHECK(pathsOf(again.echoAreas) == pathsOf(table));
    const ChosenAreas& chosen = session.chosenAreas;
    // An area chosen twice is sought again after its line, so the entries after it are not met.
    std::map<int, int> times;
    for (const int row : chosen.rows) {
        if (++times[row] > 1)
            return 0;
    }
    for (std::size_t i = 0; i < chosen.chosenCount(); ++i) {
        const auto row = static_cast<std::size_t>(chosen.rows[i]);
        // The editor takes a flag only at the start of a word, and says when it finds none.
        const std::string refused = formatText("Cannot process area %zu ", row + 1);
        // The table reads the first "-$" after the drive letter, the editor the first flag in
        // the line: they agree on a line with one flag.
        const std::string& own = table[row].lineText;
        const bool oneFlag = own.find("-$") == own.rfind("-$");
        if (oneFlag && files.exists("squish.wrk") && table[row].areaLimit.rfind("-$M", 0) == 0 &&
            console.out.find(refused) == std::string::npos)
            FUZZ_CHECK(again.echoAreas[row].areaLimit == "-$M" + chosen.chosenLimits[i]);
    }
    return 0;
}
