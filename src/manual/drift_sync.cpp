#include "manual/drift_sync.h"

#include <string_view>

#include "catalogue/area_lines.h"
#include "common/area_name.h"
#include "common/ascii_case_set.h"
#include "common/lines.h"
#include "manual/drift_point.h"
#include "writers/area_block.h"
#include "writers/msged_writer.h"

namespace orfzelk {
namespace {

// The added lines, after the first block of echo area lines; false when msged.cfg has none.
bool addEditorLines(const DriftPoint& point, const LineList& lines, SyncPlan& plan,
                    LineWriter& out) {
    std::vector<std::string> added;
    for (const SquishAreaLine& area : point.squishAreas) {
        if (!area.echo || area.again || area.passedThrough || !area.squishFormat ||
            !namesBase(area.base) || !isSafeAreaName(area.tag) || point.editorLine(area.tag))
            continue;
        std::string line = squishEchoLine(area.tag, area.base);
        // A base that the editor would read otherwise (it holds a quote) stays reported.
        const MsgedArea written = msgedAreaOf(line);
        if (written.tag != area.tag || written.base != area.base)
            continue;
        plan.addedTags.emplace_back(area.tag);
        added.push_back(std::move(line));
    }
    if (added.empty() ||
        !copyAddingAfterFirstBlock(lines, msgedBlockRules(), PendingNameSet({}), added, out)) {
        plan.addedTags.clear();
        return false;
    }
    return true;
}

// The lines of msged.cfg without the "Squish Echo" lines the program could have written for
// areas that squish.cfg no longer defines.
void removeEditorLines(FileReader& files, const SiteConfig& site, const DriftPoint& point,
                       const LineList& lines, SyncPlan& plan, LineWriter& out) {
    BaseLocator locator(files);
    MessageBases used(locator);
    for (const SquishAreaLine& area : point.squishAreas) {
        if (namesBase(area.base))
            used.add(area.base);
    }
    for (const Line& line : lines) {
        if (isSquishEchoLine(line.text)) {
            const MsgedArea area = msgedAreaOf(line.text);
            if (!area.tag.empty() && !point.defined.defines(area.tag) && namesBase(area.base) &&
                locator.keyOf(area.base) ==
                    locator.keyOf(site.messagePath + "\\" + makeShortName(area.tag)) &&
                !used.contains(area.base)) {
                plan.removedTags.emplace_back(area.tag);
                continue;
            }
        }
        out.copy(line);
    }
}

std::optional<std::string> newMsgedCfg(FileReader& files, const SiteConfig& site,
                                       const DriftPoint& point, SyncPlan& plan) {
    const LineList current(point.msgedText.text);
    LineWriter withAdded(lineEndStyle(current));
    const bool added = addEditorLines(point, current, plan, withAdded);
    const LineList afterAdding(added ? std::string_view(withAdded.bytes()) : current.bytes());
    LineWriter out(lineEndStyle(current));
    removeEditorLines(files, site, point, afterAdding, plan, out);
    if (plan.addedTags.empty() && plan.removedTags.empty())
        return std::nullopt;
    out.appendTail(point.msgedText.tail);
    return out.bytes();
}

std::optional<std::string> newMailBat(const SiteConfig& site, const DriftPoint& point,
                                      const std::string& original) {
    const LineList current(point.mailText.text);
    const RegionPlace place = regionPlace(current);
    if (!place.start || !place.end)
        return std::nullopt;
    LineWriter out(lineEndStyle(current));
    std::size_t index = 0;
    const std::string region = writtenRegion(site, point.table);
    for (const Line& line : current) {
        if (index == *place.start) {
            for (const Line& written : LineList(region))
                out.add(written.text);
        }
        if (index < *place.start || index >= *place.end)
            out.copy(line);
        ++index;
    }
    out.appendTail(point.mailText.tail);
    if (out.bytes() == original)
        return std::nullopt;
    return out.bytes();
}

// Whether the plan mends what a finding says.
bool mends(const SyncPlan& plan, const AsciiCaseSet& added, const AsciiCaseSet& removed,
           const DriftFinding& finding) {
    switch (finding.kind) {
        case DriftKind::noEditorLine:
            return added.count(finding.tag) != 0;
        case DriftKind::undefinedEditorLine:
            return removed.count(finding.tag) != 0;
        case DriftKind::regionDiffers:
            return plan.regionWritten;
        default:
            return false;
    }
}

}  // namespace

SyncPlan syncPlan(FileReader& files, const SiteConfig& site, const DriftFiles& read) {
    SyncPlan plan;
    const std::vector<DriftFinding> found = checkDrift(files, site, read);
    if (read.squishRead) {
        const DriftPoint point(read);
        if (read.msgedRead)
            plan.msgedCfg = newMsgedCfg(files, site, point, plan);
        if (read.mailRead) {
            plan.mailBat = newMailBat(site, point, read.mailBat);
            const RegionPlace place = regionPlace(LineList(point.mailText.text));
            plan.regionWritten = place.start && place.end;
        }
    }
    const AsciiCaseSet added(plan.addedTags.begin(), plan.addedTags.end());
    const AsciiCaseSet removed(plan.removedTags.begin(), plan.removedTags.end());
    for (const DriftFinding& finding : found) {
        if (!mends(plan, added, removed, finding))
            plan.left.push_back(finding);
    }
    return plan;
}

}  // namespace orfzelk
