#include "main/site_config.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/area_name.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/report_facts.h"

namespace orfzelk {
namespace {

constexpr std::string_view kMessageDirectory = "\\Msg";
constexpr std::string_view kOs2Prefix = "OS/";
// A DOS editor may close a text file with Ctrl-Z; nothing after it belongs to the text.
constexpr char kDosEndOfFile = 0x1A;

// "line 47", "lines 25 and 47", "lines 17, 25 and 47".
std::string nameLines(const std::vector<int>& numbers) {
    std::string text = numbers.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// The message root without the blanks, tabs and backslashes after it: "C:\FIDO " and
// "C:\FIDO\" are C:\FIDO, which the message directory is appended to.
std::string withoutTrailingSeparators(std::string root) {
    while (!root.empty() && (isBlank(root.back()) || root.back() == '\\'))
        root.pop_back();
    return root;
}

}  // namespace

SiteConfigRead readSiteConfig(FileReader& files) {
    SiteConfigRead read;
    std::string bytes;
    if (FileResult result = files.readFile(kSiteConfig, bytes); !result.ok()) {
        read.unreadable = true;
        read.failure = std::move(result);
        return read;
    }
    if (const std::size_t end = bytes.find(kDosEndOfFile); end != std::string::npos)
        bytes.resize(end);
    const LineList list(bytes);
    const std::vector<Line> lines(list.begin(), list.end());
    read.lineCount = lines.size();

    // Each value is its line up to the line end or a bare CR before it, so that no value carries
    // a CR into a new line of a control file; a line the file does not have leaves the value
    // empty.
    auto lineText = [&](int number) -> std::string {
        if (static_cast<std::size_t>(number) > lines.size()) {
            read.missing.push_back(number);
            return {};
        }
        const std::string_view text = lines[static_cast<std::size_t>(number) - 1].text;
        return std::string(text.substr(0, text.find('\r')));
    };
    SiteConfig site;
    site.messagePath = withoutTrailingSeparators(lineText(kMessagePathLine));
    site.bossNodeAddress = lineText(kBossNodeLine);
    if (!isBatchSafeText(site.messagePath))
        read.refused.push_back({kMessagePathLine, "message root", site.messagePath});
    if (!isBatchSafeText(site.bossNodeAddress))
        read.refused.push_back({kBossNodeLine, "boss node address", site.bossNodeAddress});
    if (!read.refused.empty()) {
        read.missing.clear();
        return read;
    }
    site.osName = lineText(kOsNameLine);
    site.useOs2Tools = startsWithIgnoreCase(site.osName, kOs2Prefix);
    if (lines.size() >= static_cast<std::size_t>(kMessagePathLine))
        site.messagePath += kMessageDirectory;
    read.site = std::move(site);
    return read;
}

std::string siteConfigLine(const SiteConfig& site) {
    return "\nMESSAGE PATH = " + site.messagePath +
           " - BOSSNODE ADDRESS = " + site.bossNodeAddress + " - " + site.osName + "\n";
}

std::string refusedValueText(const RefusedSiteValue& refused) {
    return formatText("\aVor.Cfg line %d, the %s, holds a blank or one of & | < > ^ %% , ; = \": ",
                      refused.line, std::string(refused.what).c_str()) +
           showAreaName(refused.value) + "\nPlease correct that line: nothing was changed.\n";
}

std::string missingLinesWarning(const SiteConfigRead& read) {
    if (read.missing.empty())
        return {};
    const std::size_t lineCount = read.lineCount;
    const std::string has = lineCount == 1   ? "only 1 line"
                            : lineCount == 0 ? "no lines"
                                             : formatText("only %zu lines", lineCount);
    const bool one = read.missing.size() == 1;
    return "Warning: Vor.Cfg has " + has + "; " + nameLines(read.missing) + (one ? " is" : " are") +
           " missing, so " + (one ? "its value stays" : "their values stay") + " empty.\n";
}

std::string siteConfigUnreadableText(FileReader& files, const SiteConfigRead& read) {
    return "\aOpen " + placeText(files, kSiteConfig) + " failed: " + read.failure.reason + "\n\r";
}

std::optional<SiteConfig> loadSiteConfig(Console& console, FileReader& files) {
    const SiteConfigRead read = readSiteConfig(files);
    if (read.unreadable) {
        console.write(siteConfigUnreadableText(files, read));
        return std::nullopt;
    }
    for (const RefusedSiteValue& refused : read.refused)
        console.write(refusedValueText(refused));
    if (read.site) {
        console.write(siteConfigLine(*read.site));
        console.write(missingLinesWarning(read));
    }
    return read.site;
}

}  // namespace orfzelk
