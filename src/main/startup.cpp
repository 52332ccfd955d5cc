#include "main/startup.h"

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "catalogue/echo_area_table.h"
#include "catalogue/limit_editor.h"
#include "common/control_file.h"
#include "common/outcome.h"
#include "common/point_files.h"
#include "common/text.h"
#include "common/version.h"
#include "main/adding_dialogues.h"
#include "main/area_listing.h"
#include "main/drift_tool.h"
#include "main/limit_dialogue.h"
#include "main/long_options.h"
#include "main/point.h"
#include "main/refuse_texts.h"
#include "main/removal_dialogue.h"
#include "main/report_facts.h"
#include "main/run_lock_step.h"
#include "main/run_report.h"
#include "main/scan_report.h"
#include "main/scan_texts.h"
#include "main/site_config.h"
#include "main/text_sink.h"
#include "main/unattended.h"
#include "manual/manual_entry.h"
#include "orphans/bad_message_scan.h"
#include "writers/new_areas.h"

namespace orfzelk {
namespace {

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

// The help screen of the long option: the same text, then the forms of the command line; it
// waits for nothing, as no long option ever does.
void printHelp(Console& console) {
    const std::string_view help = kHelpText.substr(0, kHelpText.rfind("Press a key"));
    console.write(withLineEnds(std::string(help) + std::string(kUsageText), console.lineEnd()));
}

void showHelp(Console& console) {
    console.clearScreen();
    console.write(kHelpText);
    waitForKey(console);
    console.write("\n");
}

// The title of the tool that runs, in order of precedence, and what it does.
void showBanner(Console& console, const ModeFlags& modes) {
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
    console.clearScreen();
    console.write(banner);
}

// Every tool but the listing and the help may change a control file.
bool mayWrite(Tool tool) {
    return tool != Tool::listing && tool != Tool::help;
}

// The run lock, or nothing once the dialogue has said why not.
std::unique_ptr<RunLock> lockForDialogue(Console& console, FileSystem& files) {
    RunLockTaken taken = takeRunLock(files);
    if (!taken.lock)
        console.writeDirect("\n\r" + runLockRefusalLine(taken) + "\n\r");
    return std::move(taken.lock);
}

// The echo areas as squish.cfg holds them now, shown to the operator.
EchoAreaTable listTheAreas(Console& console, FileSystem& files) {
    EchoAreaTable table = readEchoAreaTable(files, console);
    listEchoAreas(console, table);
    return table;
}

// The listing of manual entry, from squish.cfg as read once for the whole tool.
void listTheAreas(Console& console, const SquishCfgText& squishCfg) {
    EchoAreaRead read = echoAreaTableOf(squishCfg);
    if (!read.table)
        console.writeDirect(squishCfgFailureText(read.failure));
    listEchoAreas(console, read.table.value_or(EchoAreaTable{}));
}

// The limit editor works from the listing that follows its notice.
int runLimitTool(Console& console, FileSystem& files, RunReport& report) {
    showLimitNotice(console);
    const EchoAreaTable table = listTheAreas(console, files);
    return editMessageLimits(console, files, table, &report).exitCode;
}

// orfzelk.cfg's settings; each warning about the file is a notice of the dialogue.
Settings readSettingsShowing(Console& console, FileReader& files) {
    PointSettings read = readPointSettings(files);
    for (const std::string& warning : read.warnings)
        console.write(warning + "\n");
    return std::move(read.settings);
}

// The point as the adding tools take it, read once under the run lock: Vor.Cfg's values (what is
// said of the file goes to the console), squish.cfg, msged.cfg with the files it includes, and
// orfzelk.cfg.
std::optional<Point> readPoint(Console& console, FileSystem& files) {
    std::optional<SiteConfig> site = loadSiteConfig(console, files);
    if (!site)
        return std::nullopt;
    Point point{std::move(*site), readSquishCfg(files), readMsgedCfg(files), {}};
    point.settings = readSettingsShowing(console, files);
    return point;
}

// The scan and the dialogue work from the point as read once; the refuse file and the accepted
// links of the settings hold areas back, and one notice each names them.
int runOrphanScanner(Console& console, FileSystem& files, const Point& point, RunReport& report) {
    const RefuseFileText refuse = readRefuseFile(files, point.settings);
    console.write(refuseReadWarning(refuse));
    const RefuseList refused(refuse.bytes);
    const BadMessageScan scan = showBadMessageScan(console, files, point.site, point.squishCfg,
                                                   ScanRules{&refused, &point.settings});
    reportScan(report, files, scan);
    if (scan.read)
        reportHeldBack(report, scan, refuse.name);
    if (!scan.read)
        return kExitDone;
    console.write(heldBackText(scan, refuse.name));
    return runOrphanDialogue(console, files, point.site, scan.homelessCount, scan.pending,
                             point.squishCfg, point.msgedCfg, &report)
        .exitCode;
}

// The listing and manual entry work from the point as read once. An area added by hand leaves
// the refuse file.
int runManualEntryTool(Console& console, FileSystem& files, const Point& point, RunReport& report) {
    listTheAreas(console, point.squishCfg);
    ConsoleSink sink(console);
    return runManualEntry(console, files, point.site, point.squishCfg, point.msgedCfg, &report,
                          [&](const Outcome& outcome) {
                              const std::vector<std::string> added = addedTags(outcome);
                              if (added.empty())
                                  return;
                              const RefuseChange change =
                                  forgetAddedTags(files, point.settings, added);
                              showRefuseChange(sink, change);
                              reportRefuseChange(report, files, change);
                          })
        .exitCode;
}

// A command line of long options: nothing is asked and nothing waits.
int runLongOptions(const LongOptions& options, Console& console, FileSystem& files,
                   const Clock& clock, const UpdateFilesMaker& netmail) {
    switch (options.command) {
        case LongCommand::invalid:
            // Any exit code but 1 is safe after an "if errorlevel 1" line.
            console.writeDirect(withLineEnds(invalidOptionsText(options.error), console.lineEnd()));
            return kExitDone;
        case LongCommand::help:
            printHelp(console);
            return kExitDone;
        case LongCommand::version:
            console.write(withLineEnds(versionLine(), console.lineEnd()));
            return kExitDone;
        case LongCommand::scan:
            return runScanReport(console, files);
        case LongCommand::check:
            return runDriftCheck(options, console, files);
        case LongCommand::none:
        case LongCommand::yes:
        case LongCommand::add:
        case LongCommand::remove:
        case LongCommand::limit:
        case LongCommand::list:
        case LongCommand::sync:
        case LongCommand::request:
            break;
    }
    return runUnattended(options, console, files, clock, netmail);
}

// The tool the switch chose; what it did goes into `report` too.
int runTool(const SwitchChoice& choice, Console& console, FileSystem& files, RunReport& report,
            const UpdateFilesMaker& netmail) {
    // The removal tool and the help screen come before the banner and need no Vor.Cfg.
    switch (choice.tool) {
        case Tool::help:
            showHelp(console);
            return kExitDone;
        case Tool::removal: {
            showRemovalTitle(console);
            const Settings settings = readSettingsShowing(console, files);
            const EchoAreaTable table = listTheAreas(console, files);
            ConsoleSink sink(console);
            return removeEchoAreas(console, files, table, settings, &report,
                                   [&](const RemovalOutcome& removal) {
                                       requestRemovedAreas(sink, files, netmail, settings, table,
                                                           removal, &report);
                                   })
                .exitCode;
        }
        case Tool::removalLimits:
            showRemovalTitle(console);
            return runLimitTool(console, files, report);
        case Tool::orphanScanner:
        case Tool::manualEntry:
        case Tool::listing:
        case Tool::limitEditor:
            break;
    }

    showBanner(console, choice.modes);
    if (choice.tool == Tool::orphanScanner || choice.tool == Tool::manualEntry) {
        const std::optional<Point> point = readPoint(console, files);
        if (!point)
            return kExitDone;
        return choice.tool == Tool::manualEntry ? runManualEntryTool(console, files, *point, report)
                                                : runOrphanScanner(console, files, *point, report);
    }
    if (!loadSiteConfig(console, files))
        return kExitDone;
    switch (choice.tool) {
        case Tool::limitEditor:
            return runLimitTool(console, files, report);
        case Tool::listing:
            listTheAreas(console, files);
            return kExitDone;
        case Tool::orphanScanner:
        case Tool::manualEntry:
        case Tool::help:
        case Tool::removal:
        case Tool::removalLimits:
            break;  // run above
    }
    return kExitDone;
}

int run(const std::vector<std::string>& arguments, Console& console, FileSystem& files,
        const Clock& clock, const UpdateFilesMaker& netmail) {
    if (const LongOptions options = parseLongOptions(arguments);
        options.command != LongCommand::none)
        return runLongOptions(options, console, files, clock, netmail);
    const SwitchChoice choice = parseSwitch(arguments);
    std::unique_ptr<RunLock> lock;
    if (mayWrite(choice.tool) && isPointDirectory(files)) {
        lock = lockForDialogue(console, files);
        if (!lock)
            return kExitDone;
    }
    RunReport report;
    const int exitCode = runTool(choice, console, files, report, netmail);
    // What the dialogue did goes into the log, under the run lock, once the dialogue is over.
    if (lock) {
        if (const std::optional<std::string> unwritten = appendRunLog(
                files, report, logFileOf(std::nullopt, files), clock(), console.lineEnd()))
            console.writeDirect("\n\r! " + *unwritten + "\n\r");
    }
    return exitCode;
}

void reportUnexpected(Console& console, std::string_view what) {
    console.writeDirect("\n\r! Unexpected error: " + std::string(what) +
                        "; the run stops here.\n\r");
}

}  // namespace

SwitchChoice parseSwitch(const std::vector<std::string>& arguments) {
    // Only the first argument counts. It is a switch only when it holds a '-' or a '/'
    // somewhere; then its letters are read in any order, with anything between them: 's' adds
    // the size mode to whatever else is chosen, and of 'a', 'l', 'x' and '?'/'h' the first in
    // that order decides.
    SwitchChoice choice;
    if (arguments.empty())
        return choice;
    const std::string letters = lowerAscii(arguments.front());
    auto has = [&](char c) { return letters.find(c) != std::string::npos; };
    if (!has('-') && !has('/'))
        return choice;
    ModeFlags& modes = choice.modes;
    modes.sizeMode = has('s');
    if (has('a')) {
        modes.addMode = true;
        choice.tool = Tool::manualEntry;
    } else if (has('l')) {
        modes.listMode = true;
        choice.tool = Tool::listing;
    } else if (has('x')) {
        choice.tool = Tool::removal;
    } else if (has('?') || has('h')) {
        choice.tool = Tool::help;
    }
    // With the size letter the limit editor takes over after the title of the tool chosen.
    if (modes.sizeMode && choice.tool != Tool::help)
        choice.tool = choice.tool == Tool::removal ? Tool::removalLimits : Tool::limitEditor;
    return choice;
}

int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files) {
    return runOrfzelk(arguments, console, files, localDateTime);
}

int runOrfzelk(const std::vector<std::string>& arguments, Console& console, FileSystem& files,
               const Clock& clock, const UpdateFilesMaker& netmail) {
    return runReportingFaults(console,
                              [&] { return run(arguments, console, files, clock, netmail); });
}

int runReportingFaults(Console& console, const std::function<int()>& run) {
    try {
        return run();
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
