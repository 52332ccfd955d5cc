// The mail.bat rewrite over any file, and over any paths in squish.cfg: the input is mail.bat,
// optionally followed by kPathsMarker and one area path a line, each given an EchoArea line of
// its own. The lines before the region's start marker and from its end marker on stay
// byte-identical and in order; the region lists, once each and in order, the areas of squish.cfg
// whose path a batch interpreter takes as it stands, and no line of it holds a byte that the
// interpreter would act on; a file without a whole region is left as it is; a second run changes
// nothing.
#include "../support/batch_line_check.h"
#include "catalogue/echo_area_table.h"
#include "fuzz_support.h"
#include "writers/mail_bat.h"

namespace orfzelk::fuzz {
namespace {

const std::string kSquishCfg =
    "EchoArea FIDO.TEST  C:\\FIDO\\Msg\\FIDOTEST  -$m200  2:2448/41\r\n"
    "; EchoArea GONE     C:\\FIDO\\Msg\\GONE\r\n"
    "EchoArea LOCAL      C:\\FIDO\\Msg\\LOCAL     -$m100\r\n"
    "ECHOAREA R50.SYSOP  C:\\FIDO\\Msg\\R50_YSOP\r\n";
const std::string_view kPathsMarker = std::string_view("\0paths\0", 7);

// squish.cfg with one more area for each line of `paths`.
std::string squishCfgWith(std::string_view paths) {
    std::string text = kSquishCfg;
    std::size_t area = 0;
    for (const Line& line : LineList(paths))
        text +=
            "EchoArea FUZZ" + std::to_string(++area) + " " + std::string(line.text) + " -$m50\r\n";
    return text;
}

// The paths that the region must list: those of the table's rows that a command line takes.
std::vector<std::string> expectedPaths(const std::string& squishCfg) {
    testing::MemoryFileSystem files;
    files.put("squish.cfg", squishCfg);
    const EchoAreaRead read = readEchoAreaTable(files);
    FUZZ_CHECK(read.table);
    std::vector<std::string> paths;
    for (const EchoAreaRow& row : read.table->rows) {
        if (testing::unsafeCommandLine("SQPack  " + row.areaPath).empty())
            paths.push_back(row.areaPath);
    }
    return paths;
}

std::string rewrite(const std::string& mailBat, const std::string& squishCfg) {
    testing::MemoryFileSystem files;
    files.put("mail.bat", mailBat);
    files.put("squish.cfg", squishCfg);
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    rewriteMailBat(files, site, readEchoAreaTable(files));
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
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = input.find(kPathsMarker);
    const std::string mailBat = input.substr(0, marker);
    const std::string squishCfg =
        marker == std::string::npos
            ? kSquishCfg
            : squishCfgWith(std::string_view(input).substr(marker + kPathsMarker.size()));
    const std::string once = rewrite(mailBat, squishCfg);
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
        FUZZ_CHECK(orfzelk::testing::unsafeCommandLine(after[i]).empty());
        if (after[i].rfind("SQPack  ", 0) == 0)
            packed.push_back(after[i].substr(8));
    }
    FUZZ_CHECK(packed == expectedPaths(squishCfg));
    FUZZ_CHECK(rewrite(once, squishCfg) == once);
    return 0;
}
