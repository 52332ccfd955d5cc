// The msged.cfg writer over any file: it reads the area lines of the file to find its block and
// the lines of areas it replaces. The first bytes of the input name the pending areas (one a
// line, up to an empty line), the rest is msged.cfg. Every line that is not an area line of a
// pending area stays byte-identical and in order, each pending area gets one line (a file with
// no block of area lines gets none, is left untouched and is not reported as edited), and a
// second run over the result changes no line.
#include "catalogue/echo_area_table.h"
#include "common/area_name.h"
#include "fuzz_support.h"
#include "writers/msged_writer.h"
#include "writers/new_areas.h"

namespace orfzelk::fuzz {
namespace {

std::string write(const std::vector<std::string>& names, const std::string& msgedCfg) {
    testing::MemoryFileSystem files;
    files.put("msged.cfg", msgedCfg);
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    const NewAreas newAreas =
        settleNewAreas(files, site, {names}, squishCfgLines(readSquishCfg(files)),
                       readMsgedCfg(files))
            .areas;
    const FileUpdate update = insertMsgedAreas(files, site, newAreas);
    FUZZ_CHECK(!update.failed());
    const bool updated = update.changed();
    // Success is told only of a file that got its new lines; any other is left untouched.
    FUZZ_CHECK(updated == !update.areas.empty());
    FUZZ_CHECK(updated || (*files.get("msged.cfg") == msgedCfg && !files.exists("msged.bak")));
    return *files.get("msged.cfg");
}

// A last line without a line end gets one when lines follow it, so a CR at its end may become
// part of that line end.
bool sameLine(std::string_view a, std::string_view b) {
    const auto lessOneCr = [](std::string_view longer, std::string_view shorter) {
        return longer.size() == shorter.size() + 1 && longer.back() == '\r' &&
               longer.starts_with(shorter);
    };
    return a == b || lessOneCr(a, b) || lessOneCr(b, a);
}

bool namesPendingArea(std::string_view line, const std::vector<std::string>& names) {
    if (!startsWithIgnoreCase(line, "Squish echo") && !startsWithIgnoreCase(line, "Fido "))
        return false;
    const std::string upper = upperAscii(line);
    for (const std::string& name : names) {
        if (holds(upper, upperAscii(name)))
            return true;
    }
    return false;
}

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::optional<InputParts> parts = partsOf(data, size, "\n\n");
    if (!parts)
        return 0;
    std::vector<std::string> names;
    for (const std::string& name : linesOf(parts->before)) {
        // Pending areas are safe, distinct names; the scan and the entry see to that.
        if (!isSafeAreaName(name) || names.size() == kMaxPendingAreas)
            return 0;
        for (const std::string& other : names) {
            if (equalsIgnoreCase(name, other))
                return 0;
        }
        names.push_back(name);
    }
    const std::string& msgedCfg = parts->after;

    const std::string once = write(names, msgedCfg);
    // A Ctrl-Z ends the text; it and whatever follows it stay at the end.
    FUZZ_CHECK(splitDosText(once).tail == splitDosText(msgedCfg).tail);
    const std::vector<std::string> before = textLinesOf(msgedCfg);
    const std::vector<std::string> after = textLinesOf(once);
    // The new lines stand together at some place `at`, one per pending area in order; without
    // them the file is the old one less some area lines of pending areas.
    const auto fits = [&](std::size_t at) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!holds(after[at + i], names[i]))
                return false;
        }
        std::size_t b = 0;
        for (std::size_t a = 0; a < after.size(); ++a) {
            if (a >= at && a < at + names.size())
                continue;
            for (; b < before.size() && !sameLine(before[b], after[a]); ++b) {
                if (!namesPendingArea(before[b], names))
                    return false;
            }
            if (b++ == before.size())
                return false;
        }
        for (; b < before.size(); ++b) {
            if (!namesPendingArea(before[b], names))
                return false;
        }
        return true;
    };
    // A file without a block of "Squish Echo" lines gets no new lines.
    if (std::none_of(before.begin(), before.end(), [](const std::string& line) {
            return startsWithIgnoreCase(line, "Squish echo");
        })) {
        FUZZ_CHECK(once == msgedCfg);
        return 0;
    }
    FUZZ_CHECK(after.size() >= names.size());
    bool found = false;
    for (std::size_t at = 0; !found && at + names.size() <= after.size(); ++at)
        found = fits(at);
    FUZZ_CHECK(found);
    // Line for line: a new line takes the line end of the file's first line, which may differ
    // once that line was an old line of a pending area.
    FUZZ_CHECK(textLinesOf(write(names, once)) == after);
    return 0;
}
