/*
 * Works out new contents for msged.cfg and mail.bat from squish.cfg and lists the findings they
 * leave open; it writes no file itself. planFor runs the drift check and builds its DriftPoint
 * from the same DriftFiles, so line numbers mean the same in the findings and in the plan. The
 * msged.cfg text is made in two passes, removing and then adding, while mail.bat has its region
 * replaced in one. What was recorded as added or removed then decides which findings count as
 * mended.
 */
#include "manual/drift_sync.h"

#include <string_view>
#include <unordered_set>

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
bool addEditorLines(const DriftPoint& point, const AsciiCaseSet* only, const LineList& lines,
                    SyncPlan& plan, LineWriter& out) {
    std::vector<std::string> added;
    for (const SquishAreaLine& area : point.squishAreas) {
        // A tag defined twice gets at most one line, from its first definition. An area without a
        // "-$" flag is a *.MSG directory and gets none. A null `only` sets no limit on the tags.
        if (!area.echo || area.again || area.passedThrough || !area.squishFormat ||
            !namesBase(area.base) || !isSafeAreaName(area.tag) || point.editorLine(area.tag) ||
            (only && only->count(std::string(area.tag)) == 0))
            continue;
        std::string line = squishEchoLine(area.tag, area.base);
        // A base that the editor would read otherwise (it holds a quote) stays reported.
        const MsgedArea written = msgedAreaOf(line);
        if (written.tag != area.tag || written.base != area.base)
            continue;
        plan.added.push_back({std::string(area.tag), std::string(area.base)});
        added.push_back(std::move(line));
    }
    if (added.empty() ||
        !copyAddingAfterFirstBlock(lines, msgedBlockRules(), PendingNameSet({}), added, out)) {
        // The lines were recorded before the copy was tried; clearing them keeps their
        // noEditorLine findings among those left.
        plan.added.clear();
        return false;
    }
    return true;
}

// The lines of msged.cfg without the "Squish Echo" lines the program could have written for
// areas that squish.cfg no longer defines.
void removeEditorLines(FileReader& files, const SiteConfig& site, const DriftPoint& point,
                       const LineList& lines, SyncPlan& plan,
                       std::unordered_set<std::size_t>& removedLines, LineWriter& out) {
    BaseLocator locator(files);
    MessageBases used(locator);
    // The bases of all area lines are gathered first, whatever the keyword, so that no editor line
    // goes while squish.cfg still uses its base.
    for (const SquishAreaLine& area : point.squishAreas) {
        if (namesBase(area.base))
            used.add(area.base);
    }
    std::size_t number = 0;
    for (const Line& line : lines) {
        // Raised before the line is looked at, since findings count lines from 1 and mends looks
        // them up by this number.
        ++number;
        if (isSquishEchoLine(line.text)) {
            const MsgedArea area = msgedAreaOf(line.text);
            // Bases are compared by the locator's keys, not by their spelling. A line that fails
            // even one of these conditions is copied unchanged.
            if (!area.tag.empty() && !point.defined.defines(area.tag) && namesBase(area.base) &&
                locator.keyOf(area.base) ==
                    locator.keyOf(site.messagePath + "\\" + makeShortName(area.tag)) &&
                !used.contains(area.base)) {
                plan.removed.push_back({std::string(area.tag), std::string(area.base)});
                removedLines.insert(number);
                continue;
            }
        }
        out.copy(line);
    }
}

// The lines taken out first, so that the lines they are known by are those of the file as read;
// then the lines added after the first block that is left.
// With `only`, the lines of those tags alone are added, and none is taken out.
std::optional<std::string> newMsgedCfg(FileReader& files, const SiteConfig& site,
                                       const DriftPoint& point, const AsciiCaseSet* only,
                                       SyncPlan& plan,
                                       std::unordered_set<std::size_t>& removedLines) {
    const LineList current(point.msgedText.text);
    LineWriter withoutRemoved(lineEndStyle(current));
    if (only) {
        for (const Line& line : current)
            withoutRemoved.copy(line);
    } else {
        removeEditorLines(files, site, point, current, plan, removedLines, withoutRemoved);
    }
    const LineList afterRemoving(withoutRemoved.bytes());
    LineWriter out(lineEndStyle(current));
    if (!addEditorLines(point, only, afterRemoving, plan, out)) {
        if (plan.removed.empty())
            return std::nullopt;
        // Nothing was added, so the text with only the removals replaces whatever `out` holds.
        // afterRemoving was built from the bytes moved here and must not be used after this.
        out = std::move(withoutRemoved);
    }
    out.appendTail(point.msgedText.tail);
    return out.bytes();
}

std::optional<std::string> newMailBat(const SiteConfig& site, const DriftPoint& point,
                                      const std::string& original) {
    const LineList current(point.mailText.text);
    const RegionPlace place = regionPlace(current);
    // With a marker missing, the extent of the region is unknown, so nothing is replaced.
    if (!place.start || !place.end)
        return std::nullopt;
    LineWriter out(lineEndStyle(current));
    std::size_t index = 0;
    const std::string region = writtenRegion(site, point.table);
    for (const Line& line : current) {
        if (index == *place.start) {
            // The region comes with LF ends; adding it line by line gives it the line end style of
            // this file.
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
bool mends(const SyncPlan& plan, const AsciiCaseSet& added,
           const std::unordered_set<std::size_t>& removedLines, const DriftFinding& finding) {
    switch (finding.kind) {
        case DriftKind::noEditorLine:
            return added.count(finding.tag) != 0;
        // Matched by line number, not by tag, since one of two lines with the same tag may go
        // while the other stays.
        case DriftKind::undefinedEditorLine:
            return removedLines.count(finding.line) != 0;
        case DriftKind::regionDiffers:
            return plan.regionWritten;
        default:
            return false;
    }
}

SyncPlan planFor(FileReader& files, const SiteConfig& site, const DriftFiles& read,
                 const AsciiCaseSet* only) {
    SyncPlan plan;
    std::unordered_set<std::size_t> removedLines;  // counted from 1, in msged.cfg as read
    const std::vector<DriftFinding> found = checkDrift(files, site, read);
    // An unread squish.cfg is empty and would make every editor line look undefined, so then
    // nothing is planned and all findings are left.
    if (read.squishRead) {
        const DriftPoint point(read);
        if (read.msgedRead)
            plan.msgedCfg = newMsgedCfg(files, site, point, only, plan, removedLines);
        if (read.mailRead) {
            plan.mailBat = newMailBat(site, point, read.mailBat);
            const RegionPlace place = regionPlace(LineList(point.mailText.text));
            // Depends on the markers alone: it is also true when the new region equals the old one
            // and mailBat stays empty.
            plan.regionWritten = place.start && place.end;
        }
    }
    AsciiCaseSet added;
    for (const SyncedLine& line : plan.added)
        added.insert(line.tag);
    for (const DriftFinding& finding : found) {
        if (!mends(plan, added, removedLines, finding))
            plan.left.push_back(finding);
    }
    return plan;
}

}  // namespace

SyncPlan syncPlan(FileReader& files, const SiteConfig& site, const DriftFiles& read) {
    return planFor(files, site, read, nullptr);
}

SyncPlan finishingPlan(FileReader& files, const SiteConfig& site, const DriftFiles& read,
                       const AsciiCaseSet& tags) {
    // An empty set is not the same as null: it adds no line and removes none, yet the region is
    // still written.
    return planFor(files, site, read, &tags);
}

}  // namespace orfzelk
