// Vor.Cfg, read by line number. Whatever the file holds, each value is the text of its own line
// (up to a Ctrl-Z, and up to a bare CR; the message root without the blanks, tabs and
// backslashes after it), no value holds a CR or LF, and the message path gets "\Msg" exactly
// when the file has its line. A root or boss address that would not stand as one word in a
// command line gives no site config, only the refusal.
#include "fuzz_support.h"
#include "main/site_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    testing::MemoryFileSystem files;
    files.put("Vor.Cfg", bytes);
    ScriptedConsole console;
    const std::optional<SiteConfig> loaded = loadSiteConfig(console, files);

    const std::vector<std::string> lines = linesOf(bytes.substr(0, bytes.find('\x1a')));
    // A value ends at a bare CR as well, so that none carries one into a control file.
    const auto line = [&](std::size_t number) {
        return number <= lines.size() ? lines[number - 1].substr(0, lines[number - 1].find('\r'))
                                      : std::string();
    };
    std::string root = line(17);
    while (!root.empty() && (root.back() == ' ' || root.back() == '\t' || root.back() == '\\'))
        root.pop_back();
    const auto oneWord = [](const std::string& value) {
        for (const char c : value) {
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F ||
                std::string_view("&|<>^%,;=\"").find(c) != std::string_view::npos)
                return false;
        }
        return true;
    };
    if (!oneWord(root) || !oneWord(line(25))) {
        FUZZ_CHECK(!loaded);
        FUZZ_CHECK(console.out.rfind("\aVor.Cfg line ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(loaded);
    const SiteConfig& site = *loaded;
    FUZZ_CHECK(site.messagePath == (lines.size() >= 17 ? root + "\\Msg" : std::string()));
    FUZZ_CHECK(site.bossNodeAddress == line(25));
    FUZZ_CHECK(site.osName == line(47));
    FUZZ_CHECK(site.useOs2Tools == startsWithIgnoreCase(site.osName, "OS/"));
    for (const std::string* value : {&site.messagePath, &site.bossNodeAddress, &site.osName})
        FUZZ_CHECK(value->find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(console.out.rfind("\nMESSAGE PATH = " + site.messagePath, 0) == 0);
    return 0;
}
