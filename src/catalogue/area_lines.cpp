/*
 * Takes the tag and base out of squish.cfg area lines, and tells whether a DOS path names a
 * message base that was added before. Paths are split as text first, and MessageBases groups them
 * by name. Only when contains() meets a known name does BaseLocator ask the file system for
 * directories. It keeps those answers as long as it lives, so later changes on disk go unnoticed.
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
    // The whole word must match, while an EchoArea line is known by its first characters alone:
    // "NetAreas" is no area line.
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

BaseLocator::Parts BaseLocator::split(std::string_view dosPath) {
    DosPathParts path = splitDosPath(dosPath);
    Parts parts;
    if (path.drive != 0) {
        parts.directory += path.drive;
        parts.directory += ':';
    }
    if (path.rooted)
        parts.directory += '\\';
    for (std::size_t up = 0; up < path.ups; ++up)
        parts.directory += "..\\";
    // Without components the name stays empty. Otherwise the last one is the name: drive C,
    // rooted, with sq, msg and net gives the directory "C:\sq\msg" and the name "NET".
    if (!path.components.empty()) {
        parts.name = upperAscii(path.components.back());
        path.components.pop_back();
    }
    for (std::size_t i = 0; i < path.components.size(); ++i) {
        if (i > 0)
            parts.directory += '\\';
        parts.directory += path.components[i];
    }
    return parts;
}

std::optional<std::string_view> BaseLocator::writtenName(std::string_view dosPath) {
    takeDrive(dosPath);
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    // Steps back over closing separators and "." parts: "msg\net\.\" gives "net". Each "."
    // shortens the path, so the loop ends, at worst with an empty name. What ".." leaves as the
    // last name takes a full split to know.
    while (true) {
        while (!dosPath.empty() && isSeparator(dosPath.back()))
            dosPath.remove_suffix(1);
        std::size_t start = dosPath.size();
        while (start > 0 && !isSeparator(dosPath[start - 1]))
            --start;
        const std::string_view name = dosPath.substr(start);
        if (name == "..")
            return std::nullopt;
        if (name != ".")
            return name;
        dosPath = dosPath.substr(0, start);
    }
}

// Expects parts.name in upper case, as split() leaves it, since only the directory is folded here.
// Spellings of a directory that differ in ASCII case thus share one lookup.
std::string BaseLocator::keyOf(const Parts& parts) {
    std::string directory = upperAscii(parts.directory);
    auto found = directories_.find(directory);
    if (found == directories_.end()) {
        std::string place = files_.canonicalPath(directory);
        found = directories_.emplace(std::move(directory), std::move(place)).first;
    }
    // A name never holds a line feed: the key cannot be another directory's.
    return found->second + '\n' + parts.name;
}

void MessageBases::add(std::string_view dosPath) {
    if (dosPath.empty())
        return;
    BaseLocator::Parts parts = BaseLocator::split(dosPath);
    auto found = named_.find(parts.name);
    if (found == named_.end())
        found = named_.emplace(parts.name, Named()).first;
    // Only queued here; contains() locates it when a path of the same name is asked about.
    found->second.unlocated.push_back(std::move(parts.directory));
}

bool MessageBases::contains(std::string_view dosPath) {
    if (dosPath.empty())
        return false;
    // Most paths asked about are of another name: they cost no more than this look.
    if (const std::optional<std::string_view> name = BaseLocator::writtenName(dosPath);
        name && named_.find(*name) == named_.end())
        return false;
    // A path ending in ".." gets this far without a name test, so the name is looked up again
    // after the split.
    const BaseLocator::Parts parts = BaseLocator::split(dosPath);
    const auto found = named_.find(parts.name);
    if (found == named_.end())
        return false;
    Named& named = found->second;
    for (std::string& directory : named.unlocated)
        named.keys.insert(locator_.keyOf({std::move(directory), parts.name}));
    // The loop moved the texts out, so entries left here would be located next time as other
    // directories. Clearing also means that each added directory is turned into a key once.
    named.unlocated.clear();
    return named.keys.count(locator_.keyOf(parts)) != 0;
}

}  // namespace orfzelk
