/*
 * Takes DOS paths apart and keeps the table of mapped drive letters. Both parsers first let
 * takeDrive strip the drive from their view, so that the test for a leading separator sees what
 * follows the colon. parseDosPath splits at backslashes alone and copies the components as
 * written, while splitDosPath also splits at slashes and resolves the dots. DriveMap upper-cases
 * letters on storing and on lookup, so either case finds the same entry.
 */
#include "common/dos_path.h"

#include "common/file_system.h"
#include "common/text.h"

namespace orfzelk {

char takeDrive(std::string_view& path) {
    if (path.size() < 2 || path[1] != ':' ||
        !((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return 0;
    const char drive = toUpperAscii(path[0]);
    path.remove_prefix(2);
    return drive;
}

DosPath parseDosPath(std::string_view path) {
    DosPath result;
    result.drive = takeDrive(path);
    result.fromRoot = !path.empty() && path.front() == '\\';
    std::size_t start = 0;
    // The bound includes the size so that the last component is taken; start then becomes size + 1
    // and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            result.components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

DosPathParts splitDosPath(std::string_view path) {
    DosPathParts parts;
    parts.drive = takeDrive(path);
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    parts.rooted = !path.empty() && isSeparator(path.front());
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::string_view component = path.substr(start, end - start);
        // The relative "A\..\..\B" drops A, counts one step up and leaves ups = 1 with B; the
        // rooted "\..\B" leaves just B.
        if (component == "..") {
            if (!parts.components.empty())
                parts.components.pop_back();
            else if (!parts.rooted)
                ++parts.ups;
        } else if (!component.empty() && component != ".") {
            // The components are views into the caller's text, which must outlive them.
            parts.components.push_back(component);
        }
        start = end + 1;
    }
    return parts;
}

DriveMap DriveMap::fromEnvironment() {
    DriveMap map;
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
        const std::string variable = std::string(kVariablePrefix) + drive;
        if (std::string value = hostEnvironment(variable.c_str()); !value.empty())
            map.set(drive, std::move(value));
    }
    return map;
}

void DriveMap::set(char drive, std::string directory) {
    directories_[toUpperAscii(drive)] = std::move(directory);
}

std::optional<std::string> DriveMap::directoryOf(char drive) const {
    const auto found = directories_.find(toUpperAscii(drive));
    if (found == directories_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace orfzelk
