#include "main/startup.h"

#include <exception>
#include <string_view>

#include "catalogue/area_listing.h"
#include "catalogue/limit_editor.h"
#include "common/control_file.h"
#include "common/control_files.h"
#include "common/process_end.h"
#include "common/text.h"
#include "common/version.h"
#include "main/site_config.h"
#include "manual/area_removal.h"
#include "manual/manual_entry.h"
#include "orphans/bad_message_scan.h"
#include "orphans/orphan_dialogue.h"

namespace orfzelk {
namespace {

// What the switch asks for before any banner is shown.
enum class Immediate { none, removal, help };

struct ParsedSwitch {
    ModeFlags modes;
    Immediate immediate = Immediate::none;
};

// Only the first argument counts. It is a switch only when it holds a '-' or a '/' somewhere;
// then its letters are read in any order, with anything between them: 's' adds the size mode
// to whatever else is chosen, and of 'a', 'l', 'x' and '?'/'h' the first in that order decides.
ParsedSwitch parseSwitch(const std::vector<std::string>& arguments) {
    ParsedSwitch parsed;
    if (arguments.empty())
        return parsed;
    const std::string letters = lowerAscii(arguments.front());
    auto has = [&](char c) { return letters.find(c) != std::string::npos; };
    if (!has('-') && !has('/'))
        return parsed;
    parsed.modes.sizeMode = has('s');
    if (has('a')) {
        parsed.modes.addMode = true;
    } else if (has('l')) {
        parsed.modes.listMode = true;
    } else if (has('x')) {
        parsed.immediate = Immediate::removal;
    } else if (has('?') || has('h')) {
        parsed.immediate = Immediate::help;
    }
    return parsed;
}

constexpr std::string_view kHelpText =
    "\n"
    "ORFZELK is a conglomeration of 5 separate programs .. They are:\n"
    "\n"
    "ORFZELK  - invoked by command line syntax  ORFZELK (no switches)\n"
    "           Scans a file named BAD.SQD for *AREA* names and adds them to\n"
    "           the MAIL.BAT and SQUISH/MSGED configuration files.\n"
    "\n"
    "QZELK    - invoked by command line syntax ORFZELK -x\n"
    "           Choose areas to delete from configuration files.\n"
    "\n"
    "PUTZELK  - invoked by command line syntax ORFZELK -a\n"
    "           Prompts user for official area name(s) to be added to configs.\n"
    "\n"
    "SHOWZELK - invoked by command line syntax ORFZELK -l (letter L)\n"
    "           Scans Squish.Cfg and displays each 'echo' message area\n"
    "\n"
    "TRIMZELK - invoked by command line syntax  ORFZELK -s\n"
    "           Prompts user for maximum # of messages per area\n"
    "\n"
    "Press a key to continue .. ";

[[noreturn]] void showHelp(Console& console) {
    console.clearScreen();
    console.write(kHelpText);
    waitForKey(console);
    console.write("\n");
    endProcess(kExitDone);
}

// The title of the tool that runs, in order of precedence, and what it does.
void showBanner(Session& session) {
    const ModeFlags& modes = session.modes;
    const std::string version(kVersion);
    std::string banner =
        "  VOR Orphan Message Scanner <v." + version + "> - new areas from Bad.Sqd\n";
    if (modes.listMode) {
        banner = "           SHOWZELK v" + version + " - lists the echo areas of Squish.Cfg\n";
    } else if (modes.addMode) {
        banner = "            PUTZELK v" + version + " - adds echo areas by name\n";
    } else if (modes.sizeMode) {
        banner = "           TRIMZELK v" + version + " - sets the message limits of echo areas\n";
    }
    session.console.clearScreen();
    session.console.write(banner);
}

// Every tool but the listing and the help may change a control file.
bool mayWrite(const ParsedSwitch& parsed) {
    if (parsed.immediate == Immediate::removal)
        return true;
    if (parsed.immediate == Immediate::help)
        return false;
    const ModeFlags& modes = parsed.modes;
    return modes.addMode || modes.sizeMode || !modes.listMode;
}

// One writer at a time per point: the lock is taken before anything is read that a later write
// depends on, and held until the run ends. Under it, nothing else of this program is replacing
// a file, so the temporary copies found beside the control files are those of a killed run.
std::unique_ptr<RunLock> takeRunLock(Session& session) {
    RunLockAttempt attempt = session.files.lockRun(kRunLockFile);
    switch (attempt.status) {
        case RunLockAttempt::Status::acquired:
            break;
        case RunLockAttempt::Status::busy: {
            const std::string who =
                attempt.holder.empty() ? "" : " (process " + attempt.holder + ")";
            session.console.writeDirect("\n\r! Another run of ORFZELK" + who +
                                        " is working on this point; nothing was changed. Run "
                                        "the program again when it has finished.\n\r");
            endProcess(kExitDone);
        }
        case RunLockAttempt::Status::failed:
            session.console.writeDirect("\n\r! Can't lock " + std::string(kRunLockFile) + ": " +
                                        attempt.reason + "; nothing was changed.\n\r");
            endProcess(kExitDone);
    }
    for (const std::string_view name : kReplacedFiles)
        session.files.removeLeftoverTemporaries(name);
    return std::move(attempt.lock);
}

// The limit editor works from the listing that follows its notice, and ends the run.
[[noreturn]] void runLimitTool(Session& session, const Tools& tools) {
    tools.limitNotice(session);
    tools.listing(session);
    tools.limits(session);
    endProcess(kExitDone);
}

[[noreturn]] void runRemovalTool(Session& session, const Tools& tools) {
    // With the size letter as well, the limit editor takes over after the removal title.
    if (session.modes.sizeMode) {
        tools.removalTitle(session);
        runLimitTool(session, tools);
    }
    tools.removal(session);
    endProcess(kExitDone);
}

void run(const std::vector<std::string>& arguments, Session& session, const Tools& tools) {
    const ParsedSwitch parsed = parseSwitch(arguments);
    session.modes = parsed.modes;
    std::unique_ptr<RunLock> lock;
    if (mayWrite(parsed) && isPointDirectory(session.files))
        lock = takeRunLock(session);
    if (parsed.immediate == Immediate::removal) {
        session.modes.removeMode = true;
        runRemovalTool(session, tools);
    }
    if (parsed.immediate == Immediate::help)
        showHelp(session.console);

    showBanner(session);
    loadSiteConfig(session);

    const ModeFlags& modes = session.modes;
    if (modes.sizeMode)
        runLimitTool(session, tools);
    if (modes.addMode) {
        tools.listing(session);
        tools.manualEntry(session);
    } else if (modes.listMode) {
        tools.listing(session);
    } else {
        const int homelessCount = tools.scan(session);
        tools.orphanDialogue(session, homelessCount);
    }
    endProcess(kExitDone);
}

void reportUnexpected(Console& console, std::string_view what) {
    console.writeDirect("\n\r! Unexpected error: " + std::string(what) +
                        "; the run stops here.\n\r");
}

}  // namespace

Tools Tools::real() {
    return {
        .removal = [](Session& session) { removeEchoAreas(session); },
        .removalTitle = [](Session& session) { showRemovalTitle(session.console); },
        .listing = [](Session& session) { listEchoAreas(session); },
        .limitNotice = [](Session& session) { showLimitNotice(session.console); },
        .limits = [](Session& session) { editMessageLimits(session); },
        .manualEntry = [](Session& session) { runManualEntry(session); },
        .scan = [](Session& session) { return scanBadMessages(session); },
        .orphanDialogue = [](Session& session,
                             int homelessCount) { runOrphanDialogue(session, homelessCount); },
    };
}

int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files) {
    return runOrfzelk(arguments, console, files, Tools::real());
}

int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files,
               const Tools& tools) {
    Session session(console, files);
    try {
        run(arguments, session, tools);
    } catch (const ProcessEnd& end) {
        return end.exitCode;
    } catch (const std::exception& error) {
        // A fault of the program itself: the terminal settings and the files were put back on
        // the way here, and no file is left half-written. The run ends as a failure does.
        reportUnexpected(console, error.what());
    } catch (...) {
        reportUnexpected(console, "unknown exception");
    }
    return kExitDone;
}

}  // namespace orfzelk
