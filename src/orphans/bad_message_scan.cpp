#include "orphans/bad_message_scan.h"

#include <memory>
#include <string>
#include <utility>

#include "catalogue/defined_areas.h"
#include "common/dos_path.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBadMessageFile = "\\Bad.Sqd";

}  // namespace

BadMessageScan scanBadMessages(FileReader& files, const SiteConfig& site,
                               const DefinedAreas& defined) {
    BadMessageScan scan;
    scan.path = site.messagePath + std::string(kBadMessageFile);
    std::unique_ptr<ByteReader> reader;
    if (FileResult opened = files.openReader(scan.path, reader); !opened.ok()) {
        scan.openFailure = std::move(opened);
        if (const DosPath dos = parseDosPath(scan.path); !dos.drive && dos.fromRoot)
            scan.currentDrive = files.currentDrive();
        scan.specialFile = files.isSpecialFile(scan.path);
        return scan;
    }
    scan.opened = true;

    // A name that squish.cfg defines is no new area, however it is spelled.
    auto findings = std::make_unique<AreaFindings>(defined, PendingAreas{});
    const WalkOutcome walk = walkSquishBase(*reader, *findings);
    switch (walk.kind) {
        case WalkOutcome::Kind::walked:
            scan.walked = true;
            break;
        case WalkOutcome::Kind::readFailed:
            scan.readError = reader->error();
            return scan;
        case WalkOutcome::Kind::broken:
            scan.broken = BrokenBase{walk.offset, walk.problem};
            [[fallthrough]];
        case WalkOutcome::Kind::notABase:
            // Any writer's file of bad messages: every byte is looked at, and nothing is missed.
            findings = std::make_unique<AreaFindings>(defined, PendingAreas{});
            if (!reader->seek(0) || !scanAllBytes(*reader, *findings)) {
                scan.readError = reader->error();
                return scan;
            }
            break;
    }
    scan.read = true;
    scan.homelessCount = findings->homelessCount();
    scan.notices = findings->notices();
    scan.pending = findings->takePending();
    return scan;
}

}  // namespace orfzelk
