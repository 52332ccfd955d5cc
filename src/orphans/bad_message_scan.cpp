#include "orphans/bad_message_scan.h"

#include <algorithm>
#include <memory>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/text.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBadMessageFile = "\\Bad.Sqd";

BadMessageScan readFailed(Console& console, const std::string& path, const ByteReader& reader) {
    // Half a scan would offer half the areas as if they were all.
    console.writeDirect("\n\r\aRead of " + path + " failed: " + reader.error() + "\n\r");
    return {};
}

}  // namespace

BadMessageScan scanBadMessages(Console& console, FileSystem& files, const SiteConfig& site) {
    const std::string path = site.messagePath + std::string(kBadMessageFile);
    std::unique_ptr<ByteReader> reader;
    if (!files.openReader(path, reader).ok()) {
        console.writeDirect("\n\r\aOpen " + path + " failed!\n\r");
        return {};
    }
    console.write("Accessing " + path + " .. scanning, please wait ..\n");

    // A name that squish.cfg defines is no new area, however it is spelled.
    const DefinedAreas defined = readDefinedAreas(files);
    auto findings = std::make_unique<AreaFindings>(defined, PendingAreas{});
    const WalkOutcome walk = walkSquishBase(*reader, *findings);
    switch (walk.kind) {
        case WalkOutcome::Kind::walked:
            break;
        case WalkOutcome::Kind::readFailed:
            return readFailed(console, path, *reader);
        case WalkOutcome::Kind::broken:
            console.write(formatText(
                "%s is no sound Squish base: at offset %llu %s. It was scanned byte by byte.\n",
                path.c_str(), static_cast<unsigned long long>(walk.offset), walk.problem.c_str()));
            [[fallthrough]];
        case WalkOutcome::Kind::notABase:
            // Any writer's file of bad messages: every byte is looked at, and nothing is missed.
            findings = std::make_unique<AreaFindings>(defined, PendingAreas{});
            if (!reader->seek(0) || !scanAllBytes(*reader, *findings))
                return readFailed(console, path, *reader);
            break;
    }
    console.write(findings->notices());
    return {true, findings->homelessCount(), findings->takePending()};
}

}  // namespace orfzelk
