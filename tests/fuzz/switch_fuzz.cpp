// The command-line switch. Which tool runs, and with which modes, depends only on which letters
// the first argument holds, in any case and any order: the input as given and reversed in the
// other letter case must choose alike. Later arguments never count.
#include "fuzz_support.h"
#include "main/startup.h"

namespace orfzelk::fuzz {
namespace {

struct Choice {
    std::string tools;  // the tools called, in order
    bool add = false, list = false, size = false, remove = false;
    int exitCode = -1;
    std::string out;

    bool operator==(const Choice&) const = default;
};

Choice choose(const std::vector<std::string>& arguments) {
    testing::MemoryFileSystem files;
    files.put("Vor.Cfg", siteConfig());
    ScriptedConsole console;
    Choice choice;
    const auto note = [&](const char* tool, const Session& session) {
        choice.tools += tool;
        choice.add = session.modes.addMode;
        choice.list = session.modes.listMode;
        choice.size = session.modes.sizeMode;
        choice.remove = session.modes.removeMode;
    };
    const Tools tools{
        .removal = [&](Session& s) { note("removal ", s); },
        .removalTitle = [&](Session& s) { note("removal title ", s); },
        .listing = [&](Session& s) { note("listing ", s); },
        .limitNotice = [&](Session& s) { note("limit notice ", s); },
        .limits = [&](Session& s) { note("limits ", s); },
        .manualEntry = [&](Session& s) { note("entry ", s); },
        .scan =
            [&](Session& s) {
                note("scan ", s);
                return 0;
            },
        .orphanDialogue = [&](Session& s, int) { note("dialogue ", s); },
    };
    choice.exitCode = runOrfzelk(arguments, console, files, tools);
    choice.out = console.out;
    return choice;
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
    FUZZ_CHECK(!given.tools.empty() ||
               given.out.find("ORFZELK is a conglomeration") != std::string::npos);
    FUZZ_CHECK(given.exitCode == 0);

    std::string turned = otherCase(argument);
    std::reverse(turned.begin(), turned.end());
    FUZZ_CHECK(choose({turned, "-x"}) == given);

    // Without a '-' or '/' it is no switch: the scan runs.
    if (argument.find_first_of("-/") == std::string::npos)
        FUZZ_CHECK(given.tools == "scan dialogue " && !given.add && !given.list && !given.size);
    return 0;
}
