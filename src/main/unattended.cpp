#include "main/unattended.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "catalogue/area_tags.h"
#include "catalogue/echo_area_table.h"
#include "catalogue/limit_editor.h"
#include "common/ascii_case_set.h"
#include "common/cleanup.h"
#include "common/control_file.h"
#include "common/dry_run_files.h"
#include "common/outcome.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/area_listing.h"
#include "main/areafix_step.h"
#include "main/report_facts.h"
#include "main/run_lock_step.h"
#include "main/run_report.h"
#include "main/site_config.h"
#include "manual/area_removal.h"
#include "manual/manual_entry.h"
#include "orphans/bad_message_scan.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {
namespace {

constexpr std::array<std::string_view, 3> kControlFiles = {kSquishCfg, kMsgedCfg, kMailBat};

// How often a run that waits for the run lock tries it again.
constexpr std::chrono::milliseconds kLockRetry{250};

// Vor.Cfg's values; what is said of the file goes into the report.
std::optional<SiteConfig> siteConfigOf(RunReport& report, FileReader& files) {
    const SiteConfigRead read = readSiteConfig(files);
    reportSiteConfig(report, files, read);
    return read.site;
}

// The new areas go into all three files, as when every question is answered Y.
int addAreas(RunReport& report, FileSystem& files, const SiteConfig& site,
             const PendingAreas& pending, const SquishCfgText& squishCfg,
             const MsgedCfgText& msgedCfg) {
    Settling settling = settleNewAreas(files, site, pending, squishCfgLines(squishCfg), msgedCfg);
    reportSettling(report, settling.notices);
    const NewAreas areas = std::move(settling.areas);
    if (areas.empty()) {
        report.fact("nothing", {"no area is left to add"});
        return kExitDone;
    }
    AddingReporter adding(report, files, site, areas);
    Outcome outcome;
    {
        const cleanup::InterruptionHold hold;
        outcome = updateControlFiles(
            files, site, areas, squishCfg, [](UpdateStep) { return true; },
            [&](UpdateStep step, const FileUpdate& update) { adding.step(step, update); });
    }
    adding.finish(squishCfg, outcome);
    return tossAdviceOf(squishCfg, outcome).called ? kExitTossAgain : kExitDone;
}

int addFromBadMessages(RunReport& report, FileSystem& files) {
    const std::optional<SiteConfig> site = siteConfigOf(report, files);
    if (!site)
        return kExitDone;
    // squish.cfg and msged.cfg are read once, under the run lock, for the scan and the adding.
    const SquishCfgText squishCfg = readSquishCfg(files);
    const MsgedCfgText msgedCfg = readMsgedCfg(files);
    const BadMessageScan scan = scanBadMessages(files, *site, definedAreasOf(squishCfg));
    reportScan(report, files, scan);
    if (!scan.read)
        return kExitDone;
    if (scan.homelessCount == 0 || scan.pending.names.empty()) {
        report.fact("nothing", {"Bad.Sqd holds no homeless message of a new area"});
        return kExitDone;
    }
    return addAreas(report, files, *site, scan.pending, squishCfg, msgedCfg);
}

int addByTag(RunReport& report, FileSystem& files, const std::vector<std::string>& tags) {
    const std::optional<SiteConfig> site = siteConfigOf(report, files);
    if (!site)
        return kExitDone;
    std::size_t next = 0;
    const SquishCfgText squishCfg = readSquishCfg(files);
    const MsgedCfgText msgedCfg = readMsgedCfg(files);
    const PendingAreas pending = takeAreaNames(
        definedAreasOf(squishCfg),
        [&](std::size_t) -> std::optional<std::string> {
            if (next == tags.size())
                return std::nullopt;
            return tags[next++];
        },
        [&](const std::string& name, NameRefusal why) { reportRefusedName(report, name, why); });
    for (; next < tags.size(); ++next) {
        report.fact("refused", {tags[next], formatText("at most %zu areas are added in one run",
                                                       kMaxPendingAreas)});
    }
    if (pending.names.empty()) {
        report.fact("nothing", {"no area is left to add"});
        return kExitDone;
    }
    return addAreas(report, files, *site, pending, squishCfg, msgedCfg);
}

// The first row of each tag (squish.cfg's tags are views into the table's lines), so that each
// tag given costs one look-up however many areas there are.
using RowsByTag = std::unordered_map<std::string_view, std::size_t, AsciiCaseHash, AsciiCaseEqual>;

RowsByTag rowsByTag(const EchoAreaTable& table) {
    RowsByTag rows;
    rows.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::string_view tag = echoAreaRowTag(table[row]);
        if (!tag.empty())
            rows.try_emplace(tag, row);
    }
    return rows;
}

// The rows of the tags, each once in file order; a tag squish.cfg does not define as an echo
// area is named, and then there are none.
std::optional<std::vector<std::size_t>> rowsOfTags(RunReport& report, const RowsByTag& byTag,
                                                   const std::vector<std::string>& tags) {
    std::vector<std::size_t> rows;
    bool unknown = false;
    for (const std::string& tag : tags) {
        if (const auto row = byTag.find(std::string_view(tag)); row != byTag.end()) {
            rows.push_back(row->second);
            continue;
        }
        report.failure("squish.cfg defines no echo area " + tag + "; nothing was changed");
        unknown = true;
    }
    if (unknown)
        return std::nullopt;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<EchoAreaTable> echoAreasOf(RunReport& report, FileSystem& files) {
    EchoAreaRead read = readEchoAreaTable(files);
    if (!read.table) {
        const std::string_view verb = read.failure.missing() ? "open" : "read";
        report.failure("cannot " + std::string(verb) + " " + placeText(files, kSquishCfg) + ": " +
                       read.failure.reason);
    }
    return std::move(read.table);
}

// The areafix request that --remove and --request wrote or, in a dry run, would write.
struct RequestStep {
    const UpdateFilesMaker& netmail;
    bool dryRun = false;
    std::optional<AreafixRequest> request;
};

int removeByTag(RunReport& report, FileSystem& files, const std::vector<std::string>& tags,
                RequestStep& request) {
    const std::optional<EchoAreaTable> table = echoAreasOf(report, files);
    if (!table)
        return kExitDone;
    const std::optional<std::vector<std::size_t>> rows =
        rowsOfTags(report, rowsByTag(*table), tags);
    if (!rows)
        return kExitDone;
    ChosenAreas chosen;
    for (const std::size_t row : *rows)
        chosen.areas.push_back({row, {}});
    // As in the removal dialogue: while squish.cfg keeps the areas, so do the other files. The
    // passes that ran are told apart by what they did, to name the files left out of step.
    Outcome outcome;
    const RemovalOutcome removal = removeChosenAreas(
        files, *table, chosen, [](UpdateStep) {},
        [&](UpdateStep step, const FileUpdate& update) {
            reportRemovalPass(report, files, step, *table, update);
            if (update.changed())
                outcome.changes.push_back({update.file, {}});
            else if (update.update.status != UpdateStatus::unchanged)
                outcome.leftBehind.push_back(update.file);
        });
    reportOutOfStep(report, outcome);
    request.request =
        reportRemovedAreas(report, files, request.netmail, *table, removal, request.dryRun);
    return kExitDone;
}

int limitByTag(RunReport& report, FileSystem& files, const std::vector<AreaLimit>& limits) {
    const std::optional<EchoAreaTable> table = echoAreasOf(report, files);
    if (!table)
        return kExitDone;
    const RowsByTag byTag = rowsByTag(*table);
    std::vector<std::string> tags;
    tags.reserve(limits.size());
    for (const AreaLimit& limit : limits)
        tags.push_back(limit.tag);
    if (!rowsOfTags(report, byTag, tags))
        return kExitDone;
    // An area given again keeps one entry, with the limit given last, as in the limit editor.
    AreaChoice choice;
    for (const AreaLimit& limit : limits)
        choice.choose(byTag.find(std::string_view(limit.tag))->second, limit.limit);
    const LimitPass pass = applyMessageLimits(files, *table, choice.chosen);
    reportLimitPass(report, files, *table, choice.chosen, pass);
    return kExitDone;
}

int listAreas(Console& console, FileSystem& files) {
    std::string bytes;
    const FileResult read = files.readFile(kSquishCfg, bytes);
    if (!read.ok()) {
        const std::string_view verb = read.missing() ? "open" : "read";
        console.writeDirect(std::string(kComplaintStart) + "cannot " + std::string(verb) + " " +
                            placeText(files, kSquishCfg) + ": " + read.reason +
                            std::string(console.lineEnd()));
        return kExitDone;
    }
    console.write(withLineEnds(areaList(LineList(splitDosText(bytes).text)), console.lineEnd()));
    return kExitDone;
}

// The run lock, tried again until it is free or `waitSeconds` have passed.
RunLockTaken lockWaiting(FileSystem& files, std::optional<unsigned> waitSeconds) {
    RunLockTaken lock = takeRunLock(files);
    if (!waitSeconds)
        return lock;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(*waitSeconds);
    while (!lock.lock && lock.refusal == RunLockTaken::Refusal::busy &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kLockRetry);
        lock = takeRunLock(files);
    }
    return lock;
}

// Why the run goes no further, as the report says it.
std::string lockRefusal(FileReader& files, const RunLockTaken& lock) {
    switch (lock.refusal) {
        case RunLockTaken::Refusal::none:
            break;
        case RunLockTaken::Refusal::busy:
            return "another run of ORFZELK" +
                   (lock.holder.empty() ? std::string() : " (process " + lock.holder + ")") +
                   " is working on this point; nothing was changed";
        case RunLockTaken::Refusal::failed:
            return "cannot lock " + placeText(files, kRunLockFile) + ": " + lock.reason +
                   "; nothing was changed";
        case RunLockTaken::Refusal::unreadable:
            return "cannot read " + placeText(files, lock.file) + ": " + lock.reason +
                   "; nothing was changed";
    }
    return {};
}

int runTool(const LongOptions& options, RunReport& report, FileSystem& files,
            RequestStep& request) {
    switch (options.command) {
        case LongCommand::yes:
            return addFromBadMessages(report, files);
        case LongCommand::add:
            return addByTag(report, files, options.tags);
        case LongCommand::remove:
            return removeByTag(report, files, options.tags, request);
        case LongCommand::limit:
            return limitByTag(report, files, options.limits);
        case LongCommand::request:
            request.request = requestAreafix(files, request.netmail, options.tags, options.dryRun);
            reportAreafixRequest(report, *request.request, false);
            return kExitDone;
        case LongCommand::none:
        case LongCommand::invalid:
        case LongCommand::help:
        case LongCommand::version:
        case LongCommand::list:
            break;
    }
    return kExitDone;
}

}  // namespace

int runUnattended(const LongOptions& options, Console& console, FileSystem& realFiles,
                  const Clock& clock, const UpdateFilesMaker& netmail) {
    if (options.command == LongCommand::list)
        return listAreas(console, realFiles);

    RunReport report;
    // The dry run overlays the host's own primitives, under the one shared sequence.
    std::optional<DryRunFileSystem> dryRun;
    if (options.dryRun) {
        auto* shared = dynamic_cast<SharedFileSystem*>(&realFiles);
        if (!shared) {
            // Only a file system over host primitives can be overlaid: say so, never pass silently.
            report.failure("the dry run cannot run here; nothing was changed");
            printReport(console, report, false);
            return kExitDone;
        }
        dryRun.emplace(*shared);
    }
    FileSystem& files = dryRun ? static_cast<FileSystem&>(*dryRun) : realFiles;
    RunLockTaken lock;
    if (isPointDirectory(files)) {
        lock = lockWaiting(files, options.waitSeconds);
        if (!lock.lock) {
            report.failure(lockRefusal(files, lock));
            printReport(console, report, options.quiet);
            return kExitDone;
        }
    }

    RequestStep request{netmail, options.dryRun, std::nullopt};
    const int exitCode = runTool(options, report, files, request);
    if (!dryRun) {
        // Only a point directory has a log, kept under its run lock.
        if (lock.lock)
            appendRunLog(files, report, logFileOf(options.logFile, files), clock(),
                         console.lineEnd());
        printReport(console, report, options.quiet);
        return exitCode;
    }
    // A dry run prints the changes as unified diffs, then the facts a real run would give.
    const std::string diffs = dryRunDiffs(dryRun->changes(), kControlFiles);
    if (!diffs.empty() && (!options.quiet || report.changed() || report.failed()))
        console.write(withLineEnds(diffs, console.lineEnd()));
    printReport(console, report, options.quiet);
    // Then the areafix request as it would be written.
    if (request.request && request.request->status == AreafixRequest::Status::shown)
        console.write(withLineEnds(shownAreafixRequest(*request.request), console.lineEnd()));
    return kExitDone;
}

}  // namespace orfzelk
