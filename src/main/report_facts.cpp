/*
 * Translates the results of scans, updates and removals into entries of the run report: failures
 * and warnings as sentences, facts and changes as a keyword with its fields. The functions decide
 * nothing about the control files; they read finished results and use the FileReader to tell where
 * a named file lies on the host. Failed updates of the control files and the refuse file share one
 * wording through reportUpdateFailure. AddingReporter alone keeps state between calls: the areas
 * that squish.cfg gained are remembered for the mail.bat step, so the steps must be reported in
 * that order.
 */
#include "main/report_facts.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/area_tags.h"
#include "catalogue/toss_bad_messages.h"
#include "common/area_name.h"
#include "common/dos_path.h"
#include "common/point_files.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// "cannot update msged.cfg (/srv/fido/msged.cfg): the file is read-only".
std::string cannot(std::string_view what, FileReader& files, std::string_view name,
                   std::string_view cause) {
    return "cannot " + std::string(what) + " " + placeText(files, name) + ": " + std::string(cause);
}

// Why an update failed, in the system's words where it gave them.
std::string updateCause(const FileUpdate& update) {
    // The reason picks the sentence, and result.detail is added where the update recorded more
    // about the cause. The text has no line end and no file name, since cannot() puts the place in
    // front of it.
    const UpdateResult& result = update.update;
    switch (result.reason) {
        case UpdateReason::missing:
            return FileResult::notFound().reason;
        case UpdateReason::readOnly:
            return "the file is read-only";
        case UpdateReason::linksRefused:
            return result.detail;
        case UpdateReason::unreadable:
            return "it could not be read: " + result.detail;
        case UpdateReason::changedMeanwhile:
            return "the file changed while the program was working; run again";
        case UpdateReason::backupFailed:
            return "the backup " + std::string(update.backup) +
                   " could not be written: " + result.detail;
        case UpdateReason::writeFailed:
            return "the new content could not be written: " + result.detail;
        case UpdateReason::noEndMarker:
            return "the \":dos\" line that ends its maintenance region is missing after \":sqp\"";
        // The cause here lies in another file: reading squish.cfg failed, so the words come from
        // tableFailure instead of result.detail.
        case UpdateReason::tableUnreadable:
            return "its maintenance sections list the echo areas of squish.cfg, which could not "
                   "be read: " +
                   update.tableFailure.reason;
        case UpdateReason::listingStale:
            return "the EchoArea lines of squish.cfg changed after they were read; run again";
        // These reasons have no sentence of their own and fall back to the bare detail. They are
        // listed instead of using a default, so that a compiler can point out a reason added
        // later.
        case UpdateReason::none:
        case UpdateReason::noAreaBlock:
        case UpdateReason::nothingNew:
            break;
    }
    return result.detail;
}

void reportUpdateFailure(RunReport& report, FileReader& files, const FileUpdate& update,
                         std::string_view after = {}) {
    // A missing file could not even be opened, hence the other verb. `after` continues the
    // sentence behind "it is unchanged" and must therefore bring its own separator, as "; so are
    // msged.cfg and mail.bat" does.
    const std::string_view verb = update.update.reason == UpdateReason::missing ? "open" : "update";
    report.failure(cannot(verb, files, update.file, updateCause(update)) + "; it is unchanged" +
                   std::string(after));
}

// The tag of each row's path: the first row that names it.
std::unordered_map<std::string_view, std::string_view> tagsOfPaths(const EchoAreaTable& table) {
    // The keys are views of the paths in the table, so the table must outlive the map and stay
    // unchanged meanwhile. try_emplace leaves an existing entry alone, which is what lets the
    // first of two rows with one path win.
    std::unordered_map<std::string_view, std::string_view> tags;
    tags.reserve(table.size());
    for (const EchoAreaRow& row : table.rows)
        tags.try_emplace(row.areaPath, echoAreaRowTag(row));
    return tags;
}

std::string_view tagOf(const std::unordered_map<std::string_view, std::string_view>& tags,
                       const std::string& path) {
    // A path without a row stands in for its own tag, so an entry never lacks a name. The result
    // may then be a view of `path` itself: the caller must keep that string alive while using it.
    const auto found = tags.find(path);
    return found == tags.end() ? std::string_view(path) : found->second;
}

}  // namespace

// Gives the name and, in parentheses, the host path. For a place on a drive, such as C, it adds
// either "; C: is " with the variable and its value, or that the drive is not mapped and which
// variable is not set. A zero drive means that there is no drive to explain.
std::string placeText(FileReader& files, std::string_view name) {
    const HostPlace place = files.placeOf(name);
    std::string text = std::string(name) + " (" + place.path;
    if (place.drive) {
        const std::string variable = std::string(DriveMap::kVariablePrefix) + place.drive;
        text += formatText("; %c: is ", place.drive);
        text += place.mappedTo ? variable + "=" + *place.mappedTo
                               : "not mapped, " + variable + " is not set";
    }
    return text + ")";
}

void reportSiteConfig(RunReport& report, FileReader& files, const SiteConfigRead& read) {
    // An unreadable file ends the report here, since there are no values to judge. Otherwise each
    // refused value is a failure of its own, while missing lines give one warning together.
    if (read.unreadable) {
        report.failure(cannot("open", files, kSiteConfig, read.failure.reason));
        return;
    }
    for (const RefusedSiteValue& refused : read.refused) {
        report.failure(formatText("%s line %d, the %s, holds a blank or one of & | < > ^ %% , ; "
                                  "= \": ",
                                  std::string(kSiteConfig).c_str(), refused.line,
                                  std::string(refused.what).c_str()) +
                       showAreaName(refused.value) + "; nothing was changed");
    }
    // Missing lines are mentioned only when a configuration came out of the read; without one, the
    // statement that values stay empty would have no meaning.
    if (!read.site || read.missing.empty())
        return;
    std::vector<std::string> lines;
    for (const int line : read.missing)
        lines.push_back(std::to_string(line));
    // The views point into `lines`, so they are taken only after that vector is complete: growing
    // it later could move the strings and leave the views dangling.
    std::vector<std::string_view> named(lines.begin(), lines.end());
    const bool one = lines.size() == 1;
    report.warning(
        formatText("%s has %zu lines: ", std::string(kSiteConfig).c_str(), read.lineCount) +
        (one ? "line " : "lines ") + listedInProse(named) +
        (one ? " is missing, its value stays empty" : " are missing, their values stay empty"));
}

// The checks follow the stages of a scan: opening, soundness of the base, reading, then the
// notices. A failure to open or read returns early, so notices are reported only for a scan that
// read its file. Damage to the base is a warning and lets the report go on.
void reportScan(RunReport& report, FileReader& files, const BadMessageScan& scan) {
    if (!scan.opened) {
        // Having no such file is the normal case of no homeless mail and becomes a fact. A special
        // file in its place is a failure, even if the open result says missing.
        if (scan.openFailure.missing() && !scan.specialFile) {
            report.fact("nothing", {std::string("no Bad.Sqd") + ": no homeless mail at " +
                                    placeText(files, scan.path)});
            return;
        }
        const std::string cause =
            scan.specialFile ? FileResult::notRegular().reason : scan.openFailure.reason;
        report.failure(cannot("open", files, scan.path, cause));
        return;
    }
    if (scan.broken) {
        report.warning(
            formatText("%s is no sound Squish base: at offset %llu %s; it was scanned "
                       "byte by byte",
                       scan.path.c_str(), static_cast<unsigned long long>(scan.broken->offset),
                       scan.broken->problem.c_str()));
    }
    if (!scan.read) {
        report.failure(cannot("read", files, scan.path, scan.readError));
        return;
    }
    for (const ScanNotice& notice : scan.notices.inOrder) {
        switch (notice.kind) {
            case ScanNotice::Kind::listFull:
                report.warning(
                    formatText("the list of new areas is full (%zu areas): the other "
                               "areas wait for the next run",
                               kMaxPendingAreas));
                break;
            case ScanNotice::Kind::moreRefused:
                report.warning("further refused area names are not reported");
                break;
            case ScanNotice::Kind::refused: {
                // The notice may hold only the beginning of a long name. A name of 300 characters
                // kept as its first 40 is shown as those 40 and "...", while the reason below is
                // chosen by the full length of 300.
                const std::string name =
                    notice.name +
                    (notice.length > notice.name.size() ? std::string("...") : std::string());
                report.fact("refused",
                            {name, notice.length > kMaxAreaNameLength
                                       ? formatText("longer than %zu characters (%zu)",
                                                    kMaxAreaNameLength, notice.length)
                                       : std::string("not usable in the control files")});
                break;
            }
        }
    }
    for (const std::string& name : scan.notices.definedShown)
        report.fact("defined", {name, kSquishCfg});
    // Only some of the defined areas may be listed by name. With 25 found and 20 shown, the
    // warning counts the other 5; the comparison also keeps the unsigned subtraction from wrapping
    // round.
    if (scan.notices.definedCount > scan.notices.definedShown.size()) {
        report.warning(formatText("%zu more areas of Bad.Sqd are defined in squish.cfg already",
                                  scan.notices.definedCount - scan.notices.definedShown.size()));
    }
}

// A name that squish.cfg already has is reported as "defined" rather than "refused", the same
// keyword that the scan and the settling use.
void reportRefusedName(RunReport& report, const std::string& name, NameRefusal why) {
    switch (why) {
        case NameRefusal::unusable:
            report.fact("refused", {name, "not usable in the control files"});
            return;
        case NameRefusal::defined:
            report.fact("defined", {name, kSquishCfg});
            return;
        case NameRefusal::givenBefore:
            report.fact("refused", {name, "given before"});
            return;
    }
}

void reportSettling(RunReport& report, const std::vector<SettleNotice>& notices) {
    for (const SettleNotice& notice : notices) {
        switch (notice.kind) {
            case SettleNotice::Kind::defined:
                report.fact("defined", {notice.name, kSquishCfg});
                break;
            case SettleNotice::Kind::noFreeBase:
                // firstBase is the base that was tried first. Here no substitute was found, so the
                // area is refused; in the "moved" case below, `base` is the one it got instead.
                report.fact("refused",
                            {notice.name, notice.firstBase + " and every other message base it "
                                                             "could take are in use"});
                break;
            case SettleNotice::Kind::moved:
                report.fact("moved", {notice.name, notice.base, notice.firstBase + " is in use"});
                break;
        }
    }
}

// Looks the name up among the settled areas and builds the path from the short name found there.
// An unknown name gives an empty string, which leaves the field in the report blank instead of
// dropping the entry.
std::string AddingReporter::baseOf(const std::string& name) const {
    const auto area = std::find_if(areas_.begin(), areas_.end(),
                                   [&](const NewArea& settled) { return settled.name == name; });
    return area == areas_.end() ? std::string() : basePath(site_, area->shortName);
}

void AddingReporter::step(UpdateStep step, const FileUpdate& update) {
    const std::string file(update.file);
    // The last limiter line decides: earlier ones with a limiter do not prevent the warning if the
    // last has none. The empty() test must come first, because back() on an empty list is
    // undefined.
    if (step == UpdateStep::squishCfg && update.update.edited &&
        (update.limiterLines.empty() || update.limiterLines.back().limiter.empty())) {
        report_.warning(
            "squish.cfg holds no \"VOR MaxMsg\" line with a -$m limiter: the new "
            "areas get no limit");
    }
    for (const LeftOutRow& row : update.leftOutRows) {
        report_.fact("skipped",
                     {row.tag, file,
                      "its path " + row.path + " holds a character that a batch file acts on"});
    }
    const UpdateResult& result = update.update;
    switch (result.status) {
        case UpdateStatus::changed:
            // The mail.bat step names the areas remembered from squish.cfg, not those in its own
            // update. squish.cfg must therefore have been reported as changed before; the list is
            // replaced as a whole at that point.
            if (step == UpdateStep::mailBat) {
                for (const std::string& name : addedToSquishCfg_)
                    report_.change("added", {name, file, baseOf(name)});
            } else {
                for (const std::string& name : update.areas)
                    report_.change("added", {name, file, baseOf(name)});
                if (step == UpdateStep::squishCfg)
                    addedToSquishCfg_ = update.areas;
            }
            report_.change("backup", {file, update.backup});
            return;
        case UpdateStatus::unchanged:
            report_.fact("unchanged", {file, "nothing in it changes"});
            return;
        case UpdateStatus::abandoned:
            // Abandoning an update is no failure when there is no place for new areas or nothing
            // new to add. Other reasons leave the switch and are reported as failures, together
            // with failed updates.
            if (result.reason == UpdateReason::noAreaBlock) {
                report_.fact("unchanged",
                             {file, step == UpdateStep::squishCfg
                                        ? "it holds no EchoArea line to add the new areas after"
                                        : "it holds no \"Squish Echo\" line to add the new areas "
                                          "after"});
                return;
            }
            if (result.reason == UpdateReason::nothingNew) {
                report_.fact("unchanged", {file, "no new area to add"});
                return;
            }
            break;
        case UpdateStatus::failed:
            break;
    }
    reportUpdateFailure(report_, files_, update);
}

void AddingReporter::finish(const SquishCfgText& squishCfg, const Outcome& outcome) {
    // A partial update is reported before the advice to toss, and also when no toss is called for.
    // The warning about Bad.Sqd does not replace the "toss" fact; both can appear.
    reportOutOfStep(report_, outcome);
    const TossAdvice toss = tossAdviceOf(squishCfg, outcome);
    if (!toss.called)
        return;
    if (toss.leavesBadMessages) {
        report_.warning(
            "squish.cfg has no TossBadMsgs line: the homeless messages stay in "
            "Bad.Sqd unless the toss runs with -u");
    }
    report_.fact("toss", {kTossFactReason});
}

void reportOutOfStep(RunReport& report, const Outcome& outcome) {
    // Files are out of step only if some changed while others did not: when all were updated, or
    // none, there is nothing to report.
    if (outcome.changes.empty() || outcome.leftBehind.empty())
        return;
    // Once squish.cfg has the change, --sync brings the others after it.
    std::vector<std::string_view> changed;
    bool squishCfgChanged = false;
    for (const FileChange& change : outcome.changes) {
        changed.push_back(change.file);
        squishCfgChanged = squishCfgChanged || change.file == kSquishCfg;
    }
    // With squish.cfg changed and msged.cfg left behind, the sentence uses "was" twice and ends
    // with the hint about --sync. If squish.cfg is not among the changed files, the hint is left
    // out, since a sync from it would not carry the change over.
    report.failure("the control files are out of step: " + listedInProse(changed) +
                   (changed.size() == 1 ? " was" : " were") + " updated, " +
                   listedInProse(outcome.leftBehind) +
                   (outcome.leftBehind.size() == 1 ? " was" : " were") + " left behind" +
                   (squishCfgChanged ? "; orfzelk --sync mends them from squish.cfg" : ""));
}

void reportRemovalPass(RunReport& report, FileReader& files, UpdateStep step,
                       const EchoAreaTable& table, const FileUpdate& update) {
    const std::string file(update.file);
    // The update speaks of base paths, so the table has to translate them back into tags. The
    // skipped areas are reported before the status is looked at and thus appear even if the pass
    // then failed.
    const auto tags = tagsOfPaths(table);
    for (const std::string& path : update.keptPaths) {
        report.fact("skipped",
                    {tagOf(tags, path), file,
                     "its base " + path + " is still used by an area that stays in squish.cfg"});
    }
    for (const std::string& path : update.notFound)
        report.fact("skipped", {tagOf(tags, path), file, "no line names its base " + path});
    const UpdateResult& result = update.update;
    switch (result.status) {
        case UpdateStatus::changed:
            for (const std::string& path : update.areas)
                report.change("removed", {tagOf(tags, path), file, path});
            report.change("backup", {file, update.backup});
            return;
        case UpdateStatus::unchanged:
            report.fact("unchanged", {file, "nothing in it changes"});
            return;
        case UpdateStatus::abandoned:
        case UpdateStatus::failed:
            break;
    }
    // An abandoned pass gets one sentence for the whole removal and does not go through
    // reportUpdateFailure, which would speak of a single file.
    if (result.status == UpdateStatus::abandoned) {
        report.failure(
            "the EchoArea lines of squish.cfg changed after they were read; no "
            "control file was changed; run again");
        return;
    }
    // A failure at squish.cfg leaves the other two files unchanged as well, and the suffix says
    // so; a failure in a later pass speaks for its own file only.
    reportUpdateFailure(report, files, update,
                        step == UpdateStep::squishCfg ? "; so are msged.cfg and mail.bat" : "");
}

void reportLimitPass(RunReport& report, FileReader& files, const EchoAreaTable& table,
                     const ChosenAreas& chosen, const LimitPass& pass) {
    const std::string file(kSquishCfg);
    for (const LimitArea& met : pass.areas) {
        if (met.found == LimitArea::Found::noFlag) {
            report.fact("skipped",
                        {echoAreaRowTag(table[met.row]), file, "its line has no -$ limit flag"});
        }
    }
    switch (pass.update.status) {
        case UpdateStatus::changed: {
            // The pass tells which paths it rewrote, while the new limits are in the choice, so
            // the two are matched by path. Each entry shows the old limit from the table, then the
            // new one: 100 changed to 200 gives "100" and "-$M200" if the table holds the bare
            // number. The table must still be the one read before the pass.
            const std::unordered_set<std::string_view> rewritten(pass.rewritten.begin(),
                                                                 pass.rewritten.end());
            for (const ChosenArea& area : chosen.areas) {
                const EchoAreaRow& row = table[area.row];
                if (rewritten.count(row.areaPath) != 0)
                    report.change("limit",
                                  {echoAreaRowTag(row), file, row.areaLimit, "-$M" + area.limit});
            }
            report.change("backup", {file, kLimitEditorBackup});
            return;
        }
        case UpdateStatus::unchanged:
            // Without a refusal, an unchanged file means that the limits asked for were there
            // already; otherwise nothing was left to write.
            report.fact("unchanged",
                        {file, pass.refused == 0 ? "every limit stands as given already"
                                                 : "no limit to write"});
            return;
        case UpdateStatus::abandoned:
            report.failure("squish.cfg changed while it was read; nothing was changed; run again");
            return;
        case UpdateStatus::failed: {
            // A limit pass has only an UpdateResult, so a FileUpdate is filled in around it to
            // reuse the common failure wording, with the limit editor's own backup name.
            FileUpdate update;
            update.file = kSquishCfg;
            update.backup = kLimitEditorBackup;
            update.update = pass.update;
            reportUpdateFailure(report, files, update);
            return;
        }
    }
}

void reportHeldBack(RunReport& report, const BadMessageScan& scan, std::string_view refuseFile) {
    for (const RefusedTag& refused : scan.refused)
        report.fact("refused", {refused.tag, refuseFile, refused.mask});
    for (const UnacceptedTag& held : scan.unaccepted) {
        // Only the first link seen is named; with none the field stays empty, and the front of an
        // empty list is not touched.
        report.fact("unaccepted",
                    {held.tag, held.links.empty() ? std::string() : linkText(held.links.front())});
    }
}

// Only returns the sentence; the caller decides whether it is reported and how severe it is.
std::string refuseUnreadable(FileReader& files, const RefuseFileText& text) {
    return cannot("read", files, text.name, text.read.reason);
}

void reportRefuseChange(RunReport& report, FileReader& files, const RefuseChange& change) {
    // A failed update reports nothing but the failure, since no tag was then added or taken out.
    if (change.update.status == UpdateStatus::failed) {
        FileUpdate update;
        update.file = change.file;
        update.backup = change.backup;
        update.update = change.update;
        reportUpdateFailure(report, files, update);
        return;
    }
    for (const std::string& tag : change.appended)
        report.change("refusing", {tag, change.file});
    for (const TagTakenOut& tag : change.takenOut) {
        // A tag can give "masked" entries without "unrefused": no line of its own was taken out,
        // yet masks still match it.
        if (tag.linesTakenOut != 0)
            report.change("unrefused", {tag.tag, change.file});
        for (const std::string& mask : tag.matchingMasks)
            report.fact("masked", {tag.tag, change.file, mask});
    }
    // An empty backup name means that there is no backup to record.
    if (!change.backup.empty())
        report.change("backup", {change.file, change.backup});
}

}  // namespace orfzelk
