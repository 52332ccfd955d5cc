/*
 * Collects the area tags named in the bad message file and decides which may be offered as new
 * areas. A first pass fills an AreaFindings, by the message chain or byte by byte; where accepted
 * links are set, a second pass over the same reader learns which links the messages came from and
 * splits the pending names. The report runs that scan without the settings, opens the file again
 * to triage every tag, and gives each tag one state. Callers must look at `read` before the lists,
 * since a failed second pass leaves names in them.
 */
#include "orphans/bad_message_scan.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "catalogue/defined_areas.h"
#include "common/dos_path.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBadMessageFile = "\\Bad.Sqd";

// Each call starts from nothing, so a second attempt at the file carries over no counts or tags
// from the first.
std::unique_ptr<AreaFindings> findingsFor(const DefinedAreas& defined, const ScanRules& rules) {
    auto findings = std::make_unique<AreaFindings>(defined, PendingAreas{});
    if (rules.refuse)
        findings->refuseBy(*rules.refuse);
    if (rules.everyTag)
        findings->keepEveryTag();
    return findings;
}

// The new areas of which no message came from an accepted link leave the pending list.
bool holdUnaccepted(ByteReader& reader, const SiteConfig& site, const Settings& settings,
                    BadMessageScan& scan) {
    if (!reader.seek(0))
        return false;
    const std::uint16_t bossZone = zoneOfAddress(site.bossNodeAddress).value_or(0);
    const AreaTriageOutcome triage = triageAreas(reader, scan.pending.names, bossZone);
    // Only a failed read stops here. With a broken chain or a file that is no Squish base, the
    // areas come back without links, so every name ends up in `unaccepted` with an empty list.
    if (triage.walk.kind == WalkOutcome::Kind::readFailed)
        return false;
    const LinkMatcher accept = [&](const NodeAddress& link) { return settings.accepts(link); };
    std::vector<std::string> offered;
    // Areas come back one per tag in the order asked, so index i means the same name in both
    // lists; `pending.names` must keep its order and length until it is replaced after the loop.
    for (std::size_t i = 0; i < triage.areas.size(); ++i) {
        const AreaTriage& area = triage.areas[i];
        if (fromAcceptedLink(area, accept))
            offered.push_back(std::move(scan.pending.names[i]));
        else
            scan.unaccepted.push_back({std::move(scan.pending.names[i]), area.links});
    }
    scan.pending.names = std::move(offered);
    return true;
}

}  // namespace

std::string badMessagePath(const SiteConfig& site) {
    return site.messagePath + std::string(kBadMessageFile);
}

BadMessageScan scanBadMessages(FileReader& files, const SiteConfig& site,
                               const DefinedAreas& defined, const ScanRules& rules) {
    BadMessageScan scan;
    scan.path = badMessagePath(site);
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
    auto findings = findingsFor(defined, rules);
    const WalkOutcome walk = walkSquishBase(*reader, *findings);
    switch (walk.kind) {
        case WalkOutcome::Kind::walked:
            scan.walked = true;
            break;
        case WalkOutcome::Kind::readFailed:
            scan.readError = reader->error();
            return scan;
        // The walk may have gathered tags before the chain broke; the byte scan meets those bytes
        // again, so keeping the old findings would count them twice.
        case WalkOutcome::Kind::broken:
            scan.broken = BrokenBase{walk.offset, walk.problem};
            [[fallthrough]];
        case WalkOutcome::Kind::notABase:
            // Any writer's file of bad messages: every byte is looked at, and nothing is missed.
            findings = findingsFor(defined, rules);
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
    scan.refused = findings->refusedTags();
    scan.everyTag = findings->takeEveryTag();
    // This runs last because it needs the finished pending list, and it costs a second pass only
    // when there are names to weigh.
    if (rules.settings && rules.settings->acceptFrom && !scan.pending.names.empty() &&
        !holdUnaccepted(*reader, site, *rules.settings, scan)) {
        scan.read = false;
        scan.readError = reader->error();
    }
    return scan;
}

BadMessageReport reportBadMessages(FileReader& files, const SiteConfig& site,
                                   const DefinedAreas& defined, const RefuseList& refuse,
                                   const Settings& settings) {
    BadMessageReport report;
    // Null settings keep the scan from holding back unaccepted names, so `scan.unaccepted` stays
    // empty and the loop below judges links from a single triage of all tags.
    report.scan = scanBadMessages(files, site, defined, ScanRules{&refuse, nullptr, true});
    BadMessageScan& scan = report.scan;
    if (!scan.read || scan.everyTag.empty())
        return report;
    std::unique_ptr<ByteReader> reader;
    if (!files.openReader(scan.path, reader).ok()) {
        scan.read = false;
        scan.readError = "it could not be opened again";
        return report;
    }
    const std::uint16_t bossZone = zoneOfAddress(site.bossNodeAddress).value_or(0);
    AreaTriageOutcome triage = triageAreas(*reader, scan.everyTag, bossZone);
    if (triage.walk.kind == WalkOutcome::Kind::readFailed) {
        scan.read = false;
        scan.readError = reader->error();
        return report;
    }
    AsciiCaseSet pending(scan.pending.names.begin(), scan.pending.names.end());
    // The views point into `scan.refused`, which must stay unchanged while the map is in use.
    std::unordered_map<std::string_view, std::string_view, AsciiCaseHash, AsciiCaseEqual> masks;
    for (const RefusedTag& refused : scan.refused)
        masks.emplace(refused.tag, refused.mask);
    const LinkMatcher accept = [&](const NodeAddress& link) { return settings.accepts(link); };
    std::size_t offered = 0;
    for (AreaTriage& area : triage.areas) {
        ReportedTag tag;
        // The first match wins, and only an offered tag uses up the cap. With maxNewAreas at 2 and
        // four pending tags of which the first is unaccepted, the second and third stay pending
        // and the fourth is held.
        if (defined.defines(area.tag)) {
            tag.state = TagState::defined;
        } else if (const auto mask = masks.find(area.tag); mask != masks.end()) {
            tag.state = TagState::refused;
            tag.mask = std::string(mask->second);
        } else if (settings.acceptFrom && !fromAcceptedLink(area, accept)) {
            tag.state = TagState::unaccepted;
        } else if (pending.count(area.tag) != 0 && offered < settings.maxNewAreas) {
            ++offered;
        } else {
            tag.state = TagState::held;
        }
        // Moved only now, since the tests above still read the area's tag and links.
        tag.held = std::move(area);
        report.tags.push_back(std::move(tag));
    }
    return report;
}

}  // namespace orfzelk
