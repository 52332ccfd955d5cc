/*
 * Turns the results of control file updates into the texts the operator reads, and runs the
 * questions that lead to those updates. askControlFileUpdates hands updateControlFiles two
 * callbacks: one asks whether a file may be edited, the other shows the result with
 * showWriterUpdate and then records it in the run's report. The removal texts are separate:
 * showRemovalStart announces a pass and showRemovalPass tells how it ended. The wording is written
 * against a TextSink, and the Console overloads only wrap the console in one, so both ways of
 * output share the same texts. Failures of either kind get their message from updateFailureText.
 */
#include "main/update_dialogue.h"

#include <string>

#include "common/area_name.h"
#include "common/text.h"
#include "main/area_listing.h"
#include "main/report_facts.h"
#include "main/warning_texts.h"

namespace orfzelk {
namespace {

// What the adding dialogues say of each writer's file.
struct WriterTexts {
    std::string_view progress;    // as its edit begins
    std::string_view completed;   // the file was replaced
    std::string_view unchanged;   // the new content equals the old
    std::string_view missing;     // by direct output: the file does not exist
    std::string_view noBlock;     // no block of area lines to add after
    std::string_view nothingNew;  // no new line to add
};

// The closing texts of this table end without a line feed, while those of the other two files
// carry one. showWriterUpdate adds none after them, so a change here moves whatever is printed
// next.
constexpr WriterTexts kSquishTexts = {
    "Adding Orphan areas to your Squish.Cfg",
    " - Squish.Cfg editing complete!",
    " - Squish.Cfg left unchanged: nothing in it changes!",
    "\n\rCouldn't open Squish.Cfg!\n\r",
    " - Squish.Cfg left unchanged: it holds no EchoArea line to add the new areas after!",
    " - Squish.Cfg left unchanged: no new area to add!"};
constexpr WriterTexts kMsgedTexts = {
    "Adding Orphan areas to your Msged.Cfg",
    " - Msged.Cfg editing complete!\n",
    " - Msged.Cfg left unchanged: nothing in it changes!\n",
    "\n\rCouldn't open Msged.Cfg!\n\r",
    " - Msged.Cfg left unchanged: it holds no \"Squish Echo\" line to add the new areas after!\n",
    " - Msged.Cfg left unchanged: no new area to add!\n"};
// The last two texts are empty because mail.bat has no area block to extend. The reasons that stop
// its edit, noEndMarker and tableUnreadable, get their texts in showWriterUpdate itself.
constexpr WriterTexts kMailTexts = {"Adding Orphan areas to your Mail.Bat",
                                    " - Mail.Bat editing complete!\n",
                                    " - Mail.Bat left unchanged: nothing in it changes!\n",
                                    "\n\rAccess failure!\n\r",
                                    {},
                                    {}};

// The squish.cfg case leaves the switch for the final return, so a value outside the enumeration
// gets a table too. The tables are constants of static duration, so the reference stays valid
// after the call.
const WriterTexts& writerTexts(UpdateStep step) {
    switch (step) {
        case UpdateStep::squishCfg:
            break;
        case UpdateStep::msgedCfg:
            return kMsgedTexts;
        case UpdateStep::mailBat:
            return kMailTexts;
    }
    return kSquishTexts;
}

// The name of each file in the removal dialogue's notices.
std::string_view removalName(UpdateStep step) {
    // These spellings go into the removal notices as they are. They are display names and are
    // separate from update.file, which the failure messages use.
    switch (step) {
        case UpdateStep::squishCfg:
            break;
        case UpdateStep::msgedCfg:
            return "Msged.Cfg";
        case UpdateStep::mailBat:
            return "Mail.bat";
    }
    return "Squish.Cfg";
}

// The name stands twice in the sentence: for "squish.cfg" and "the file is read-only" it gives "!
// Can't update squish.cfg: the file is read-only; squish.cfg is unchanged." Use it only where the
// old content is still in place, since the text promises that.
std::string cannotUpdate(std::string_view file, const std::string& what) {
    const std::string name(file);
    return "\n\r! Can't update " + name + ": " + what + "; " + name + " is unchanged.\n\r";
}

// Shows each limiter line the edit met, in order. A limiter X with withEnd set is followed by two
// line feeds, otherwise by one; an empty limiter never gets the second.
void showLimiter(TextSink& console, const FileUpdate& update) {
    for (const LimiterLine& line : update.limiterLines) {
        const bool withEnd = !line.limiter.empty() && line.withEnd;
        console.text("\nMessage Base limiter = " + line.limiter + (withEnd ? "\n" : "") + "\n");
    }
    // The emptiness test must come first, as back() on an empty vector is undefined. Only the last
    // entry counts: an earlier limiter does not suppress the notice when the last one is empty.
    if (update.limiterLines.empty() || update.limiterLines.back().limiter.empty())
        console.text("\nMessage Base limiter not found! Check Squish.cfg ..\n");
}

void showLeftOutRows(TextSink& console, const FileUpdate& update) {
    for (const LeftOutRow& row : update.leftOutRows) {
        console.text("\n");
        console.warning(formatText("! Squish.Cfg line %zu: the path ", row.lineIndex + 1) +
                        showAreaName(row.path) +
                        " holds a control byte or one of & | < > ^ % ! , ; = \" that the batch"
                        " file would act on; the area is left out of the maintenance sections.\n");
    }
}

}  // namespace

// Empty unless the status is failed and the reason has a message of its own. The reasons listed
// together at the end of the switch yield an empty text as well, so a caller can't take an empty
// result as proof of success.
std::string updateFailureText(const FileUpdate& update) {
    const UpdateResult& result = update.update;
    if (result.status != UpdateStatus::failed)
        return {};
    const std::string name(update.file);
    switch (result.reason) {
        case UpdateReason::readOnly:
            return cannotUpdate(update.file, "the file is read-only");
        case UpdateReason::linksRefused:
            return cannotUpdate(update.file, result.detail);
        case UpdateReason::unreadable:
            return cannotUpdate(update.file, "it could not be read (" + result.detail + ")");
        case UpdateReason::changedMeanwhile:
            // Written out instead of using cannotUpdate because advice to run again follows the
            // statement that the file is unchanged.
            return "\n\r! Can't update " + name + ": the file changed while the program was " +
                   "working; " + name + " is unchanged. Run the program again.\n\r";
        case UpdateReason::backupFailed:
            return cannotUpdate(update.file, "the backup " + std::string(update.backup) +
                                                 " could not be written (" + result.detail + ")");
        case UpdateReason::writeFailed:
            return cannotUpdate(update.file,
                                "the new content could not be written (" + result.detail + ")");
        case UpdateReason::none:
        case UpdateReason::missing:
        case UpdateReason::noAreaBlock:
        case UpdateReason::nothingNew:
        case UpdateReason::listingStale:
        case UpdateReason::noEndMarker:
        case UpdateReason::tableUnreadable:
            break;
    }
    return {};
}

void showWriterUpdate(TextSink& console, UpdateStep step, const FileUpdate& update) {
    const WriterTexts& texts = writerTexts(step);
    const UpdateResult& result = update.update;
    console.text("\n");
    // Without a file there was no edit to describe, so the missing text replaces the progress and
    // closing lines.
    if (result.reason == UpdateReason::missing) {
        console.failure(texts.missing);
        return;
    }
    // What the edit found is told only when an edit took place. A file that failed before that
    // goes straight to its failure message below.
    if (result.edited) {
        if (step == UpdateStep::squishCfg)
            showLimiter(console, update);
        console.text(texts.progress);
        // Both reasons are told here, before the status is looked at, because the abandoned case
        // below has no text for them.
        if (result.reason == UpdateReason::noEndMarker) {
            console.failure(
                "\n\rMail.Bat left unchanged: the \":dos\" line that ends its maintenance region "
                "is missing after \":sqp\".\n\r");
        } else if (result.reason == UpdateReason::tableUnreadable) {
            // Two messages in this order: first why squish.cfg could not be read, then what that
            // means for mail.bat.
            console.failure(squishCfgFailureText(update.tableFailure));
            console.failure(
                "Mail.Bat left unchanged: its maintenance sections list the echo areas of "
                "Squish.Cfg, which could not be read.\n\r");
        }
        showLeftOutRows(console, update);
    }
    switch (result.status) {
        case UpdateStatus::changed:
            console.text(texts.completed);
            break;
        case UpdateStatus::unchanged:
            console.text(texts.unchanged);
            break;
        // Other reasons print nothing here, so a new reason for abandoning an edit needs its own
        // text or the operator sees only the progress line.
        case UpdateStatus::abandoned:
            if (result.reason == UpdateReason::noAreaBlock)
                console.text(texts.noBlock);
            else if (result.reason == UpdateReason::nothingNew)
                console.text(texts.nothingNew);
            break;
        case UpdateStatus::failed:
            console.failure(updateFailureText(update));
            break;
    }
}

void showWriterUpdate(Console& console, UpdateStep step, const FileUpdate& update) {
    ConsoleSink sink(console);
    showWriterUpdate(sink, step, update);
}

// The names are padded to ten characters so that the dots line up over the three passes. Only the
// first line opens with a line feed.
void showRemovalStart(Console& console, UpdateStep step) {
    switch (step) {
        case UpdateStep::squishCfg:
            console.write("\nAccessing Squish.Cfg .. Standby..\n");
            break;
        case UpdateStep::msgedCfg:
            console.write("Accessing Msged.Cfg  .. Standby..\n");
            break;
        case UpdateStep::mailBat:
            console.write("Accessing Mail.Bat   .. Standby..\n");
            break;
    }
}

// The order of output is fixed: paths whose lines were kept, the failure if there was one, then
// areas not found and an unchanged file. Only squish.cfg has closing notices, since its result
// decides whether the other two files are touched.
void showRemovalPass(TextSink& console, UpdateStep step, const FileUpdate& update) {
    const std::string name(removalName(step));
    const UpdateResult& result = update.update;
    const std::string kept =
        " is still used by an area that stays in Squish.Cfg: its lines in " + name + " are kept\n";
    for (const std::string& path : update.keptPaths) {
        std::string line = "  Area ";
        line += path;
        line += kept;
        console.text(line);
    }
    // Called for every status; updateFailureText gives an empty text when the update did not fail.
    console.failure(updateFailureText(update));
    // Ends the report for any step, so a missing squish.cfg gets neither the not-found lines nor
    // the closing notices.
    if (result.reason == UpdateReason::missing) {
        console.text(name + " Access failure.. Aborting.. Check config!\n");
        return;
    }
    const std::string notFound = " was not found in " + name + "\n";
    for (const std::string& path : update.notFound) {
        std::string line = "  Area ";
        line += path;
        line += notFound;
        console.text(line);
    }
    if (result.status == UpdateStatus::unchanged)
        console.text("  " + name + " left unchanged: nothing in it changes!\n");
    if (step != UpdateStep::squishCfg)
        return;
    // The edit abandons for one reason only: the lines are no longer those listed.
    if (result.status == UpdateStatus::abandoned) {
        console.warning(
            "\a! The EchoArea lines of Squish.Cfg changed after they were listed: no control "
            "file was changed.\n");
        console.text("  Please run again.\n");
    } else if (result.status == UpdateStatus::failed) {
        // True because removeChosenAreas returns after a failed squish.cfg pass, before it starts
        // the other two. Keep the two in agreement.
        console.text("  Msged.Cfg and Mail.Bat are left as they are too.\n");
    }
}

void showRemovalPass(Console& console, UpdateStep step, const FileUpdate& update) {
    ConsoleSink sink(console);
    showRemovalPass(sink, step, update);
}

Outcome askControlFileUpdates(Console& console, FileSystem& files, const SiteConfig& site,
                              const NewAreas& newAreas, const UpdateQuestions& questions,
                              const SquishCfgText& squishCfg, RunReport* report) {
    // Takes the facts when the caller passes no report, so the code below needs no null check. It
    // is declared before `adding`, which is given a reference to it, and so outlives it.
    RunReport unused;
    AddingReporter adding(report ? *report : unused, files, site, newAreas);
    Outcome outcome = updateControlFiles(
        files, site, newAreas, squishCfg,
        [&](UpdateStep step) {
            // The answer decides whether the writer runs: true lets updateControlFiles edit the
            // file, false skips it after the notice for declining.
            switch (step) {
                case UpdateStep::squishCfg:
                    if (askYesNo(console, questions.squishCfg))
                        return true;
                    // kSquishCfgDeclined has no line end of its own, so this supplies it.
                    // kMsgedCfgDeclined already ends in one, so the same addition leaves an empty
                    // line there.
                    console.write(std::string(kSquishCfgDeclined) + "\n");
                    return false;
                case UpdateStep::msgedCfg:
                    if (askYesNo(console, questions.msgedCfg))
                        return true;
                    console.write(std::string(kMsgedCfgDeclined) + "\n");
                    return false;
                case UpdateStep::mailBat:
                    if (askYesNo(console, questions.mailBat))
                        return true;
                    console.write("\n");
                    return false;
            }
            // Reached only by a value outside the enumeration, which counts as declined, so no
            // file is edited without a question.
            return false;
        },
        [&](UpdateStep step, const FileUpdate& update) {
            showWriterUpdate(console, step, update);
            adding.step(step, update);
        });
    // Needs the finished outcome, so it comes after the last step has been shown and recorded.
    reportOutOfStep(report ? *report : unused, outcome);
    return outcome;
}

}  // namespace orfzelk
