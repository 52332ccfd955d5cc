/*
 * Runs the read-only scan form: it reads the site configuration, the point settings, the refuse
 * file and squish.cfg, has the homeless tags triaged by them, and prints one line for each tag.
 * What goes wrong on the way is collected in one report, which is printed before the tag lines. A
 * site configuration that gives no site, or a base that can't be read, ends the run early with the
 * same exit code as a full one.
 */
#include "main/scan_report.h"

#include <optional>
#include <string>

#include "catalogue/refuse_update.h"
#include "common/outcome.h"
#include "main/fact_line.h"
#include "main/point.h"
#include "main/report_facts.h"
#include "main/run_report.h"
#include "main/site_config.h"

namespace orfzelk {
namespace {

std::string_view stateWord(TagState state) {
    switch (state) {
        case TagState::pending:
            return "pending";
        case TagState::defined:
            return "defined";
        case TagState::refused:
            return "refused";
        case TagState::unaccepted:
            return "unaccepted";
        case TagState::held:
            return "held";
    }
    return {};
}

std::string dateOrEmpty(const std::optional<MessageDate>& date) {
    return date ? showMessageDate(*date) : std::string();
}

}  // namespace

std::string scanReportLine(const ReportedTag& tag) {
    const AreaTriage& area = tag.held;
    std::string links;
    for (const NodeAddress& link : area.links) {
        if (!links.empty())
            links += ' ';
        links += linkText(link);
    }
    return factLine(
        factField(area.tag),
        {stateWord(tag.state), tag.mask, std::to_string(area.messages), std::to_string(area.bytes),
         dateOrEmpty(area.firstWritten), dateOrEmpty(area.lastWritten), links, area.subject});
}

int runScanReport(Console& console, FileSystem& files) {
    // Standard output holds the report's lines alone; what is said about the files goes to
    // standard error, as the other forms say it.
    RunReport said;
    // Takes over warnings and failures alone. Facts are dropped, because printReport would put
    // them on standard output among the tag lines.
    const auto complaintsOf = [&](const RunReport& report) {
        for (const ReportEntry& entry : report.entries()) {
            if (entry.mark == ReportEntry::Mark::warning)
                said.warning(entry.text);
            else if (entry.mark == ReportEntry::Mark::failure)
                said.failure(entry.text);
        }
    };
    const SiteConfigRead site = readSiteConfig(files);
    RunReport siteReport;
    reportSiteConfig(siteReport, files, site);
    complaintsOf(siteReport);
    if (!site.site) {
        // Quiet has to be false here and below: with true, a report that holds only warnings would
        // print nothing.
        printReport(console, said, false);
        return kExitDone;
    }
    PointSettings settings = readPointSettings(files);
    for (std::string& warning : settings.warnings)
        said.warning(std::move(warning));
    const RefuseFileText refuse = readRefuseFile(files, settings.settings);
    // A missing refuse file passes without a word; one that is there but can't be read gets a
    // warning, and the scan goes on.
    if (!refuse.read.ok() && !refuse.read.missing())
        said.warning(refuseUnreadable(files, refuse) + "; it refuses no area here");
    const RefuseList refused(refuse.bytes);
    const BadMessageReport report = reportBadMessages(
        files, *site.site, definedAreasOf(readSquishCfg(files)), refused, settings.settings);
    RunReport scanReport;
    reportScan(scanReport, files, report.scan);
    complaintsOf(scanReport);
    printReport(console, said, false);
    // A missing base was reported as a fact and so dropped above: it adds no output at all.
    if (!report.scan.read)
        return kExitDone;
    std::string lines;
    for (const ReportedTag& tag : report.tags)
        lines += scanReportLine(tag) + "\n";
    console.write(withLineEnds(lines, console.lineEnd()));
    return kExitDone;
}

}  // namespace orfzelk
