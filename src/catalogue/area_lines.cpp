/*
 * Reads the tag and the message base out of the area lines of squish.cfg, and decides when two DOS
 * paths mean the same base. Both readers check the keyword first, so other lines give an empty
 * result. MessageBases stores and looks up paths only through messageBaseKey, so different
 * spellings of one path meet in the same map entry.
 */
#include "catalogue/area_lines.h"

#include <vector>

#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/dos_path.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// The areas of squish.cfg besides its echo areas, each line keyword, tag, base.
constexpr std::string_view kOtherAreaKeywords[] = {"NetArea", "LocalArea", "BadArea", "DupeArea"};

bool isOtherAreaLine(std::string_view line) {
    if (line.empty() || isBlank(line.front()))
        return false;
    const std::string_view keyword = firstWord(line);
    for (const std::string_view known : kOtherAreaKeywords) {
        if (equalsIgnoreCase(keyword, known))
            return true;
    }
    return false;
}

}  // namespace

std::string_view squishAreaTag(std::string_view line) {
    if (isEchoAreaLine(line))
        return echoAreaTag(line);
    // A word ends at a control byte too: a last line may end in a bare CR.
    return isOtherAreaLine(line) ? upToControlByte(firstWord(skipWord(line))) : std::string_view();
}

std::string_view squishAreaBase(std::string_view line) {
    if (!isEchoAreaLine(line) && !isOtherAreaLine(line))
        return {};
    return upToControlByte(firstWord(skipWord(skipWord(line))));
}

MessageBaseKey messageBaseKey(std::string_view dosPath) {
    MessageBaseKey key;
    key.drive = takeDrive(dosPath);
    const bool rooted = !dosPath.empty() && dosPath.front() == '\\';
    std::vector<std::string_view> components;
    std::size_t start = 0;
    // The bound includes the size itself, so an empty path makes one pass with an empty component,
    // which is dropped. The last component sets start to size + 1, which ends the loop.
    while (start <= dosPath.size()) {
        std::size_t end = dosPath.find('\\', start);
        if (end == std::string_view::npos)
            end = dosPath.size();
        const std::string_view component = dosPath.substr(start, end - start);
        // "\A\.\B\..\C" leaves A and C, and so the path "\A\C". The check for an empty list
        // matters, as pop_back on an empty vector is undefined.
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    if (rooted)
        key.path = "\\";
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            key.path += '\\';
        key.path += upperAscii(components[i]);
    }
    return key;
}

void MessageBases::add(std::string_view dosPath) {
    if (dosPath.empty())
        return;
    const MessageBaseKey key = messageBaseKey(dosPath);
    // The string serves as a small set of drive letters, with '\0' as a member of its own: adding
    // "C:\M" and then "\M" gives 'C' and '\0' under "\M".
    std::string& drives = drives_[key.path];
    if (drives.find(key.drive) == std::string::npos)
        drives += key.drive;
}

bool MessageBases::contains(std::string_view dosPath) const {
    if (dosPath.empty())
        return false;
    const MessageBaseKey key = messageBaseKey(dosPath);
    const auto found = drives_.find(key.path);
    if (found == drives_.end())
        return false;
    const std::string& drives = found->second;
    // A missing drive on either side matches. After adding just "C:\M", "\m" is found but "D:\M"
    // is not; once "\M" is added too, "D:\M" is found.
    return key.drive == 0 || drives.find('\0') != std::string::npos ||
           drives.find(key.drive) != std::string::npos;
}

}  // namespace orfzelk
