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
#include "catalogue/refuse_update.h"
#include "common/ascii_case_set.h"
#include "common/cleanup.h"
#include "common/control_file.h"
#include "common/dry_run_files.h"
#include "common/outcome.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/area_listing.h"
#include "main/areafix_step.h"
#include "main/drift_tool.h"
#include "main/point.h"
#include "main/refuse_texts.h"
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

// orfzelk.cfg's settings; each warning about the file goes into the report.
Settings settingsOf(RunReport& report, FileReader& files) {
    PointSettings read = readPointSettings(files);
    for (std::string& warning : read.warnings)
        report.warning(std::move(warning));
    return std::move(read.settings);
}

// The point, read once under the run lock; nothing when Vor.Cfg gives no site.
std::optional<Point> pointOf(RunReport& report, FileSystem& files) {
    std::optional<SiteConfig> site = siteConfigOf(report, files);
    if (!site)
        return std::nullopt;
    Point point{std::move(*site), readSquishCfg(files), readMsgedCfg(files), {}};
    point.settings = settingsOf(report, files);
    return point;
}

// What a form changed beyond its exit code: the refuse file, for a dry run to show.
struct FormResult {
    std::string refuseFile;
};

// The new areas go into all three files, as when every question is answered Y. `added` gets
// the areas that squish.cfg gained.
int addAreas(RunReport& report, FileSystem& files, const SiteConfig& site,
             const PendingAreas& pending, const SquishCfgText& squishCfg,
             const MsgedCfgText& msgedCfg, std::vector<std::string>* added = nullptr) {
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
    if (added)
        *added = addedTags(outcome);
    return tossAdviceOf(squishCfg, outcome).called ? kExitTossAgain : kExitDone;
}

// At most the settings' number of new areas in one run; the rest wait, in scan order.
PendingAreas capped(RunReport& report, PendingAreas pending, const Settings& settings) {
    if (pending.names.size() <= settings.maxNewAreas)
        return pending;
    const std::string cap = std::to_string(settings.maxNewAreas);
    for (std::size_t i = settings.maxNewAreas; i < pending.names.size(); ++i)
        report.fact("held", {pending.names[i], cap});
    pending.names.resize(settings.maxNewAreas);
    return pending;
}

int addFromBadMessages(RunReport& report, FileSystem& files,
                       const std::optional<std::string>& logFile) {
    // The point is read once, under the run lock, for the scan and the adding.
    std::optional<Point> point = pointOf(report, files);
    if (!point)
        return kExitDone;
    // What an earlier run left half-done comes first; msged.cfg is then taken as it leaves it.
    if (finishLastRun(report, files, point->site, logFile))
        point->msgedCfg = readMsgedCfg(files);
    // With no one to ask, a refusal that cannot be read stops the adding: a removed area would
    // come back otherwise.
    const RefuseFileText refuse = readRefuseFile(files, point->settings);
    if (!refuse.read.ok() && !refuse.read.missing()) {
        report.failure(refuseUnreadable(files, refuse) + "; no area is added in this run");
        return kExitDone;
    }
    const RefuseList refused(refuse.bytes);
    const BadMessageScan scan =
        scanBadMessages(files, point->site, definedAreasOf(point->squishCfg),
                        ScanRules{&refused, &point->settings});
    reportScan(report, files, scan);
    if (!scan.read)
        return kExitDone;
    reportHeldBack(report, scan, refuse.name);
    if (scan.homelessCount == 0 || scan.pending.names.empty()) {
        report.fact("nothing", {"Bad.Sqd holds no homeless message of a new area"});
        return kExitDone;
    }
    return addAreas(report, files, point->site, capped(report, scan.pending, point->settings),
                    point->squishCfg, point->msgedCfg);
}

int addByTag(RunReport& report, FileSystem& files, const std::vector<std::string>& tags,
             FormResult& result) {
    const std::optional<Point> point = pointOf(report, files);
    if (!point)
        return kExitDone;
    std::size_t next = 0;
    const PendingAreas pending = takeAreaNames(
        definedAreasOf(point->squishCfg),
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
    std::vector<std::string> added;
    const int exitCode =
        addAreas(report, files, point->site, pending, point->squishCfg, point->msgedCfg, &added);
    // An area added by name leaves the refuse file.
    if (!added.empty()) {
        const RefuseChange change = forgetAddedTags(files, point->settings, added);
        reportRefuseChange(report, files, change);
        if (change.changed())
            result.refuseFile = change.file;
    }
    return exitCode;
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

// The step after the removal passes: the tags whose areas left squish.cfg go into the refuse
// file, each a fact of the report. Gives the refuse file's name when it changed.
std::string rememberRemovals(RunReport& report, FileSystem& files, const Settings& settings,
                             const EchoAreaTable& table, const RemovalOutcome& removal) {
    const std::vector<std::string> removed = removedTags(table, removal);
    if (removed.empty())
        return {};
    const RefuseChange change = rememberRemovedTags(files, settings, removed, localDateTime());
    reportRefuseChange(report, files, change);
    return change.changed() ? change.file : std::string();
}

int removeByTag(RunReport& report, FileSystem& files, const std::vector<std::string>& tags,
                FormResult& result, RequestStep& request) {
    const Settings settings = settingsOf(report, files);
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
    RemovalOutcome removal = removeChosenAreas(
        files, *table, chosen, [](UpdateStep) {},
        [&](UpdateStep step, const FileUpdate& update) {
            reportRemovalPass(report, files, step, *table, update);
            if (update.changed())
                outcome.changes.push_back({update.file, {}});
            else if (update.update.status != UpdateStatus::unchanged)
                outcome.leftBehind.push_back(update.file);
        });
    reportOutOfStep(report, outcome);
    removal.chosen = std::move(chosen);
    result.refuseFile = rememberRemovals(report, files, settings, *table, removal);
    request.request = reportRemovedAreas(report, files, request.netmail, settings, *table, removal,
                                         request.dryRun);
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

int runTool(const LongOptions& options, RunReport& report, FileSystem& files, FormResult& result,
            RequestStep& request, const std::optional<std::string>& logFile) {
    switch (options.command) {
        case LongCommand::yes:
            return addFromBadMessages(report, files, logFile);
        case LongCommand::add:
            return addByTag(report, files, options.tags, result);
        case LongCommand::remove:
            return removeByTag(report, files, options.tags, result, request);
        case LongCommand::limit:
            return limitByTag(report, files, options.limits);
        case LongCommand::sync:
            return syncDrift(report, files);
        case LongCommand::request:
            request.request = requestAreafix(files, request.netmail, settingsOf(report, files),
                                             options.tags, options.dryRun);
            reportAreafixRequest(report, *request.request, false);
            return kExitDone;
        case LongCommand::none:
        case LongCommand::invalid:
        case LongCommand::help:
        case LongCommand::version:
        case LongCommand::list:
        case LongCommand::scan:
        case LongCommand::check:
            break;
    }
    return kExitDone;
}

}  // namespace

int runUnattended(const LongOptions& options, Console& console, FileSystem& realFiles,
                  const Clock& clock, const UpdateFilesMaker& netmail) {
    if (options.command == LongCommand::list)
        return listAreas(console, realFiles);
    // --sync says whether the files are in step when it ends, also after a dry run; never 1.
    const bool sync = options.command == LongCommand::sync;
    const int failedExit = sync ? kExitDrift : kExitDone;

    RunReport report;
    // The dry run overlays the host's own primitives, under the one shared sequence.
    std::optional<DryRunFileSystem> dryRun;
    if (options.dryRun) {
        auto* shared = dynamic_cast<SharedFileSystem*>(&realFiles);
        if (!shared) {
            // Only a file system over host primitives can be overlaid: say so, never pass silently.
            report.failure("the dry run cannot run here; nothing was changed");
            printReport(console, report, false);
            return failedExit;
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
            return failedExit;
        }
    }

    FormResult result;
    RequestStep request{netmail, options.dryRun, std::nullopt};
    // The log that --yes reads back for a half-done run is the one this run appends to.
    const std::optional<std::string> logFile = logFileOf(options.logFile, files);
    const int exitCode = runTool(options, report, files, result, request, logFile);
    if (!dryRun) {
        // Only a point directory has a log, kept under its run lock.
        if (lock.lock)
            appendRunLog(files, report, logFile, clock(), console.lineEnd());
        printReport(console, report, options.quiet);
        return exitCode;
    }
    // A dry run prints the changes as unified diffs, then the facts a real run would give.
    std::vector<std::string_view> shown(kControlFiles.begin(), kControlFiles.end());
    if (!result.refuseFile.empty())
        shown.push_back(result.refuseFile);
    const std::string diffs = dryRunDiffs(dryRun->changes(), shown);
    if (!diffs.empty() && (!options.quiet || report.changed() || report.failed()))
        console.write(withLineEnds(diffs, console.lineEnd()));
    printReport(console, report, options.quiet);
    // Then the areafix request as it would be written.
    if (request.request && request.request->status == AreafixRequest::Status::shown)
        console.write(withLineEnds(shownAreafixRequest(*request.request), console.lineEnd()));
    return sync ? exitCode : kExitDone;
}

}  // namespace orfzelk
