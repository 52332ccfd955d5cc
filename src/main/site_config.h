#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"

namespace orfzelk {

// Line numbers (from 1) of the values that Vor.Cfg holds for this program.
inline constexpr int kMessagePathLine = 17;
inline constexpr int kBossNodeLine = 25;
inline constexpr int kOsNameLine = 47;

// A value of Vor.Cfg that would not stand as one word in the control files: its line, what it
// is ("message root", "boss node address") and the value as read.
struct RefusedSiteValue {
    int line = 0;
    std::string_view what;
    std::string value;
};

// What reading Vor.Cfg found. `site` is set unless the file could not be read (`unreadable`) or
// a value was refused; a file that ends before one of the lines leaves that value empty and
// lists the line in `missing`.
struct SiteConfigRead {
    std::optional<SiteConfig> site;
    bool unreadable = false;
    FileResult failure;  // unreadable: why
    std::vector<RefusedSiteValue> refused;
    std::size_t lineCount = 0;
    std::vector<int> missing;
};

// Reads the site's values from Vor.Cfg in the current directory.
SiteConfigRead readSiteConfig(FileReader& files);

// The texts of what was read, as the dialogue shows them: the line that shows the values, the
// warning about missing lines, each refusal, the failure to read (the host path tried and why).
std::string siteConfigLine(const SiteConfig& site);
std::string missingLinesWarning(const SiteConfigRead& read);
std::string refusedValueText(const RefusedSiteValue& refused);
std::string siteConfigUnreadableText(FileReader& files, const SiteConfigRead& read);

// The dialogue's step: reads Vor.Cfg and shows what was read. Nothing when Vor.Cfg cannot be
// read or holds a refused value (that has been shown).
std::optional<SiteConfig> loadSiteConfig(Console& console, FileReader& files);

}  // namespace orfzelk
