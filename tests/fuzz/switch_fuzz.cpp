// The command-line switch. Which tool runs, and with which modes, depends only on which letters
// the first argument holds, in any case and any order: the input as given and reversed in the
// other letter case must choose alike. Later arguments never count. An argument that begins
// with "--" is a long option instead: it never goes through the letter rules, and on its own it
// starts no dialogue and ends with 0, or with 2 for the drift that --check and --sync find in a
// point of only Vor.Cfg.
#include "fuzz_support.h"
#include "main/startup.h"
#include "support/vor_cfg.h"

namespace orfzelk::fuzz {
namespace {

struct Choice {
    SwitchChoice choice;
    int exitCode = -1;
    std::string out;

    bool operator==(const Choice&) const = default;
};

// What the arguments choose, and what the whole run over a point with only Vor.Cfg shows.
Choice choose(const std::vector<std::string>& arguments) {
    testing::MemoryFileSystem files;
    files.put("Vor.Cfg", testing::vorCfg());
    ScriptedConsole console;
    const int exitCode = runOrfzelk(arguments, console, files);
    return {parseSwitch(arguments), exitCode, console.out};
}

std::string otherCase(std::string text) {
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? toUpperAscii(c) : toLowerAscii(c);
    return text;
}

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk::fuzz;
    const std::string argument(reinterpret_cast<const char*>(data), size);
    const Choice given = choose({argument});
    if (argument.starts_with("--")) {
        FUZZ_CHECK(given.exitCode == 0 ||
                   (given.exitCode == 2 && (argument == "--check" || argument == "--sync")));
        FUZZ_CHECK(given.out.find("MESSAGE PATH") == std::string::npos);
        return 0;
    }
    FUZZ_CHECK((given.choice.tool == orfzelk::Tool::help) ==
               holds(given.out, "ORFZELK is a conglomeration"));
    FUZZ_CHECK(given.exitCode == 0);

    std::string turned = otherCase(argument);
    std::reverse(turned.begin(), turned.end());
    if (!turned.starts_with("--"))
        FUZZ_CHECK(choose({turned, "-x"}) == given);

    // Without a '-' or '/' it is no switch: the scan runs.
    if (argument.find_first_of("-/") == std::string::npos)
        FUZZ_CHECK(given.choice == orfzelk::SwitchChoice{});
    return 0;
}
