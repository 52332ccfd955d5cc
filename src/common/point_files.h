#pragma once

#include <array>
#include <string_view>

namespace orfzelk {

// The one spelling of every file that the tools read or replace in the point directory. A name
// resolves to an existing file of any letter case, the exact spelling first, so every tool that
// spells a file the same way takes the same file.
inline constexpr std::string_view kSquishCfg = "squish.cfg";
inline constexpr std::string_view kSquishBak = "squish.bak";
// The limit editor keeps its backup of squish.cfg apart from the one the other tools write.
inline constexpr std::string_view kLimitEditorBackup = "squish.wrk";
inline constexpr std::string_view kMsgedCfg = "msged.cfg";
inline constexpr std::string_view kMsgedBak = "msged.bak";
inline constexpr std::string_view kMailBat = "mail.bat";
inline constexpr std::string_view kMailBak = "mail.bak";
inline constexpr std::string_view kSiteConfig = "Vor.Cfg";
// The run lock of the point directory; the file stays when the run ends.
inline constexpr std::string_view kRunLockFile = "orfzelk.lck";
// The program's own settings, optional; and the refuse file unless the settings name another.
inline constexpr std::string_view kSettingFile = "orfzelk.cfg";
inline constexpr std::string_view kDefaultRefuseFile = "orfzelk.ref";
// The change log unless --log or the settings name another.
inline constexpr std::string_view kDefaultLogFile = "orfzelk.log";

// A control file and the backup that receives its old content on every change.
struct ControlFileNames {
    std::string_view control;
    std::string_view backup;
};

inline constexpr ControlFileNames kSquishFiles = {kSquishCfg, kSquishBak};
inline constexpr ControlFileNames kMsgedFiles = {kMsgedCfg, kMsgedBak};
inline constexpr ControlFileNames kMailFiles = {kMailBat, kMailBak};

// The files of a point directory that the tools read; any of them makes a directory a point.
inline constexpr std::array kPointFiles = {kSiteConfig, kSquishCfg, kMsgedCfg, kMailBat};

// Every file that a tool replaces, and so every file beside which a killed run may have left a
// temporary copy.
inline constexpr std::array kReplacedFiles = {
    kSquishCfg, kSquishBak, kLimitEditorBackup, kMsgedCfg, kMsgedBak, kMailBat, kMailBak};

}  // namespace orfzelk
