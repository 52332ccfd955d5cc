/*
 * Leads the user from area names to updated control files, in one dialogue for names the scan
 * found and one for names typed by hand. Both settle the pending names into new areas first, show
 * what was decided about them, and then pass that one result to askControlFileUpdates. They differ
 * in how they end: the first may offer a toss and set the exit code for it, the second hands its
 * outcome to a callback. A null report means that nothing is recorded.
 */
#include "main/adding_dialogues.h"

#include <optional>
#include <string>

#include "catalogue/toss_bad_messages.h"
#include "common/area_name.h"
#include "common/text.h"
#include "main/report_facts.h"
#include "main/update_dialogue.h"
#include "main/warning_texts.h"
#include "writers/new_areas.h"

namespace orfzelk {
namespace {

// A refused name is shown with at most this many of its bytes: enough to see what is wrong.
constexpr std::size_t kMaxShownRefusal = 60;

// Reads typed area names into the pending list until an empty line, the end of input or a full
// list; a refused name asks for the same number again.
PendingAreas readAreaNames(Console& console, const SquishCfgText& squishCfg) {
    // The first callback supplies names and the second shows refusals. No value ends the entry, so
    // an empty line is turned into one, while the end of input already arrives as one.
    return takeAreaNames(
        definedAreasOf(squishCfg),
        [&](std::size_t number) -> std::optional<std::string> {
            console.write(formatText("+ New Area #%zu _ ", number));
            std::optional<std::string> typed = console.readLine();
            if (typed && typed->empty())
                return std::nullopt;
            return typed;
        },
        [&](const std::string& name, NameRefusal why) {
            console.write(refusedNameText(name, why));
        });
}

// The rule a name must keep, as the refusal of a typed name shows it.
std::string areaNameRule() {
    // formatText takes a doubled percent sign as one, so the user sees a single % in the list.
    return formatText(
        "  1-%zu ASCII characters, no blanks, none of \"*+,/:;<=>?[\\]|&%%^, not only dots,\n"
        "  no \"-\" first, no \"-$\", no DOS device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,\n"
        "  CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$).\n",
        kMaxAreaNameLength);
}

}  // namespace

// The two duplicate cases return from the switch with the name in full. Only an unusable name goes
// on below it, where it is shortened and followed by the rule.
std::string refusedNameText(const std::string& name, NameRefusal why) {
    switch (why) {
        case NameRefusal::unusable:
            break;
        case NameRefusal::defined:
            return "\a= " + name + " = is an area of Squish.Cfg already!\n";
        case NameRefusal::givenBefore:
            return "\a= " + name + " = was entered already!\n";
    }
    // A name of exactly 60 bytes is shown whole; one of 75 shows its first 60 and then "...".
    const bool cut = name.size() > kMaxShownRefusal;
    return "\a= " + showAreaName(std::string_view(name).substr(0, kMaxShownRefusal)) +
           (cut ? "..." : "") + " = can't be an area name:\n" + areaNameRule();
}

std::string settleNoticeText(const SettleNotice& notice) {
    const std::string area = "Area " + showAreaName(notice.name);
    switch (notice.kind) {
        case SettleNotice::Kind::defined:
            return area + " is defined in Squish.Cfg already: its lines stay as they are.\n";
        case SettleNotice::Kind::noFreeBase:
            return area + " is not added: " + notice.firstBase +
                   " and every other message base it could take are in use.\n";
        case SettleNotice::Kind::moved:
            return area + " gets the message base " + notice.base + ": " + notice.firstBase +
                   " is in use.\n";
    }
    // Reached only by a kind that no case names; the empty text then shows nothing.
    return {};
}

// Shows the notices before any question is asked, so the user knows which names were dropped or
// got another message base when answering.
NewAreas settleShowing(Console& console, FileSystem& files, const SiteConfig& site,
                       const PendingAreas& pending, const SquishCfgText& squishCfg,
                       const MsgedCfgText& msgedCfg, RunReport* report) {
    Settling settling = settleNewAreas(files, site, pending, squishCfgLines(squishCfg), msgedCfg);
    for (const SettleNotice& notice : settling.notices)
        console.write(settleNoticeText(notice));
    if (report)
        reportSettling(*report, settling.notices);
    // The notices have been used by now, so the areas can be moved out of the local result.
    return std::move(settling.areas);
}

Outcome runOrphanDialogue(Console& console, FileSystem& files, const SiteConfig& site,
                          int homelessCount, const PendingAreas& pending,
                          const SquishCfgText& squishCfg, const MsgedCfgText& msgedCfg,
                          RunReport* report) {
    // Names that squish.cfg defines were named by the scan and are not offered: with no other
    // name there is nothing to add, and no file is offered for an update.
    if (homelessCount == 0 || pending.names.empty()) {
        // Also reached with homeless messages left: with a count of 12 and no pending name, the
        // default outcome is returned.
        console.write("\n\nNOTHING TO DO! Press a key to continue .. ");
        waitForKey(console);
        return {};
    }

    console.write(formatText("\n%d homeless messages found in BAD.SQD\n\n", homelessCount));
    int number = 0;
    for (const std::string& name : pending.names) {
        // The number is raised before it is shown, so the list starts at 1.
        console.write(formatText("* OrfZelk %d = %s\n", ++number, showAreaName(name).c_str()));
    }

    // Both writers add the same areas with the same message bases, whatever is answered.
    const NewAreas newAreas =
        settleShowing(console, files, site, pending, squishCfg, msgedCfg, report);
    Outcome outcome =
        askControlFileUpdates(console, files, site, newAreas,
                              {"\nUpdate your SQUISH.CFG? y/n ", "\n\nUpdate your  MSGED.CFG? y/n ",
                               "\nUpdate  your  MAIL.BAT? y/n "},
                              squishCfg, report);
    // A failed update ends the dialogue at once, without a toss question or a wait for a key.
    if (outcome.failed)
        return outcome;

    // Each path in this block returns, so the closing texts below are for a run in which no toss
    // is called for.
    if (const TossAdvice toss = tossAdviceOf(squishCfg, outcome); toss.called) {
        if (toss.leavesBadMessages)
            console.write("\n" + std::string(kTossLeavesBadMessages));
        const bool tossNow = askYesNo(console, "\nProceed with message TOSS? y/n ");
        console.write("\n");
        if (tossNow) {
            console.clearScreen();
            // The exit code is how the toss is asked for; nothing is tossed here. After a "no" it
            // stays as askControlFileUpdates left it.
            outcome.exitCode = kExitTossAgain;
            if (report)
                report->fact("toss", {kTossFactReason});
        }
        return outcome;
    }
    console.write(std::string(kNoConfigurationUpdated) + "\n");
    console.write(std::string(kBadSqdStaysUnplaced) + "\n");
    waitForKey(console);
    return outcome;
}

EntryOutcome runManualEntry(Console& console, FileSystem& files, const SiteConfig& site,
                            const SquishCfgText& squishCfg, const MsgedCfgText& msgedCfg,
                            RunReport* report, const AfterUpdates& after) {
    console.write("\nCarefully enter the exact area name you wish to istall into your setup.\n");
    console.write("Press ENTER on an empty line when you are finished:\n\n");
    // Not const, because the names are moved into the outcome at the end.
    PendingAreas pending = readAreaNames(console, squishCfg);
    if (pending.names.empty()) {
        console.write("\nNo Message area defined .. Input aborted .. Press a key to continue ");
        waitForKey(console);
        console.write("\n\n");
        return {};
    }

    // Both writers add the same areas with the same message bases, whatever is answered.
    const NewAreas newAreas =
        settleShowing(console, files, site, pending, squishCfg, msgedCfg, report);
    // Braces evaluate their parts from left to right, so the questions are over before pending is
    // moved from.
    EntryOutcome outcome{
        askControlFileUpdates(
            console, files, site, newAreas,
            {"\nUpdate SQUISH.CFG? y/n ", "\n\nUpdate MSGED.CFG? y/n ", "\nUpdate MAIL.BAT? y/n "},
            squishCfg, report),
        std::move(pending)};
    // Called before the failure check, so the callback sees failed outcomes too; an entry without
    // names has returned earlier and never gets here. It may be empty, hence the test.
    if (after)
        after(outcome);
    if (outcome.failed)
        return outcome;

    // Both texts lead to the same wait for a key, so neither branch waits by itself.
    if (configurationUpdates(outcome) == 0) {
        console.write(std::string(kNoConfigurationUpdated) + "\n");
    } else {
        console.write("\nPress a key to continue ... ");
    }
    waitForKey(console);
    return outcome;
}

}  // namespace orfzelk
