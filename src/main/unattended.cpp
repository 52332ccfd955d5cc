#include "main/unattended.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/area_tags.h"
#include "catalogue/echo_area_table.h"
#include "catalogue/limit_editor.h"
#include "catalogue/toss_bad_messages.h"
#include "common/ascii_case_set.h"
#include "common/cleanup.h"
#include "common/control_file.h"
#include "common/dry_run_files.h"
#include "common/outcome.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/adding_dialogues.h"
#include "main/area_listing.h"
#include "main/limit_dialogue.h"
#include "main/run_lock_step.h"
#include "main/scan_texts.h"
#include "main/site_config.h"
#include "main/text_sink.h"
#include "main/update_dialogue.h"
#include "main/warning_texts.h"
#include "manual/area_removal.h"
#include "manual/manual_entry.h"
#include "orphans/bad_message_scan.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {
namespace {

constexpr std::array<std::string_view, 3> kControlFiles = {kSquishCfg, kMsgedCfg, kMailBat};

// What an unattended form did: its exit code, and the new areas that it gave a message base.
struct UnattendedResult {
    int exitCode = kExitDone;
    SiteConfig site;
    NewAreas settled;
    std::optional<AreafixRequest> request;  // the areafix request written or shown
};

std::string_view backupOf(std::string_view file) {
    for (const ControlFileNames& names : {kSquishFiles, kMsgedFiles, kMailFiles}) {
        if (names.control == file)
            return names.backup;
    }
    return {};
}

// Vor.Cfg's values; what is said about the file (why it cannot be read, which value is
// refused, which lines it lacks) goes to standard error.
std::optional<SiteConfig> siteConfigOf(ReportSink& console, FileReader& files) {
    const SiteConfigRead read = readSiteConfig(files);
    for (const RefusedSiteValue& refused : read.refused)
        console.failure(refusedValueText(refused));
    if (read.site)
        console.failure(missingLinesWarning(read));
    if (read.unreadable)
        console.failure(kSiteConfigUnreadable);
    return read.site;
}

// The scan without its progress line; its failures go to standard error.
BadMessageScan scanForReport(ReportSink& console, FileSystem& files, const SiteConfig& site,
                             const SquishCfgText& squishCfg) {
    BadMessageScan scan = scanBadMessages(files, site, definedAreasOf(squishCfg));
    if (!scan.opened) {
        console.failure(scanOpenFailedText(scan));
        return scan;
    }
    console.text(brokenBaseText(scan));
    if (!scan.read) {
        console.failure(scanReadFailedText(scan));
        return scan;
    }
    console.text(scanNoticesText(scan.notices));
    return scan;
}

std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// The files that a failure left without this run's change, while the others have it: the next
// run finds nothing to do, so they stay so until mended.
std::string outOfStep(const Outcome& outcome) {
    std::vector<std::string_view> changed;
    for (const FileChange& change : outcome.changes)
        changed.push_back(change.file);
    return "! The control files are out of step: " + joined(changed) +
           (changed.size() == 1 ? " was" : " were") + " updated, " + joined(outcome.leftBehind) +
           (outcome.leftBehind.size() == 1 ? " was" : " were") + " left behind.";
}

// The new areas go into all three files, as when every question is answered Y.
UnattendedResult addAreas(ReportSink& console, FileSystem& files, const SiteConfig& site,
                          const PendingAreas& pending, const SquishCfgText& squishCfg,
                          const MsgedCfgText& msgedCfg) {
    UnattendedResult result;
    result.site = site;
    Settling settling = settleNewAreas(files, site, pending, squishCfgLines(squishCfg), msgedCfg);
    for (const SettleNotice& notice : settling.notices)
        console.text(settleNoticeText(notice));
    result.settled = std::move(settling.areas);
    if (result.settled.empty()) {
        console.report("Nothing to do: no area is left to add.");
        return result;
    }
    Outcome outcome;
    {
        const cleanup::InterruptionHold hold;
        outcome = updateControlFiles(
            files, site, result.settled, squishCfg, [](UpdateStep) { return true; },
            [&](UpdateStep step, const FileUpdate& update) {
                showWriterUpdate(console, step, update);
            });
    }
    for (const FileChange& change : outcome.changes) {
        for (const std::string& name : change.areas) {
            const auto area =
                std::find_if(result.settled.begin(), result.settled.end(),
                             [&](const NewArea& settled) { return settled.name == name; });
            if (area != result.settled.end()) {
                console.report("Added " + name + " to " + std::string(change.file) +
                               ", message base " + basePath(site, area->shortName));
            }
        }
        if (change.file == kMailBat)
            console.report("Regenerated the maintenance sections of " + std::string(kMailBat));
        console.report("Backup written: " + std::string(backupOf(change.file)));
    }
    if (!outcome.changes.empty() && !outcome.leftBehind.empty())
        console.complain(outOfStep(outcome));
    const TossAdvice toss = tossAdviceOf(squishCfg, outcome);
    if (!toss.called) {
        console.report("No area was added to squish.cfg or msged.cfg: exit code 0.");
        return result;
    }
    if (toss.leavesBadMessages)
        console.failure(kTossLeavesBadMessages);
    console.report("Areas were added: exit code 1 asks for a new TOSS.");
    result.exitCode = kExitTossAgain;
    return result;
}

UnattendedResult addFromBadMessages(ReportSink& console, FileSystem& files) {
    const std::optional<SiteConfig> site = siteConfigOf(console, files);
    if (!site)
        return {};
    // squish.cfg and msged.cfg are read once, under the run lock, for the scan and the adding.
    const SquishCfgText squishCfg = readSquishCfg(files);
    const MsgedCfgText msgedCfg = readMsgedCfg(files);
    const BadMessageScan scan = scanForReport(console, files, *site, squishCfg);
    if (!scan.read)
        return {};
    if (scan.homelessCount == 0 || scan.pending.names.empty()) {
        console.report("Nothing to do: Bad.Sqd holds no homeless message of a new area.");
        return {};
    }
    console.report(formatText("%d homeless messages found in BAD.SQD", scan.homelessCount));
    return addAreas(console, files, *site, scan.pending, squishCfg, msgedCfg);
}

UnattendedResult addByTag(ReportSink& console, FileSystem& files,
                          const std::vector<std::string>& tags) {
    const std::optional<SiteConfig> site = siteConfigOf(console, files);
    if (!site)
        return {};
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
        [&](const std::string& name, NameRefusal why) {
            console.text(refusedNameText(name, why));
        });
    for (; next < tags.size(); ++next) {
        console.complain(formatText("! %s is not added: at most %zu areas are added in one run.",
                                    tags[next].c_str(), kMaxPendingAreas));
    }
    if (pending.names.empty()) {
        console.report("Nothing to do: no area is left to add.");
        return {};
    }
    return addAreas(console, files, *site, pending, squishCfg, msgedCfg);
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
std::optional<std::vector<std::size_t>> rowsOfTags(ReportSink& console, const RowsByTag& byTag,
                                                   const std::vector<std::string>& tags) {
    std::vector<std::size_t> rows;
    bool unknown = false;
    for (const std::string& tag : tags) {
        if (const auto row = byTag.find(std::string_view(tag)); row != byTag.end()) {
            rows.push_back(row->second);
            continue;
        }
        console.complain("ORFZELK: squish.cfg defines no echo area " + tag +
                         "; nothing was changed.");
        unknown = true;
    }
    if (unknown)
        return std::nullopt;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<EchoAreaTable> echoAreasOf(ReportSink& console, FileSystem& files) {
    EchoAreaRead read = readEchoAreaTable(files);
    if (!read.table)
        console.failure(squishCfgFailureText(read.failure));
    return std::move(read.table);
}

// Reports one removal pass. An area is named by the first row of its path.
void reportRemoval(ReportSink& console, UpdateStep step, const EchoAreaTable& table,
                   const FileUpdate& update) {
    showRemovalPass(console, step, update);
    if (!update.changed())
        return;
    if (step == UpdateStep::mailBat) {
        console.report("Removed the lines of the areas from " + std::string(kMailBat));
    } else {
        std::unordered_map<std::string_view, std::size_t> rowOfPath;
        rowOfPath.reserve(table.size());
        for (std::size_t row = 0; row < table.size(); ++row)
            rowOfPath.try_emplace(table[row].areaPath, row);
        for (const std::string& path : update.areas) {
            if (const auto row = rowOfPath.find(path); row != rowOfPath.end()) {
                console.report("Removed " + std::string(echoAreaRowTag(table[row->second])) + " (" +
                               path + ") from " + std::string(update.file));
            }
        }
    }
    console.report("Backup written: " + std::string(update.backup));
}

UnattendedResult removeByTag(ReportSink& console, FileSystem& files,
                             const std::vector<std::string>& tags, const UpdateFilesMaker& netmail,
                             bool dryRun) {
    const std::optional<EchoAreaTable> table = echoAreasOf(console, files);
    if (!table)
        return {};
    const std::optional<std::vector<std::size_t>> rows =
        rowsOfTags(console, rowsByTag(*table), tags);
    if (!rows)
        return {};
    ChosenAreas chosen;
    for (const std::size_t row : *rows)
        chosen.areas.push_back({row, {}});
    // As in the removal dialogue: while squish.cfg keeps the areas, so do the other files. The
    // passes that ran are told apart by what they did, to name the files left out of step.
    Outcome outcome;
    const RemovalOutcome removal = removeChosenAreas(
        files, *table, chosen, [](UpdateStep) {},
        [&](UpdateStep step, const FileUpdate& update) {
            reportRemoval(console, step, *table, update);
            if (update.changed())
                outcome.changes.push_back({update.file, {}});
            else if (update.update.status != UpdateStatus::unchanged)
                outcome.leftBehind.push_back(update.file);
        });
    if (!outcome.changes.empty() && !outcome.leftBehind.empty())
        console.complain(outOfStep(outcome));
    UnattendedResult result;
    result.request = reportRemovedAreas(console, files, netmail, *table, removal, dryRun);
    return result;
}

// The areafix request of the commands given, on its own.
UnattendedResult requestByCommands(ReportSink& console, FileSystem& files,
                                   const std::vector<std::string>& commands,
                                   const UpdateFilesMaker& netmail, bool dryRun) {
    UnattendedResult result;
    result.request = requestAreafix(files, netmail, commands, dryRun);
    reportAreafixRequest(console, *result.request, false);
    return result;
}

// The lines of the limit pass that the report names: each area whose line has no limit flag to
// write, and a failure of the update.
void reportLimitPass(ReportSink& console, const EchoAreaTable& table, const LimitPass& pass) {
    for (const LimitArea& met : pass.areas) {
        if (met.found == LimitArea::Found::noFlag) {
            console.complain("! Cannot process area " +
                             std::string(echoAreaRowTag(table[met.row])) +
                             " * Check Squish Config for correct syntax!");
        }
    }
    FileUpdate update;
    update.file = kSquishCfg;
    update.backup = kLimitEditorBackup;
    update.update = pass.update;
    console.failure(updateFailureText(update));
}

UnattendedResult limitByTag(ReportSink& console, FileSystem& files,
                            const std::vector<AreaLimit>& limits) {
    const std::optional<EchoAreaTable> table = echoAreasOf(console, files);
    if (!table)
        return {};
    const RowsByTag byTag = rowsByTag(*table);
    std::vector<std::string> tags;
    tags.reserve(limits.size());
    for (const AreaLimit& limit : limits)
        tags.push_back(limit.tag);
    if (!rowsOfTags(console, byTag, tags))
        return {};
    // An area given again keeps one entry, with the limit given last, as in the limit editor.
    AreaChoice choice;
    for (const AreaLimit& limit : limits)
        choice.choose(byTag.find(std::string_view(limit.tag))->second, limit.limit);
    const ChosenAreas& chosen = choice.chosen;
    const LimitPass pass = applyMessageLimits(files, *table, chosen);
    reportLimitPass(console, *table, pass);
    switch (pass.update.status) {
        case UpdateStatus::changed: {
            const std::unordered_set<std::string_view> rewritten(pass.rewritten.begin(),
                                                                 pass.rewritten.end());
            for (const ChosenArea& area : chosen.areas) {
                const EchoAreaRow& row = (*table)[area.row];
                if (rewritten.count(row.areaPath) != 0) {
                    console.report("Limit of " + std::string(echoAreaRowTag(row)) + " set to " +
                                   area.limit + " in " + std::string(kSquishCfg));
                }
            }
            console.report("Backup written: " + std::string(kLimitEditorBackup));
            break;
        }
        case UpdateStatus::unchanged:
            console.report(std::string(kSquishCfg) +
                           (pass.refused == 0
                                ? " left unchanged: every limit stands as given already."
                                : " left unchanged."));
            break;
        case UpdateStatus::abandoned:
            console.complain(
                "! squish.cfg changed while it was read; nothing was changed. "
                "Please run again.");
            break;
        case UpdateStatus::failed:
            console.complain("! squish.cfg could not be changed; nothing was changed.");
            break;
    }
    return {};
}

int listAreas(Console& console, FileSystem& files) {
    std::string bytes;
    const FileResult read = files.readFile(kSquishCfg, bytes);
    if (read.missing()) {
        console.writeDirect("ORFZELK: squish.cfg is missing.\n");
        return kExitDone;
    }
    if (!read.ok()) {
        console.writeDirect("ORFZELK: squish.cfg could not be read: " + read.reason + "\n");
        return kExitDone;
    }
    console.write(areaList(LineList(splitDosText(bytes).text)));
    return kExitDone;
}

// What a dry run would settle: the message base of each new area that a file would name.
std::string settledBases(const UnattendedResult& result, const std::vector<DryRunChange>& changes) {
    std::string text;
    const bool named = std::any_of(changes.begin(), changes.end(), [](const DryRunChange& c) {
        return equalsIgnoreCase(c.name, kSquishCfg) || equalsIgnoreCase(c.name, kMsgedCfg);
    });
    if (!named)
        return text;
    for (const NewArea& area : result.settled)
        text +=
            "Message base of " + area.name + ": " + basePath(result.site, area.shortName) + "\n";
    return text;
}

}  // namespace

int runUnattended(const LongOptions& options, Console& console, FileSystem& realFiles,
                  const UpdateFilesMaker& netmail) {
    if (options.command == LongCommand::list)
        return listAreas(console, realFiles);

    // The dry run overlays the host's own primitives, under the one shared sequence.
    std::optional<DryRunFileSystem> dryRun;
    if (options.dryRun) {
        auto* shared = dynamic_cast<SharedFileSystem*>(&realFiles);
        if (!shared) {
            // Only a file system over host primitives can be overlaid: say so, never pass silently.
            ReportSink(console, false)
                .complain("! The dry run cannot run here; nothing was changed.");
            return kExitDone;
        }
        dryRun.emplace(*shared);
    }
    FileSystem& files = dryRun ? static_cast<FileSystem&>(*dryRun) : realFiles;
    // A dry run says only what it would change; its failures and warnings still show.
    ReportSink plain(console, options.dryRun);
    RunLockTaken lock;
    if (isPointDirectory(files)) {
        lock = takeRunLock(files);
        if (!lock.lock) {
            plain.complain(runLockRefusalLine(lock));
            return kExitDone;
        }
    }

    UnattendedResult result;
    switch (options.command) {
        case LongCommand::yes:
            result = addFromBadMessages(plain, files);
            break;
        case LongCommand::add:
            result = addByTag(plain, files, options.tags);
            break;
        case LongCommand::remove:
            result = removeByTag(plain, files, options.tags, netmail, options.dryRun);
            break;
        case LongCommand::limit:
            result = limitByTag(plain, files, options.limits);
            break;
        case LongCommand::request:
            result = requestByCommands(plain, files, options.tags, netmail, options.dryRun);
            break;
        case LongCommand::none:
        case LongCommand::invalid:
        case LongCommand::help:
        case LongCommand::version:
        case LongCommand::list:
            break;
    }
    plain.flush();
    if (!dryRun)
        return result.exitCode;

    const std::string diffs = dryRunDiffs(dryRun->changes(), kControlFiles);
    console.write(diffs.empty() ? std::string("No control file would change.\n")
                                : diffs + settledBases(result, dryRun->changes()));
    // The areafix request as it would be written, or why none would be; its failures were told.
    if (result.request && result.request->status == AreafixRequest::Status::shown)
        console.write(shownAreafixRequest(*result.request));
    else if (result.request && result.request->status == AreafixRequest::Status::noPassword)
        console.write(noAreafixPasswordText());
    return kExitDone;
}

}  // namespace orfzelk
