// The mail.bat rewrite over any file. The lines before the region's start marker and from its end
// marker on stay byte-identical and in order; the region read again lists the areas of squish.cfg
// once each, in order; a file without a whole region is left as it is; a second run changes
// nothing.
#include "fuzz_support.h"
#include "writers/mail_bat.h"

namespace orfzelk::fuzz {
namespace {

const std::string kSquishCfg =
    "EchoArea FIDO.TEST  C:\\FIDO\\Msg\\FIDOTEST  -$m200  2:2448/41\r\n"
    "; EchoArea GONE     C:\\FIDO\\Msg\\GONE\r\n"
    "EchoArea LOCAL      C:\\FIDO\\Msg\\LOCAL     -$m100\r\n"
    "ECHOAREA R50.SYSOP  C:\\FIDO\\Msg\\R50_YSOP\r\n";
const std::vector<std::string> kPaths = {"C:\\FIDO\\Msg\\FIDOTEST", "C:\\FIDO\\Msg\\LOCAL",
                                         "C:\\FIDO\\Msg\\R50_YSOP"};

std::string rewrite(const std::string& mailBat) {
    MemoryFiles files;
    files.put("mail.bat", mailBat);
    files.put("squish.cfg", kSquishCfg);
    ScriptedConsole console;
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    rewriteMailBat(console, files, site, readEchoAreaTable(files));
    return *files.get("mail.bat");
}

std::size_t find(const std::vector<std::string>& lines, std::size_t from, std::string_view marker) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (startsWithIgnoreCase(lines[i], marker))
            return i;
    }
    return lines.size();
}

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk::fuzz;
    const std::string mailBat(reinterpret_cast<const char*>(data), size);
    const std::string once = rewrite(mailBat);
    const std::vector<std::string> before = textLinesOf(mailBat);
    const std::vector<std::string> after = textLinesOf(once);
    // A Ctrl-Z ends the text; it and whatever follows it stay at the end.
    FUZZ_CHECK(orfzelk::splitDosText(once).tail == orfzelk::splitDosText(mailBat).tail);
    const std::size_t start = find(before, 0, ":sqp");
    const std::size_t end = start < before.size() ? find(before, start + 1, ":dos") : before.size();
    if (end == before.size()) {
        FUZZ_CHECK(once == mailBat);
        return 0;
    }
    // The head, then the region, then the end marker and the tail.
    FUZZ_CHECK(after.size() >= start + (before.size() - end));
    FUZZ_CHECK(std::equal(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(start),
                          after.begin()));
    FUZZ_CHECK(std::equal(before.begin() + static_cast<std::ptrdiff_t>(end), before.end(),
                          after.end() - static_cast<std::ptrdiff_t>(before.size() - end)));
    std::vector<std::string> packed;
    for (std::size_t i = start; i < after.size() - (before.size() - end); ++i) {
        if (after[i].rfind("SQPack  ", 0) == 0)
            packed.push_back(after[i].substr(8));
    }
    FUZZ_CHECK(packed == kPaths);
    FUZZ_CHECK(rewrite(once) == once);
    return 0;
}
