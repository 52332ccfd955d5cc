#include "main/drift_tool.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_file.h"
#include "common/dry_run_files.h"
#include "common/lines.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/fact_line.h"
#include "main/run_lock_step.h"
#include "main/site_config.h"
#include "manual/drift_check.h"
#include "manual/drift_sync.h"

namespace orfzelk {
namespace {

constexpr std::array<std::string_view, 3> kControlFiles = {kSquishCfg, kMsgedCfg, kMailBat};
constexpr DriftKind kLastKind = DriftKind::limitAsNode;

std::string inStepLine() {
    return factLine("nothing", {"the control files and the bases are in step"}) + "\n";
}

std::string findingLines(const std::vector<DriftFinding>& findings) {
    std::string text;
    for (const DriftFinding& finding : findings) {
        text +=
            factLine(driftKindName(finding.kind), {finding.file, std::to_string(finding.line),
                                                   finding.tag, finding.found, finding.expected});
        text += '\n';
    }
    return text;
}

// One line per kind found, in the order of the kinds: "ORFZELK: 2 tag-twice found".
std::string summaryLines(const std::vector<DriftFinding>& findings, std::string_view what) {
    std::array<std::size_t, static_cast<std::size_t>(kLastKind) + 1> counts{};
    for (const DriftFinding& finding : findings)
        ++counts[static_cast<std::size_t>(finding.kind)];
    std::string text;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        if (counts[kind] == 0)
            continue;
        text += "ORFZELK: " + std::to_string(counts[kind]) + " " +
                std::string(driftKindName(static_cast<DriftKind>(kind))) + " " + std::string(what) +
                "\n";
    }
    return text;
}

// Vor.Cfg's values, or the finding that says why there are none.
std::optional<SiteConfig> siteOf(FileReader& files, std::vector<DriftFinding>& findings) {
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
    const DosText was = splitDosText(read);
    const std::string_view text =
        std::string_view(content).substr(0, content.size() - was.tail.size());
    return updateControlFile(files, names.control, names.backup,
                             [&](const LineList& current, LineWriter& out) -> EditResult {
                                 if (current.bytes() != was.text)
                                     return {EditDecision::abandon, UpdateReason::changedMeanwhile};
                                 out.appendTail(text);
                                 return EditDecision::commit;
                             });
}

struct SyncDone {
    std::string facts;
    std::string failures;  // the facts of the files that could not be replaced
    bool failed = false;
};

void replaced(SyncDone& done, const ControlFileNames& names, const UpdateResult& result) {
    if (result.status == UpdateStatus::changed) {
        done.facts += factLine("backup", {names.control, names.backup}) + "\n";
        return;
    }
    done.failed = true;
    const std::string line =
        factLine("unchanged", {names.control, notReplacedReason(result)}) + "\n";
    done.facts += line;
    done.failures += line;
}

SyncDone applyPlan(FileSystem& files, const DriftFiles& read, const SyncPlan& plan) {
    SyncDone done;
    if (plan.msgedCfg) {
        const UpdateResult result = replaceWith(files, kMsgedFiles, read.msgedCfg, *plan.msgedCfg);
        if (result.status == UpdateStatus::changed) {
            for (const SyncedLine& line : plan.added)
                done.facts += factLine("added", {line.tag, kMsgedCfg, line.base}) + "\n";
            for (const SyncedLine& line : plan.removed)
                done.facts += factLine("removed", {line.tag, kMsgedCfg, line.base}) + "\n";
        }
        replaced(done, kMsgedFiles, result);
    }
    if (plan.mailBat) {
        const UpdateResult result = replaceWith(files, kMailFiles, read.mailBat, *plan.mailBat);
        if (result.status == UpdateStatus::changed)
            done.facts += factLine("region", {kMailBat, "written anew from squish.cfg"}) + "\n";
        replaced(done, kMailFiles, result);
    }
    return done;
}

}  // namespace

int runDriftCheck(const LongOptions& options, Console& console, FileSystem& files) {
    std::vector<DriftFinding> findings;
    if (const std::optional<SiteConfig> site = siteOf(files, findings))
        findings = checkDrift(files, *site);
    if (findings.empty()) {
        if (!options.quiet)
            console.write(inStepLine());
        return kExitInStep;
    }
    console.write(findingLines(findings));
    console.writeDirect(summaryLines(findings, "found"));
    return kExitDrift;
}

int runDriftSync(const LongOptions& options, Console& console, FileSystem& realFiles) {
    // The dry run overlays the host's own primitives, under the one shared sequence.
    std::optional<DryRunFileSystem> dryRun;
    if (options.dryRun) {
        auto* shared = dynamic_cast<SharedFileSystem*>(&realFiles);
        if (!shared) {
            console.writeDirect("! The dry run cannot run here; nothing was changed.\n");
            return kExitDrift;
        }
        dryRun.emplace(*shared);
    }
    FileSystem& files = dryRun ? static_cast<FileSystem&>(*dryRun) : realFiles;
    RunLockTaken lock;
    if (isPointDirectory(files)) {
        lock = takeRunLock(files);
        if (!lock.lock) {
            console.writeDirect(runLockRefusalLine(lock) + "\n");
            return kExitDrift;
        }
    }
    std::vector<DriftFinding> findings;
    const std::optional<SiteConfig> site = siteOf(files, findings);
    SyncDone done;
    if (site) {
        const DriftFiles read = readDriftFiles(files);
        done = applyPlan(files, read, syncPlan(files, *site, read));
        // What is left is what the files now hold: a file that could not be replaced keeps its
        // findings.
        findings = checkDrift(files, *site);
    }
    std::string text = dryRun ? dryRunDiffs(dryRun->changes(), kControlFiles) : done.facts;
    if (text.empty() && findings.empty() && !done.failed) {
        if (options.quiet)
            return kExitInStep;
        text = dryRun ? std::string("No control file would change.\n") : inStepLine();
    } else if (dryRun) {
        text =
            (text.empty() ? std::string("No control file would change.\n") : text) + done.failures;
    }
    console.write(text + findingLines(findings));
    console.writeDirect(summaryLines(findings, "left"));
    return findings.empty() && !done.failed ? kExitInStep : kExitDrift;
}

}  // namespace orfzelk
