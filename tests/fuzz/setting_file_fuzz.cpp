// orfzelk.cfg, read into settings and warnings. Whatever the file holds: each warning names the
// file and a line of its text that holds a keyword, and is what that line gives when it is read
// alone, so a wrong line never changes what the others give; the file with LF line ends or with
// comment lines put before it gives the same settings; every value is one that the file could
// give: words without control bytes, names without blanks at either end, addresses that read
// back as written.
#include <algorithm>

#include "catalogue/setting_file.h"
#include "fuzz_support.h"

namespace {

bool holdsControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), orfzelk::isControlByte);
}

bool isWord(std::string_view text) {
    return !text.empty() && !holdsControlByte(text) && text.find(' ') == std::string_view::npos &&
           text.find(';') == std::string_view::npos;
}

bool isName(std::string_view text) {
    return !text.empty() && !holdsControlByte(text) && text.front() != ' ' && text.back() != ' ' &&
           text.find(';') == std::string_view::npos;
}

std::string withLfLineEnds(std::string_view bytes) {
    std::string lf;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        lf += bytes[i];
    }
    return lf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    testing::MemoryFileSystem files;
    files.put("orfzelk.cfg", bytes);
    const SettingsRead read = readSettingFile(files);
    FUZZ_CHECK(read.read.ok());

    const std::vector<std::string> lines = textLinesOf(bytes);
    for (const SettingWarning& warning : read.warnings) {
        FUZZ_CHECK(warning.file == "orfzelk.cfg");
        FUZZ_CHECK(warning.line >= 1 && warning.line <= lines.size());
        FUZZ_CHECK(!warning.reason.empty());
    }
    // Each line read alone gives the warnings that it gives in the file, in the same order.
    auto warning = read.warnings.begin();
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        for (const SettingWarning& alone : parseSettings(lines[number - 1]).warnings) {
            FUZZ_CHECK(alone.line == 1);
            FUZZ_CHECK(warning != read.warnings.end() && warning->line == number &&
                       warning->reason == alone.reason);
            ++warning;
        }
    }
    FUZZ_CHECK(warning == read.warnings.end());

    // Line ends and comment lines change nothing but the line numbers.
    const SettingsRead lf = parseSettings(withLfLineEnds(bytes));
    FUZZ_CHECK(lf.settings == read.settings);
    FUZZ_CHECK(lf.warnings == read.warnings);
    const SettingsRead commented = parseSettings("; settings\r\n\r\n" + bytes);
    FUZZ_CHECK(commented.settings == read.settings);
    FUZZ_CHECK(commented.warnings.size() == read.warnings.size());
    for (std::size_t i = 0; i < read.warnings.size(); ++i) {
        FUZZ_CHECK(commented.warnings[i].line == read.warnings[i].line + 2);
        FUZZ_CHECK(commented.warnings[i].reason == read.warnings[i].reason);
    }

    const Settings& settings = read.settings;
    FUZZ_CHECK(isWord(settings.refuseFile));
    FUZZ_CHECK(!settings.logFile || isWord(*settings.logFile));
    FUZZ_CHECK(!settings.areafixPassword || isWord(*settings.areafixPassword));
    FUZZ_CHECK(isName(settings.areafixName) && isName(settings.sysopName));
    if (settings.acceptFrom) {
        for (const AddressPattern& pattern : *settings.acceptFrom)
            FUZZ_CHECK(parseAddressPattern(addressPatternText(pattern)) == pattern);
    }
    FUZZ_CHECK(settings.maxNewAreas <= kLargestMaxNewAreas);
    return 0;
}
