/*
 * Compares the control files and bases with one another, reports where they differ, and can
 * rewrite msged.cfg and mail.bat to bring them back into step. Both the check and the sync first
 * need Vor.Cfg's values; without them the findings only say why. A sync reads the files once,
 * makes a plan from that reading, replaces files only if they still match it, and then checks
 * again so that the report shows what is left. Finishing an interrupted run uses the same writing
 * path, with a plan based on the editor tags found in the log.
 */
#include "main/drift_tool.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_file.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "main/half_done.h"
#include "main/site_config.h"
#include "manual/drift_check.h"
#include "manual/drift_sync.h"

namespace orfzelk {
namespace {

// Sets the size of the table of counts, so it must name the kind with the highest value. A kind
// added after it would be counted past the end of the array.
constexpr DriftKind kLastKind = DriftKind::limitAsNode;
constexpr std::string_view kInStep = "the control files and the bases are in step";

void reportFindings(RunReport& report, const std::vector<DriftFinding>& findings) {
    for (const DriftFinding& finding : findings) {
        const std::string line = std::to_string(finding.line);
        report.fact(driftKindName(finding.kind),
                    {finding.file, line, finding.tag, finding.found, finding.expected});
    }
}

// How many of each kind were found, in the order of the kinds: "2 tag-twice found".
std::vector<std::string> summaryLines(const std::vector<DriftFinding>& findings,
                                      std::string_view what) {
    // Each kind's numeric value is its index. Findings of kinds 0, 2 and 0 make the counts 2, 0
    // and 1, which give two lines, as a kind with no findings is left out.
    std::array<std::size_t, static_cast<std::size_t>(kLastKind) + 1> counts{};
    for (const DriftFinding& finding : findings)
        ++counts[static_cast<std::size_t>(finding.kind)];
    std::vector<std::string> lines;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        if (counts[kind] != 0) {
            lines.push_back(std::to_string(counts[kind]) + " " +
                            std::string(driftKindName(static_cast<DriftKind>(kind))) + " " +
                            std::string(what));
        }
    }
    return lines;
}

// Vor.Cfg's values, or the finding that says why there are none.
std::optional<SiteConfig> siteOf(FileReader& files, std::vector<DriftFinding>& findings) {
    // On failure at least one finding is added, so a caller never sees missing values together
    // with an empty list.
    SiteConfigRead read = readSiteConfig(files);
    if (read.site)
        return std::move(read.site);
    if (read.unreadable || read.refused.empty()) {
        findings.push_back(
            {DriftKind::unreadable, kSiteConfig, 0, {}, "it could not be read", "a readable file"});
        return std::nullopt;
    }
    for (const RefusedSiteValue& refused : read.refused) {
        findings.push_back({DriftKind::unreadable,
                            kSiteConfig,
                            static_cast<std::size_t>(refused.line),
                            {},
                            std::string(refused.what) + " " + refused.value,
                            "a value that stands as one word in the control files"});
    }
    return std::nullopt;
}

// The words of a fact for a file that was not replaced.
std::string notReplacedReason(const UpdateResult& result) {
    const std::string detail = result.detail.empty() ? std::string() : ": " + result.detail;
    switch (result.reason) {
        case UpdateReason::missing:
            return "the file is missing";
        case UpdateReason::readOnly:
            return "the file is read-only";
        // Here the detail is the whole reason; elsewhere it is only added after a colon, or not
        // used.
        case UpdateReason::linksRefused:
            return result.detail;
        case UpdateReason::unreadable:
            return "it could not be read" + detail;
        case UpdateReason::changedMeanwhile:
            return "the file changed while the program was working; run --sync again";
        case UpdateReason::backupFailed:
            return "the backup could not be written" + detail;
        case UpdateReason::writeFailed:
            return "the new content could not be written" + detail;
        // These reasons share the general sentence after the switch. They are listed without a
        // default so that a compiler that checks switches can point out a new reason.
        case UpdateReason::none:
        case UpdateReason::noAreaBlock:
        case UpdateReason::nothingNew:
        case UpdateReason::listingStale:
        case UpdateReason::noEndMarker:
        case UpdateReason::tableUnreadable:
            break;
    }
    return "it was left as it was";
}

// The file replaced by the content the plan made of `read`, through the one update sequence; a
// file that is no longer what the plan was made from stays as it is.
UpdateResult replaceWith(FileSystem& files, const ControlFileNames& names, std::string_view read,
                         const std::string& content) {
    // The comparison and the new text both go without the tail that splitDosText sets apart. The
    // plan's content must therefore end with a tail of the same length: with 120 bytes of content
    // and a tail of 1, the first 119 are written.
    const DosText was = splitDosText(read);
    const std::string_view text =
        std::string_view(content).substr(0, content.size() - was.tail.size());
    return updateControlFile(files, names.control, names.backup,
                             [&](const LineList& current, LineWriter& out) -> EditResult {
                                 // The plan holds only for the bytes it was made from. Any
                                 // difference abandons the update, so an edit made since the
                                 // reading is not overwritten.
                                 if (current.bytes() != was.text)
                                     return {EditDecision::abandon, UpdateReason::changedMeanwhile};
                                 out.appendTail(text);
                                 return EditDecision::commit;
                             });
}

// The plan written, each change as a fact; false when a file could not be replaced.
bool applyPlan(RunReport& report, FileSystem& files, const DriftFiles& read, const SyncPlan& plan) {
    // Stays true when the plan touches neither file, so having nothing to write counts as success.
    // A failure with one file does not stop the other from being tried.
    bool replaced = true;
    const auto finish = [&](const ControlFileNames& names, const UpdateResult& result) {
        if (result.status == UpdateStatus::changed) {
            report.change("backup", {names.control, names.backup});
            return;
        }
        replaced = false;
        report.fact("unchanged", {names.control, notReplacedReason(result)});
    };
    if (plan.msgedCfg) {
        const UpdateResult result = replaceWith(files, kMsgedFiles, read.msgedCfg, *plan.msgedCfg);
        // The single lines are reported only after the file was really replaced; otherwise the
        // report would list additions and removals that never reached the disk.
        if (result.status == UpdateStatus::changed) {
            for (const SyncedLine& line : plan.added)
                report.change("added", {line.tag, kMsgedCfg, line.base});
            for (const SyncedLine& line : plan.removed)
                report.change("removed", {line.tag, kMsgedCfg, line.base});
        }
        finish(kMsgedFiles, result);
    }
    if (plan.mailBat) {
        const UpdateResult result = replaceWith(files, kMailFiles, read.mailBat, *plan.mailBat);
        if (result.status == UpdateStatus::changed)
            report.change("region", {kMailBat, "written anew from squish.cfg"});
        finish(kMailFiles, result);
    }
    return replaced;
}

}  // namespace

int runDriftCheck(const LongOptions& options, Console& console, FileSystem& files) {
    std::vector<DriftFinding> findings;
    if (const std::optional<SiteConfig> site = siteOf(files, findings))
        findings = checkDrift(files, *site);
    RunReport report;
    reportFindings(report, findings);
    for (std::string& line : summaryLines(findings, "found"))
        report.warning(std::move(line));
    if (findings.empty())
        report.fact("nothing", {kInStep});
    // Quiet holds back the output only when nothing was found, so drift is still printed.
    printReport(console, report, options.quiet && findings.empty());
    return findings.empty() ? kExitInStep : kExitDrift;
}

int syncDrift(RunReport& report, FileSystem& files) {
    std::vector<DriftFinding> findings;
    const std::optional<SiteConfig> site = siteOf(files, findings);
    bool replaced = true;
    if (site) {
        // The plan and the later comparison must use this same reading. Reading again in between
        // would let a change on disk pass unnoticed.
        const DriftFiles read = readDriftFiles(files);
        replaced = applyPlan(report, files, read, syncPlan(files, *site, read));
        // What is left is what the files now hold: a file that could not be replaced keeps its
        // findings.
        findings = checkDrift(files, *site);
    }
    reportFindings(report, findings);
    // What is left is a failure of the run: it is printed under --quiet too, and logged.
    for (std::string& line : summaryLines(findings, "left"))
        report.failure(std::move(line));
    // Being in step is claimed only if this run changed nothing; after a successful repair the
    // report shows the changes instead.
    if (findings.empty() && replaced && !report.changed())
        report.fact("nothing", {kInStep});
    // Success needs both conditions: a file that could not be replaced gives the drift code even
    // if the second check finds nothing.
    return findings.empty() && replaced ? kExitInStep : kExitDrift;
}

// True means that a half-done run was found and its plan was carried as far as possible. It does
// not promise that each file was replaced; one left alone appears as an "unchanged" fact.
bool finishLastRun(RunReport& report, FileSystem& files, const SiteConfig& site,
                   const std::optional<std::string>& logFile) {
    std::string log;
    // No log file set, none on disk and one that cannot be read all count as no run to finish, and
    // nothing is reported.
    if (!logFile || !files.exists(*logFile) || !files.readFile(*logFile, log).ok())
        return false;
    const HalfDoneRun run = halfDoneRun(log);
    if (!run.found)
        return false;
    const DriftFiles read = readDriftFiles(files);
    // Without squish.cfg there is nothing to bring the other files into step with, so they are
    // left untouched.
    if (!read.squishRead)
        return false;
    applyPlan(report, files, read, finishingPlan(files, site, read, run.editorTags));
    return true;
}

}  // namespace orfzelk
