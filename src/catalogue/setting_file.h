#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/address_pattern.h"
#include "common/files.h"
#include "common/point_files.h"

namespace orfzelk {

// The settings of orfzelk.cfg, one keyword and its values a line, with their defaults where the
// file does not give them.
inline constexpr std::size_t kDefaultMaxNewAreas = 20;
inline constexpr std::uint32_t kLargestMaxNewAreas = 4294967295u;
inline constexpr std::string_view kDefaultAreafixName = "AreaFix";
inline constexpr std::string_view kDefaultSysopName = "Sysop";

struct Settings {
    // RefuseFile PATH: the masks of the tags that never become areas.
    std::string refuseFile = std::string(kDefaultRefuseFile);
    // AcceptFrom ADDRESS...: the links whose echomail may create areas; every link without the
    // keyword. A keyword whose addresses are all wrong accepts no link: a slip in the file never
    // opens the point to every link.
    std::optional<std::vector<AddressPattern>> acceptFrom;
    // MaxNewAreas N: at most this many areas added in one unattended run.
    std::size_t maxNewAreas = kDefaultMaxNewAreas;
    // LogFile PATH: where the change log goes; nothing for its default.
    std::optional<std::string> logFile;
    // AreafixPassword WORD, AreafixName NAME, SysopName NAME: the areafix request to the boss.
    std::optional<std::string> areafixPassword;
    std::string areafixName = std::string(kDefaultAreafixName);
    std::string sysopName = std::string(kDefaultSysopName);

    // Whether echomail that came from `link` may create areas.
    bool accepts(const NodeAddress& link) const;
    bool operator==(const Settings&) const = default;
};

// A line of the setting file that was left out, and why. The other lines still apply.
struct SettingWarning {
    std::string file;
    std::size_t line = 0;  // from 1
    std::string reason;

    bool operator==(const SettingWarning&) const = default;
};

// "orfzelk.cfg line 3: unknown keyword "MaxNewArea"".
std::string settingWarningText(const SettingWarning& warning);

struct SettingsRead {
    Settings settings;
    std::vector<SettingWarning> warnings;
    // ok; missing, when there is no setting file (every default); or failed with the reason,
    // when it could not be read (every default too, for the caller to judge).
    FileResult read;
};

// The settings that the text of a setting file gives. Keywords in any letter case; a ';' starts
// a comment that runs to the line end; blank lines are left out; lines end in CR LF or LF, and
// the text at the first Ctrl-Z. Path, address and password values are single words; AreafixName
// and SysopName take the rest of the line. A keyword given again overrides, except AcceptFrom,
// whose addresses add up. `file` names the file in the warnings. Prints nothing.
SettingsRead parseSettings(std::string_view bytes, std::string_view file = kSettingFile);

// The setting file `name` of the point directory, read and parsed as above.
SettingsRead readSettingFile(FileReader& files, std::string_view name = kSettingFile);

}  // namespace orfzelk
