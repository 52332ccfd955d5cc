/*
 * Turns what was read from the settings file into settings plus printable warnings: a failed read
 * other than a missing file gives the first warning, followed by those the reader itself gave.
 */
#include "main/point.h"

#include <string>
#include <utility>

#include "common/point_files.h"

namespace orfzelk {

PointSettings readPointSettings(FileReader& files) {
    SettingsRead read = readSettingFile(files);
    PointSettings point{std::move(read.settings), {}};
    if (!read.read.ok() && !read.read.missing()) {
        point.warnings.push_back(std::string(kSettingFile) + " could not be read: " +
                                 read.read.reason + "; every setting keeps its default");
    }
    for (const SettingWarning& warning : read.warnings)
        point.warnings.push_back(settingWarningText(warning));
    return point;
}

}  // namespace orfzelk
